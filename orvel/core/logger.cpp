#include "core/logger.h"

#include <fstream>
#include <iostream>

char logBuffer[1024];
bool loadingScreenActive = true;

namespace {
Logger* theLogger = nullptr;
}

Logger* Logger::instance() {
    if (!theLogger) {
        theLogger = new Logger();
    }
    return theLogger;
}

Logger::Logger() {
    file = new std::ofstream("log.txt", std::ios::out | std::ios::trunc);
    if (file->is_open()) {
        writeLine(" --- Orvel Graphics & Demo Engine --- ");
        writeLine("Log opened.");
    } else {
        MessageBoxA(NULL, "Couldn't open log file for writing!", "Orvel Error", MB_OK);
        ORVEL_DEBUG_BREAK();
        delete file;
        file = nullptr;
    }
}

Logger::~Logger() {
    delete file;
}

void Logger::writeLine(const std::string& line) {
    if (file) {
        *file << line << '\n';
        file->flush();
    }
    std::cout << line << '\n';
    std::cout.flush();
}

void Logger::log(std::string text) {
    instance()->writeLine("Log:\t" + text);
}

void Logger::error(std::string text) {
    instance()->writeLine("ERROR:\t" + text);
}

void Logger::warning(std::string text) {
    instance()->writeLine("Warning:\t" + text);
}

void Logger::release() {
    if (!theLogger) {
        return;
    }
    theLogger->writeLine("Closing the log...");
    delete theLogger;
    theLogger = nullptr;
}
