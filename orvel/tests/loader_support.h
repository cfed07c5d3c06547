// Helpers of the loader, particle and composer tests: the engine's window with a fresh device per
// test, what a block writes to the log, and the device calls it makes.
#pragma once

#include <d3d9.h>
#include <engine_fixture.h>
#include <trace_capture.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace loadertest {

constexpr int kWidth = 256;
constexpr int kHeight = 144;

inline constexpr enginetest::Screen kScreen{kWidth, kHeight, "loader"};
using EngineTest = enginetest::EngineTestAt<kScreen>;

// The log lines of a block, without their level prefix, and its debug assertions.
struct Output {
    std::vector<std::string> log;
    int assertions = 0;

    bool logged(const std::string& line) const;
    // The lines that are exactly one of `lines`, in the order written.
    std::vector<std::string> only(const std::vector<std::string>& lines) const;
};
Output outputOf(const std::function<void()>& block);

// The device and effect calls of a block, as the layer's trace records them.
using layertest::traceOf;
// The traced calls of one method, e.g. "DrawPrimitive".
std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& method);

}  // namespace loadertest
