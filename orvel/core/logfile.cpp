/*
 * Writes log lines through a line file, counting lines written and tracking a run of lines that
 * failed. Only the first failure of a run is reported at once, with its text and reason; the run's
 * first and last texts are kept. The next successful write reports the run and restarts it, and
 * the destructor reports a run still open at the end.
 */
#include "core/logfile.h"

#include <layer/report.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace {
const char* const logName = "log.txt";
}

LogFile* LogFile::open() {
    std::unique_ptr<layer::LineFile> file = layer::LineFile::create(logName);
    return file ? new LogFile(std::move(file)) : nullptr;
}

LogFile::~LogFile() {
    if (missed > 0)
        layer::report("%s: %s missing at its end, after line %" PRIu64, logName, missingLines().c_str(), linesWritten);
}

void LogFile::writeLine(const std::string& line) {
    if (file->writeLine(line)) {
        if (missed > 0) {
            layer::report("%s: written again; %s missing after line %" PRIu64, logName, missingLines().c_str(),
                          linesWritten);
            missed = 0;
        }
        // A message may hold line breaks; places are counted in the file's own lines.
        linesWritten += 1 + uint64_t(std::count(line.begin(), line.end(), '\n'));
        return;
    }
    if (missed == 0) {
        layer::report("%s: a line could not be written after line %" PRIu64 " (%s): \"%s\"", logName, linesWritten,
                      std::strerror(errno), line.c_str());
        firstMissed = line;
    }
    lastMissed = line;
    missed++;
}

std::string LogFile::missingLines() const {
    // The count decides the grammar: one line names one text, more name the first and the last.
    if (missed == 1) return "1 line (\"" + firstMissed + "\") is";
    return std::to_string(missed) + " lines (\"" + firstMissed + "\" to \"" + lastMissed + "\") are";
}
