// Helpers of the scene-rendering tests: the engine's window and device at a small size, the
// engine's effects in the working directory, read-back, and what a block logs and calls.
#pragma once

#include "core/vector.h"
#include "demo/d3dwindow.h"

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

namespace orvel {
class Mesh;
class RenderTarget;
}

namespace rendertest {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 90;

inline constexpr enginetest::Screen kScreen{kWidth, kHeight, "render"};
using RenderTest = enginetest::EngineTestAt<kScreen>;

// A target's pixels as 0xAARRGGBB, row 0 on top; kWidth x kHeight for the default size.
std::vector<uint32_t> pixelsOf(orvel::RenderTarget* target);
inline uint32_t pixelAt(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels.at(size_t(y) * kWidth + size_t(x));
}
// Fills the whole target with one colour, or only the rectangle when one is given.
void fill(orvel::RenderTarget* target, D3DCOLOR colour);
void fillRect(orvel::RenderTarget* target, D3DCOLOR colour, int32_t x, int32_t y, int32_t width, int32_t height);

using enginetest::greenOf;
using enginetest::redOf;

// A square of side 2 around the origin in the XY plane, normals towards -Z, GPU data only.
orvel::Mesh* newSquareMesh();

// What a block writes.
using enginetest::Output;
using enginetest::outputOf;

using layertest::traceOf;
// The traced calls of one method, in order.
using layertest::callsOf;

}  // namespace rendertest
