// Texture loading from the demo's own images: decoding alone, and the whole load into a device
// texture (decode, scale to powers of two, mip chain, upload).
#include <d3dx9.h>
#include <headless_device.h>
#include <texture/image.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads a demo file whole. A file that cannot be opened yields an empty vector.
std::vector<char> demoImage(const char* name) {
    std::ifstream in(std::string(ORVEL_DEMO_DATA) + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Times decoding only; the bytes are read once, outside the timed loop.
void DecodeImage(benchmark::State& state, const char* name) {
    const std::vector<char> bytes = demoImage(name);
    for (auto _ : state) {
        d3dx::DecodedImage decoded;
        if (d3dx::decodeImage(bytes.data(), bytes.size(), &decoded) != d3dx::DecodeResult::decoded)
            state.SkipWithError("cannot decode");
        // Keeps the decoded pixels observable so the decode is not optimised away.
        benchmark::DoNotOptimize(decoded.image.pixels.data());
    }
}
BENCHMARK_CAPTURE(DecodeImage, slide, "f.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeImage, gravel, "gravel.jpg")->Unit(benchmark::kMillisecond);

// Times the whole load into a device texture. The headless device is created once, outside the
// timed loop.
void LoadTexture(benchmark::State& state, const char* name) {
    const std::vector<char> bytes = demoImage(name);
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(layertest::createHeadlessDevice(64, 64, &d3d, &device))) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        IDirect3DTexture9* texture = nullptr;
        // Default sizes and 0 mip levels ask for the image's size rounded up to powers of two and
        // a full chain. Triangle filtering with dithering scales, and a box filter builds the
        // mips.
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), D3DX_DEFAULT,
                                                       D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                       D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, D3DX_FILTER_BOX,
                                                       0, nullptr, nullptr, &texture))) {
            state.SkipWithError("cannot load");
            // Leaving the loop at the first failure still reaches the device release below.
            break;
        }
        // Released every iteration, so each pass creates a fresh texture.
        texture->Release();
    }
    layertest::releaseHeadlessDevice(&d3d, &device);
}
// Wall-clock time, since driver and GPU work for the upload need not show in this thread's CPU
// time.
BENCHMARK_CAPTURE(LoadTexture, slide, "f.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadTexture, gravel, "gravel.jpg")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
