// Device benchmarks: a Clear+Present frame at the demo's size, and one state-setting call.
#include <d3d9.h>
#include <headless_device.h>

#include <benchmark/benchmark.h>

namespace {

// A headless device for one benchmark; the benchmark is skipped without one.
class BenchDevice {
public:
    BenchDevice(benchmark::State& state, UINT width, UINT height) {
        if (FAILED(layertest::createHeadlessDevice(width, height, &d3d_, &device_))) state.SkipWithError("no device");
    }
    // Runs even after a failed creation, so whatever the creation call left in d3d_ and device_
    // goes through the same release.
    ~BenchDevice() { layertest::releaseHeadlessDevice(&d3d_, &device_); }
    // Copies are deleted: two copies would release the same interfaces twice.
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    IDirect3DDevice9* get() const { return device_; }

private:
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

void ClearPresent1366x768(benchmark::State& state) {
    BenchDevice bench(state, 1366, 768);
    IDirect3DDevice9* device = bench.get();
    // A null device means the constructor already marked the benchmark skipped, so the timing loop
    // is never entered.
    if (device == nullptr) return;
    DWORD frame = 0;
    for (auto _ : state) {
        // The low (blue) byte cycles with the frame count, so consecutive clears differ: frame 257
        // clears to 0xFF000001.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000 | (frame++ & 0xFF), 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // kIsRate divides the iteration count by the elapsed time, and each iteration is one Clear and
    // Present.
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ClearPresent1366x768)->Unit(benchmark::kMillisecond)->UseRealTime();

void SetRenderStateChanging(benchmark::State& state) {
    BenchDevice bench(state, 64, 64);
    IDirect3DDevice9* device = bench.get();
    if (device == nullptr) return;
    DWORD value = 0;
    for (auto _ : state) {
        // The value alternates 0, 1, 0, so every call changes the state rather than repeating the
        // current one.
        benchmark::DoNotOptimize(device->SetRenderState(D3DRS_ZWRITEENABLE, value));
        value ^= 1;
    }
}
BENCHMARK(SetRenderStateChanging);

}  // namespace

BENCHMARK_MAIN();
