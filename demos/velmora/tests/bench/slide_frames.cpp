// The demo's frames at fixed music times, drawn headless with the music clock driven by hand (the
// spectrum at a time depends on the time alone), written as PNGs, with how sharp each slide frame
// is against its slide image: the mean absolute luma gradient of the frame over that of the image
// resampled to the frame, and the correlation of the two gradient maps. Two frames of the scene
// phase are written too, to look at, and three frames of a scene composer whose first bloom has
// radius 0.01, 0.05 and 0.2 over a few bright spots, with how far each spot's glow reaches.
//
//   velmora_slide_frames output-folder     (run in a folder whose data/ is the demo's)
#include "democlient.h"
#include "scenecomposer.h"

#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"
#include "demo/spectrum.h"
#include "gfx/scene.h"

#include <fmod.hpp>
#include <layer/d3d9_testing.h>
#include <layer/fmod_testing.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
const float kTimes[] = {2.0f, 3.0f, 10.0f, 16.0f, 20.0f, 22.5f, 23.0f, 23.5f};
const float kSceneTimes[] = {30.0f, 42.0f};
const char* const kSlides[] = {"data/f.png", "data/vorra1.png", "data/vorra2.png", "data/vorra3.png"};

// Luma, one float a pixel.
struct Plane {
    int width = 0, height = 0;
    std::vector<float> values;
    float at(int x, int y) const { return values[size_t(y) * width + x]; }
};

float luma(uint32_t argb) {
    return 0.2126f * float((argb >> 16) & 0xFF) + 0.7152f * float((argb >> 8) & 0xFF) + 0.0722f * float(argb & 0xFF);
}

Plane frameLuma(const std::vector<uint32_t>& pixels) {
    Plane plane{kWidth, kHeight, std::vector<float>(pixels.size())};
    for (size_t i = 0; i < pixels.size(); ++i) plane.values[i] = luma(pixels[i]);
    return plane;
}

// The slide image as the frame shows it: the demo's quad reaches `radius` (and radius / aspect
// vertically) past the viewport's edges in clip units; sampled bilinearly at each pixel's centre.
Plane slideAsDrawn(const char* path, float radius) {
    int w = 0, h = 0, channels = 0;
    unsigned char* bytes = stbi_load(path, &w, &h, &channels, 3);
    Plane plane{kWidth, kHeight, std::vector<float>(size_t(kWidth) * kHeight)};
    if (bytes == nullptr) return plane;
    const auto texel = [&](int x, int y) {
        const unsigned char* p = bytes + 3 * (size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1));
        return luma(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    };
    const float overX = radius, overY = radius * kHeight / kWidth;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (2.0f * (x + 0.5f) / kWidth + overX) / (2.0f + 2.0f * overX);
            const float v = (2.0f * (y + 0.5f) / kHeight + overY) / (2.0f + 2.0f * overY);
            const float fx = u * w - 0.5f, fy = v * h - 0.5f;
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            const float ax = fx - x0, ay = fy - y0;
            plane.values[size_t(y) * kWidth + x] =
                (1 - ay) * ((1 - ax) * texel(x0, y0) + ax * texel(x0 + 1, y0)) +
                ay * ((1 - ax) * texel(x0, y0 + 1) + ax * texel(x0 + 1, y0 + 1));
        }
    }
    stbi_image_free(bytes);
    return plane;
}

// |d/dx| + |d/dy| by forward differences.
std::vector<float> gradient(const Plane& p) {
    std::vector<float> g;
    for (int y = 0; y + 1 < p.height; ++y)
        for (int x = 0; x + 1 < p.width; ++x)
            g.push_back(std::fabs(p.at(x + 1, y) - p.at(x, y)) + std::fabs(p.at(x, y + 1) - p.at(x, y)));
    return g;
}

struct Sharpness {
    double edgeEnergy, correlation;
};

Sharpness compare(const Plane& frame, const Plane& slide) {
    const std::vector<float> a = gradient(frame), b = gradient(slide);
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i], sb += b[i], saa += double(a[i]) * a[i], sbb += double(b[i]) * b[i], sab += double(a[i]) * b[i];
    }
    const double n = double(a.size());
    const double covariance = sab / n - sa / n * sb / n;
    const double spread = std::sqrt((saa / n - sa / n * sa / n) * (sbb / n - sb / n * sb / n));
    return {sa / sb, spread > 0 ? covariance / spread : 0.0};
}

float bassOf(const float* bins) {
    float bass = 0.0f;
    for (int i = 14; i <= 19; ++i) bass += bins[i];
    return bass;
}

// The back buffer, written as `name` in folder; empty when it is not of the frame's size.
std::vector<uint32_t> writeBackBuffer(const std::string& folder, const char* name) {
    UINT w = 0, h = 0;
    std::vector<uint32_t> pixels = layer::readBackBuffer(ResourceHandler::instance()->getDevice(), &w, &h);
    if (w != UINT(kWidth) || h != UINT(kHeight)) return {};
    std::vector<unsigned char> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = (pixels[i] >> (16 - 8 * c)) & 0xFF;
    }
    stbi_write_png((folder + "/" + name).c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3);
    return pixels;
}

