// Helpers of the texture, render-target and drawing tests: the engine's window and device at
// the demo's size, back-buffer read-back and what a block writes to the log.
#pragma once

#include <captured_output.h>
#include <d3d9.h>
#include <engine_fixture.h>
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

// The channels of 0xAARRGGBB.
inline int alphaOf(uint32_t c) { return int(c >> 24); }
inline int redOf(uint32_t c) { return int((c >> 16) & 0xFF); }
inline int greenOf(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blueOf(uint32_t c) { return int(c & 0xFF); }

}  // namespace textest
