// What a window painted by the layer shows: its SDL window surface read back, and saved as a PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace picturetest {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row 0 on top

    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window's surface as it is now; empty when the window has none.
Picture windowPicture(HWND hwnd);
// Writes the picture as an RGB PNG; false when it cannot be written.
bool savePng(const Picture& picture, const std::string& path);
// Sets every pixel of the window's surface to black, so that a later paint shows.
void blankWindow(HWND hwnd);

}  // namespace picturetest
