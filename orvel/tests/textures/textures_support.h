// Helpers of the texture, render-target and drawing tests: the engine's window and device at
// the demo's size, back-buffer read-back and what a block writes to the log.
#pragma once

#include <captured_output.h>
#include <d3d9.h>
#include <engine_fixture.h>
#include <read_back.h>
#include <trace_capture.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace textest {

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;

inline constexpr enginetest::Screen kScreen{kWidth, kHeight, "textures"};
using EngineTest = enginetest::EngineTestAt<kScreen>;

// What a block writes.
using enginetest::Output;
using enginetest::outputOf;

// The device calls a block makes, as the layer's trace records them.
using layertest::traceOf;

// The colour channels of 0xAARRGGBB.
using enginetest::blueOf;
using enginetest::greenOf;
using enginetest::redOf;

}  // namespace textest
