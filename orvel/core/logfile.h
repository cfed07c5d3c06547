// The file "log.txt" of the log: whole lines only. A line that cannot be written (a full disk,
// the file-size limit) is said on standard error with where it belongs in the file; later lines
// are still tried, and when one is written again, the lines missing before it are said.
#pragma once

#include <layer/line_file.h>

#include <cstdint>
#include <memory>
#include <string>

class LogFile {
public:
    // "log.txt" created or truncated, never through a symbolic link; null when it does not
    // open (the reason is on standard error).
    static LogFile* open();
    // Says which lines are missing at the file's end, if any.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void writeLine(const std::string& line);

private:
    explicit LogFile(std::unique_ptr<layer::LineFile> file) : file(std::move(file)) {}

    // "1 line ("first") is" or "n lines ("first" to "last") are": those missed since the last written.
    std::string missingLines() const;

    std::unique_ptr<layer::LineFile> file;
    // Lines of the file, as a reader counts them.
    uint64_t linesWritten = 0;
    uint64_t missed = 0;
    std::string firstMissed;
    std::string lastMissed;
};
