#include "core/logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
        if (file->fail()) {
            reportFailedWrite(errno);
        }
    }
    std::cout << line << '\n';
    std::cout.flush();
    if (std::cout.fail()) {
        reportFailedOutput(errno);
    }
}

// A full disk or a lost file: said once on standard error, and later lines are still tried.
void Logger::reportFailedWrite(int error) {
    if (!writeFailed) {
        writeFailed = true;
        std::fprintf(stderr, "log.txt: a line could not be written (%s); the log misses lines from here on\n",
                     std::strerror(error));
        std::fflush(stderr);
    }
    file->clear();
}

// A pipe whose reader has gone, or a full disk: said once, and later lines are still tried.
void Logger::reportFailedOutput(int error) {
    if (!outputFailed) {
        outputFailed = true;
        std::fprintf(stderr, "standard output: a line could not be written (%s); it misses lines from here on\n",
                     std::strerror(error));
        std::fflush(stderr);
    }
    std::cout.clear();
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
