/*
 * Checks letterboxViewport against a table of back-buffer sizes and aspect ratios. Each case gives
 * the expected X, Y, width and height, and every viewport must have a depth range of 0 to 1 and
 * lie inside the back buffer. The cases cover exact fits, bars at the sides or at top and bottom,
 * an odd leftover row, and aspects of zero, negative, NaN and infinity.
 */
#include <gtest/gtest.h>

#include "demo/d3dwindow.h"
#include "demo/letterbox.h"

#include <cmath>

namespace {

struct LetterboxCase {
    const char* name;
    int32_t width;
    int32_t height;
    float aspectRatio;
    D3DVIEWPORT9 expected;
};

// Lets gtest print a failing case by its size and aspect rather than as the raw bytes of the
// struct.
void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " aspect " << c.aspectRatio;
}

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, FitsTheAspectIntoTheBackBuffer) {
    const LetterboxCase& c = GetParam();
    InitOptions options{c.width, c.height, 32, false, "t", c.aspectRatio};
    // For squareKeepsHeight, 640x480 at aspect 1 keeps the full height of 480, so the width is 480
    // and the 160 spare columns split into 80 on each side. In oddBarsHalveDown, 481 - 320 leaves
    // 161 spare rows, and the top bar still starts at 80, so the odd row goes below.
    const D3DVIEWPORT9 viewport = letterboxViewport(options);
    EXPECT_EQ(viewport.X, c.expected.X);
    EXPECT_EQ(viewport.Y, c.expected.Y);
    EXPECT_EQ(viewport.Width, c.expected.Width);
    EXPECT_EQ(viewport.Height, c.expected.Height);
    EXPECT_EQ(viewport.MinZ, 0.0f);
    EXPECT_EQ(viewport.MaxZ, 1.0f);
    // The viewport stays in the back buffer, for the aspects of 0 and infinity too.
    EXPECT_LE(viewport.X + viewport.Width, DWORD(c.width));
    EXPECT_LE(viewport.Y + viewport.Height, DWORD(c.height));
}

// The quotients that end in whole numbers do so only at single precision (767.99998 in double).
INSTANTIATE_TEST_SUITE_P(
    Options, Letterbox,
    testing::Values(LetterboxCase{"demo", 1366, 768, 1366 / 768.0f, {0, 0, 1366, 768, 0.0f, 1.0f}},
                    LetterboxCase{"defaults", 640, 480, static_cast<float>(640.0 / 480), {0, 0, 640, 480, 0.0f, 1.0f}},
                    LetterboxCase{"squareKeepsHeight", 640, 480, 1.0f, {80, 0, 480, 480, 0.0f, 1.0f}},
                    LetterboxCase{"wideBars", 640, 480, 2.0f, {0, 80, 640, 320, 0.0f, 1.0f}},
                    LetterboxCase{"oddBarsHalveDown", 640, 481, 2.0f, {0, 80, 640, 320, 0.0f, 1.0f}},
                    LetterboxCase{"tallInWide", 640, 480, 0.5f, {200, 0, 240, 480, 0.0f, 1.0f}},
                    LetterboxCase{"wideTooTallKeepsHeight", 1000, 300, 2.0f, {200, 0, 600, 300, 0.0f, 1.0f}},
                    LetterboxCase{"tallTooWideKeepsWidth", 300, 600, 1.0f, {0, 150, 300, 300, 0.0f, 1.0f}},
                    LetterboxCase{"zeroAspectKeepsNoWidth", 640, 480, 0.0f, {320, 0, 0, 480, 0.0f, 1.0f}},
                    LetterboxCase{"negativeAspectFillsAll", 640, 480, -1.0f, {0, 0, 640, 480, 0.0f, 1.0f}},
                    LetterboxCase{"nanAspectFillsAll", 640, 480, std::nanf(""), {0, 0, 640, 480, 0.0f, 1.0f}},
                    LetterboxCase{"infiniteAspectKeepsNoHeight", 640, 480, INFINITY, {0, 240, 640, 0, 0.0f, 1.0f}}),
    [](const testing::TestParamInfo<LetterboxCase>& info) { return std::string(info.param.name); });

}  // namespace
