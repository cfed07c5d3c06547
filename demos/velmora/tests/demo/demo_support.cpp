/*
 * Sets up the demo fixture after the engine's own, and decodes PNGs through stb_image into
 * 0xAARRGGBB pixels that blockMean averages one channel of.
 */
#include "demo_support.h"

#include "demo/spectrum.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>

namespace demotest {

void DemoTest::SetUp() {
    EngineTestAt::SetUp();
    // Skips the spectrum and key reset when the engine fixture's setup already failed fatally.
    if (HasFatalFailure()) return;
    // Allocated on the first test only; later tests just zero it.
    if (spectrum == nullptr) spectrum = new float[spectrumSize]();
    std::fill(spectrum, spectrum + spectrumSize, 0.0f);
    std::fill(std::begin(activeWindow->getImpl()->keys), std::end(activeWindow->getImpl()->keys), uint8_t(0));
}

void DemoTest::clearFrame() {
    ASSERT_EQ(device->SetViewport(&activeWindow->getDefaultViewport()), D3D_OK);
    ASSERT_EQ(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(128, 0, 0, 0), 1.0f, 0),
              D3D_OK);
}

Image loadImage(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* bytes = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    // An unreadable file yields an image with no pixels.
    if (bytes == nullptr) return image;
    image.pixels.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = bytes + 4 * i;
        // Requesting four channels gives R, G, B, A bytes; bytes 10 20 30 FF become 0xFF0A141E.
        image.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    stbi_image_free(bytes);
    return image;
}

double blockMean(const std::vector<uint32_t>& pixels, int w, int h, double x0, double y0, double x1, double y1,
                 int shift) {
    // Fractions truncate to pixels: w = 1366, x0 = 0.5, x1 = 0.75 cover columns 683 to 1023.
    const int left = int(x0 * w), right = int(x1 * w), top = int(y0 * h), bottom = int(y1 * h);
    double sum = 0.0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sum += (pixels[size_t(y) * w + x] >> shift) & 0xFF;
    return sum / (double(right - left) * (bottom - top));
}

}  // namespace demotest
