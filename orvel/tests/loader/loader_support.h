// Helpers of the loader, particle and composer tests: the engine's window with a fresh device per
// test, what a block writes to the log, and the device calls it makes.
#pragma once

#include <captured_output.h>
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

// What a block writes.
using enginetest::Output;
using enginetest::outputOf;

// The device and effect calls of a block, as the layer's trace records them.
using layertest::traceOf;
// The traced calls of one method, e.g. "DrawPrimitive".
using layertest::callsOf;

}  // namespace loadertest
