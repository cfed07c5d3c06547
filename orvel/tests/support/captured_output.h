// What a block of test code writes while it runs.
#pragma once

#include <layer/win32_testing.h>

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

// Standard output as lines, the call texts of the Direct3D failure reports among them, standard
// error, and how many debug assertions were raised. Message boxes are captured, not shown.
struct Output {
    std::vector<std::string> log;
    std::vector<std::string> failedCalls;
    std::string errors;
    int assertions = 0;
    std::vector<layer::CapturedMessageBox> boxes;

    // Lines equal to `line`, level prefix included ("Log:\t...").
    int count(const std::string& line) const;
    bool has(const std::string& line) const { return count(line) > 0; }
    // A line of `message` at the log level, or at the error level.
    bool logged(const std::string& message) const { return has("Log:\t" + message); }
    bool reported(const std::string& message) const { return has("ERROR:\t" + message); }

    // The lines without their level prefix; a line that a message's "\n" split off has none.
    std::vector<std::string> messages() const;
    // The messages that are one of `wanted`, in the order written.
    std::vector<std::string> only(const std::vector<std::string>& wanted) const;
    // The texts of the debug assertions on standard error, after "Assertion failed: ".
    std::vector<std::string> assertionTexts() const;
};
Output outputOf(const std::function<void()>& block);

}  // namespace enginetest
