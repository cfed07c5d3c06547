// Device benchmarks: a Clear+Present frame at the demo's size, and one state-setting call.
#include <d3d9.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

IDirect3DDevice9* createDevice(IDirect3D9* d3d, UINT width, UINT height) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* device = nullptr;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                      D3DCREATE_MULTITHREADED | D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device);
    return device;
}

void ClearPresent1366x768(benchmark::State& state) {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = createDevice(d3d, 1366, 768);
    if (device == nullptr) {
        state.SkipWithError("no device");
        d3d->Release();
        return;
    }
    DWORD frame = 0;
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | (frame++ & 0xFF), 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    device->Release();
    d3d->Release();
}
BENCHMARK(ClearPresent1366x768)->Unit(benchmark::kMillisecond)->UseRealTime();

void SetRenderStateChanging(benchmark::State& state) {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = createDevice(d3d, 64, 64);
    if (device == nullptr) {
        state.SkipWithError("no device");
        d3d->Release();
        return;
    }
    DWORD value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(device->SetRenderState(D3DRS_ZWRITEENABLE, value));
        value ^= 1;
    }
    device->Release();
    d3d->Release();
}
BENCHMARK(SetRenderStateChanging);

}  // namespace

BENCHMARK_MAIN();
