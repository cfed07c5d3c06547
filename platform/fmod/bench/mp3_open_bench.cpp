// Opening a music track (the frame search, the decoder's length scan) and decoding its first
// block: the demo's track as it is, and with damage two seconds in or instead of it.
#include "mp3_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::size_t kTwoSeconds = 32000;  // bytes of the demo's 128 kbit/s track

std::string demoTrack() {
    std::ifstream in(ORVEL_DEMO_TRACK, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `name` in the scratch folder: the demo's track with `damage` bytes two seconds in
// (a hole when `hole`), or the damage alone when `alone`.
std::string writeTrack(const std::string& name, std::uint64_t damage, bool hole, bool alone) {
    const std::string track = demoTrack();
    const auto path = (std::filesystem::temp_directory_path() / ("mp3_open_bench_" + name)).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!alone) out.write(track.data(), kTwoSeconds);
    if (hole) {
        out.seekp(static_cast<std::streamoff>(damage), std::ios::cur);
    } else {
        std::mt19937 random(22);
        std::vector<char> chunk(kMiB);
        for (std::uint64_t written = 0; written < damage; written += chunk.size()) {
            for (char& c : chunk) c = alone ? static_cast<char>(random()) : '\0';
            out.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), damage - written)));
        }
    }
    if (!alone) out.write(track.data() + kTwoSeconds, static_cast<std::streamsize>(track.size() - kTwoSeconds));
    return path;
}

void openAndDecode(benchmark::State& state, const std::string& path) {
    std::vector<float> block(1024 * layer::music::kOutputChannels);
    for (auto _ : state) {
        layer::music::Mp3Stream stream;
        const FMOD_RESULT result = stream.open(path);
        if (result == FMOD_OK) benchmark::DoNotOptimize(stream.read(block.data(), 1024));
        benchmark::DoNotOptimize(result);
    }
    std::filesystem::remove(path);
}

void DemoTrack(benchmark::State& state) { openAndDecode(state, writeTrack("demo", 0, false, false)); }
void Zeros16MiBTwoSecondsIn(benchmark::State& state) { openAndDecode(state, writeTrack("zeros", 16 * kMiB, false, false)); }
void SparseHole2GiBTwoSecondsIn(benchmark::State& state) { openAndDecode(state, writeTrack("hole", 2048 * kMiB, true, false)); }
void RandomBytes20MB(benchmark::State& state) { openAndDecode(state, writeTrack("random", 20'000'000, false, true)); }

BENCHMARK(DemoTrack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Zeros16MiBTwoSecondsIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SparseHole2GiBTwoSecondsIn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RandomBytes20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
