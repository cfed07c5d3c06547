/*
 * Shared fixture and image helpers for the demo tests. SetUp turns vsync off through the
 * environment, clears the layer's trace and injected faults, creates the window once for the whole
 * run and afterwards only asks it for a new device, then zeroes the shared spectrum and every key.
 * TearDown clears trace and faults again and destroys the resource handler's contents. Tests call
 * clearFrame before rendering and backBuffer after it, and compare frames with PNG images through
 * loadImage and blockMean, which pack and read pixels in the same A, R, G, B byte order.
 */
#include "demo_support.h"

#include "demo/resourcehandler.h"
#include "demo/spectrum.h"

#include <layer/d3d9_testing.h>
#include <layer/trace.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdlib>

namespace demotest {

namespace {
// Kept across tests: made by the first SetUp and reused by every later one.
D3DWindow* window = nullptr;
}

void DemoTest::SetUp() {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
    if (window == nullptr) {
        window = new D3DWindow();
        // The aspect is taken in double before narrowing, so it is the exact width over height.
        window->create(InitOptions{kWidth, kHeight, 32, false, "Velmora", float(double(kWidth) / kHeight)});
    } else {
        // Later tests keep the window and only create a device on it again.
        window->getImpl()->createDevice();
    }
    device = ResourceHandler::instance()->getDevice();
    ASSERT_NE(device, nullptr);
    // Allocated once, zero-initialised, and refilled with zeros each test, so every frame sees a
    // silent spectrum.
    if (spectrum == nullptr) spectrum = new float[spectrumSize]();
    std::fill(spectrum, spectrum + spectrumSize, 0.0f);
    // No key starts held down, whatever an earlier test left set.
    std::fill(std::begin(window->getImpl()->keys), std::end(window->getImpl()->keys), uint8_t(0));
}

void DemoTest::TearDown() {
    layer::setTraceEnabled(false);
    layer::clearTrace();
    layer::clearFaults();
    ResourceHandler::instance()->destroy();
}

void DemoTest::clearFrame() {
    ASSERT_EQ(device->SetViewport(&activeWindow->getDefaultViewport()), D3D_OK);
    // Black in RGB with alpha 128 and depth 1.0; tests treat any pixel whose RGB bits are zero as
    // undrawn.
    ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(128, 0, 0, 0), 1.0f, 0),
              D3D_OK);
}

std::vector<uint32_t> DemoTest::backBuffer() {
    UINT width = 0, height = 0;
    // A size other than kWidth x kHeight fails the test, but the pixels are still returned.
    std::vector<uint32_t> pixels = layer::readBackBuffer(device, &width, &height);
    EXPECT_EQ(width, UINT(kWidth));
    EXPECT_EQ(height, UINT(kHeight));
    return pixels;
}

Image loadImage(const std::string& path) {
    Image image;
    int channels = 0;
    // Asking for 4 channels makes stb return RGBA bytes whatever the file holds; on failure the
    // image comes back with no pixels.
    unsigned char* bytes = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (bytes == nullptr) return image;
    image.pixels.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = bytes + 4 * i;
        // RGBA bytes become one word A << 24 | R << 16 | G << 8 | B, the layout the frame is read
        // in.
        image.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(bytes);
    return image;
}

double blockMean(const std::vector<uint32_t>& pixels, int w, int h, double x0, double y0, double x1, double y1,
                 int shift) {
    // Fractions are truncated to pixel indices: for w = 640, x0 = 0.125 gives left = 80.
    const int left = int(x0 * w), right = int(x1 * w), top = int(y0 * h), bottom = int(y1 * h);
    double sum = 0.0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sum += (pixels[size_t(y) * w + x] >> shift) & 0xFF;
    // The mean of one channel byte, picked by shift, over every pixel in the block.
    return sum / (double(right - left) * (bottom - top));
}

}  // namespace demotest
