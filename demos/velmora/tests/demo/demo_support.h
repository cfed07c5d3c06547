// Helpers of the demo's tests: the engine's window and device at the demo's size, a silent
// spectrum, the main loop's frame clear and the slide image's pixels.
// The tests run in a working directory whose data/ is the demo's.
#pragma once

#include "demo/d3dwindow.h"

#include <d3d9.h>
#include <engine_fixture.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace demotest {

constexpr int32_t kWidth = 1366;
constexpr int32_t kHeight = 768;

inline constexpr enginetest::Screen kScreen{kWidth, kHeight, "Velmora"};

// The engine's fixture at the demo's screen, with a silent spectrum and no key held.
class DemoTest : public enginetest::EngineTestAt<kScreen> {
protected:
    void SetUp() override;

    // What the main loop does before it calls the client: the default viewport, cleared to
    // ARGB(128, 0, 0, 0) with depth 1.
    void clearFrame();
};

// An image file of data/ as 0xAARRGGBB rows, row 0 on top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
Image loadImage(const std::string& path);

// The mean of one channel (shift 16 red, 8 green, 0 blue) over the block of a w × h picture
// whose corners are the fractions (x0, y0) and (x1, y1) of its size.
double blockMean(const std::vector<uint32_t>& pixels, int w, int h, double x0, double y0, double x1, double y1,
                 int shift);

}  // namespace demotest
