/*
 * Singleton log that writes each line to log.txt when it opened and always to standard output.
 * log, error and warning create the logger on first use and add their prefix. release writes a
 * closing line and deletes it, so a later call starts a new logger that truncates log.txt again.
 */
#include "core/logger.h"

#include "core/logfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    file = LogFile::open();
    if (file) {
        writeLine(" --- Orvel Graphics & Demo Engine --- ");
        writeLine("Log opened.");
    } else {
        // Without the file the logger still writes every line to standard output.
        MessageBoxA(NULL, "Couldn't open log file for writing!", "Orvel Error", MB_OK);
        ORVEL_DEBUG_BREAK();
    }
}

Logger::~Logger() {
    delete file;
}

void Logger::writeLine(const std::string& line) {
    if (file) file->writeLine(line);
    std::cout << line << '\n';
    // Flushing each line makes a failure show up on the line that caused it.
    std::cout.flush();
    if (std::cout.fail()) {
        // A pipe whose reader has gone: said once, and later lines are still tried.
        if (!outputFailed) {
            outputFailed = true;
            std::fprintf(stderr, "standard output: a line could not be written (%s); it misses lines from here on\n",
                         std::strerror(errno));
            std::fflush(stderr);
        }
        // Clearing the fail state lets later lines be tried again.
        std::cout.clear();
    }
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
