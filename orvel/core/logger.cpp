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
            reportFailedLine(*file, &writeFailed, "log.txt", "the log", errno);
        }
    }
    std::cout << line << '\n';
    std::cout.flush();
    if (std::cout.fail()) {
        reportFailedLine(std::cout, &outputFailed, "standard output", "it", errno);
    }
}

// A full disk, a lost file or a pipe whose reader has gone: said once, and later lines are still tried.
void Logger::reportFailedLine(std::ostream& output, bool* failedBefore, const char* name, const char* holder,
                              int error) {
    if (!*failedBefore) {
        *failedBefore = true;
        std::fprintf(stderr, "%s: a line could not be written (%s); %s misses lines from here on\n", name,
                     std::strerror(error), holder);
        std::fflush(stderr);
    }
    output.clear();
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