// The frame at music time t, drawn into the back buffer and written as frame_<t>.png in folder.
std::vector<uint32_t> drawFrame(float t, FMOD::Channel* channel, D3DWindow* window, DemoClient* demo,
                                const std::string& folder, char (&name)[64]) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    layer::setManualPosition(channel, unsigned(std::lround(t * 1000.0f)));
    channel->getSpectrum(spectrum, spectrumSize, 0, FMOD_DSP_FFT_WINDOW_RECT);
    device->SetViewport(&window->getDefaultViewport());
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(128, 0, 0, 0), 1.0f, 0);
    demo->render(t);
    std::snprintf(name, sizeof name, "frame_%05.1f.png", t);
    return writeBackBuffer(folder, name);
}

// Bright squares (x, y, side, colour) that the composer's scene shows on black.
struct Spot {
    int x, y, side;
    D3DCOLOR colour;
};
const Spot kSpots[] = {{300, 200, 4, 0xFFFFFFFF}, {660, 360, 16, 0xFFFFFFFF}, {1000, 540, 48, 0xFFFFD080},
                       {200, 560, 96, 0xFFFFFFFF}};
const float kComposerBloomRadii[] = {0.01f, 0.05f, 0.2f};

void drawSpots(orvel::Scene*) {
    for (const Spot& spot : kSpots) {
        const D3DRECT rect{spot.x, spot.y, spot.x + spot.side, spot.y + spot.side};
        ResourceHandler::instance()->getDevice()->Clear(1, &rect, D3DCLEAR_TARGET, spot.colour, 1.0f, 0);
    }
}

// How many pixels right of a spot its centre row stays lit (red above 0).
int glowReach(const std::vector<uint32_t>& pixels, const Spot& spot) {
    const int y = spot.y + spot.side / 2;
    int x = spot.x + spot.side;
    while (x < kWidth && ((pixels[size_t(y) * kWidth + x] >> 16) & 0xFF) > 0) ++x;
    return x - (spot.x + spot.side);
}

// A composer frame over the spots with its first bloom at each radius, as bloom_<radius>.png.
bool drawComposerFrames(D3DWindow* window, const std::string& folder) {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    SceneComposer composer;
    std::printf("composer bloom  glow reach right of the spots of side");
    for (const Spot& spot : kSpots) std::printf(" %d", spot.side);
    std::printf("\n");
    for (float radius : kComposerBloomRadii) {
        device->SetViewport(&window->getDefaultViewport());
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
        composer.renderCallback = drawSpots;
        composer.setBloom(radius);
        composer.render(nullptr, 0.0f, false);
        char name[64];
        std::snprintf(name, sizeof name, "bloom_%.2f.png", double(radius));
        const std::vector<uint32_t> pixels = writeBackBuffer(folder, name);
        if (pixels.empty()) return false;
        std::printf("radius %-8.2f", double(radius));
        for (const Spot& spot : kSpots) std::printf(" %d", glowReach(pixels, spot));
        std::printf("  %s\n", name);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    setenv("ORVEL_NO_VSYNC", "1", 1);
    D3DWindow* window = new D3DWindow();
    window->create(InitOptions{kWidth, kHeight, 32, false, "Velmora", float(double(kWidth) / kHeight)});
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    if (device == nullptr) return 1;

    FMOD::System* system = nullptr;
    FMOD::Sound* sound = nullptr;
    FMOD::Channel* channel = nullptr;
    FMOD_System_Create(&system);
    system->init(1, FMOD_INIT_NORMAL, nullptr);
    layer::setManualMusicClock(true);
    if (system->createStream("data/kelvara.mp3", FMOD_SOFTWARE | FMOD_2D, nullptr, &sound) != FMOD_OK ||
        system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel) != FMOD_OK) {
        std::fprintf(stderr, "cannot play data/kelvara.mp3\n");
        return 1;
    }
    spectrum = new float[spectrumSize]();
    auto* demo = new DemoClient();

    std::printf("%-6s %-8s %-12s %-11s %s\n", "time", "radius", "edge energy", "correlation", "frame");
    double energySum = 0, correlationSum = 0;
    for (float t : kTimes) {
        char name[64];
        const std::vector<uint32_t> pixels = drawFrame(t, channel, window, demo, folder, name);
        if (pixels.empty()) return 1;
        const float radius = bassOf(spectrum) / 10.0f;
        const Sharpness s = compare(frameLuma(pixels), slideAsDrawn(kSlides[int(t / 6.0f)], radius));
        energySum += s.edgeEnergy, correlationSum += s.correlation;
        std::printf("%-6.1f %-8.4f %-12.3f %-11.3f %s\n", t, radius, s.edgeEnergy, s.correlation, name);
    }
    const double n = double(std::size(kTimes));
    std::printf("mean edge energy %.3f, mean correlation %.3f\n", energySum / n, correlationSum / n);
    for (float t : kSceneTimes) {
        char name[64];
        if (drawFrame(t, channel, window, demo, folder, name).empty()) return 1;
        std::printf("%-6.1f scene frame %s\n", t, name);
    }
    if (!drawComposerFrames(window, folder)) return 1;

    delete demo;
    system->release();
    return 0;
}
