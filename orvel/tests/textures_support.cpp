/*
 * Matches whole captured log lines: plain lines carry a "Log:" tab prefix and reported errors an
 * "ERROR:" tab prefix, and outputOf wraps the engine's capture.
 */
#include "textures_support.h"

#include <algorithm>

namespace textest {

bool Output::logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), "Log:\t" + line) != log.end();
}

bool Output::reported(const std::string& errorText) const {
    return std::find(log.begin(), log.end(), "ERROR:\t" + errorText) != log.end();
}

Output outputOf(const std::function<void()>& block) { return Output{enginetest::captureOutput(block)}; }

}  // namespace textest
