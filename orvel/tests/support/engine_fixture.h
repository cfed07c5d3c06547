// The engine's window and a fresh device on it for each test that draws through the engine.
#pragma once

#include <d3d9.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace enginetest {

// The size and title of the program's window.
struct Screen {
    int32_t width;
    int32_t height;
    const char* title;
};

// The window is made once for the program (its SDL window lives until exit) at the screen of the
// first test that runs; each test gets a fresh device on it, and at its end the effect cache and
// the resource handler are cleaned up and the window's viewport stack is emptied.
class EngineTest : public testing::Test {
protected:
    explicit EngineTest(const Screen& screen) : screen(screen) {}

    void SetUp() override;
    void TearDown() override;

    // The back buffer as 0xAARRGGBB, row 0 on top; a test failure unless it has the screen's size.
    std::vector<uint32_t> backBuffer();
    uint32_t pixel(int32_t x, int32_t y);
    // Level 0 of a texture, likewise; a test failure, and empty, when its surface cannot be had.
    std::vector<uint32_t> surfacePixels(IDirect3DTexture9* texture);

    IDirect3DDevice9* device = nullptr;
    const Screen screen;
};

// The fixture at one screen, for TEST_F: `using MyTest = EngineTestAt<kScreen>;`.
template <const Screen& kScreen>
class EngineTestAt : public EngineTest {
protected:
    EngineTestAt() : EngineTest(kScreen) {}
};

}  // namespace enginetest
