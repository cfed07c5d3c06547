// What a block of test code writes while it runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

// Standard output as lines, the call texts of the Direct3D failure reports among them, standard
// error, and how many debug assertions were raised. Message boxes are captured, not shown.
struct CapturedOutput {
    std::vector<std::string> log;
    std::vector<std::string> failedCalls;
    std::string errors;
    int assertions = 0;
};
CapturedOutput captureOutput(const std::function<void()>& block);

}  // namespace enginetest
