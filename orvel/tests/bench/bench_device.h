// The engine's window and headless device at the demo's 1366 x 768, with the frame pacing off,
// for a benchmark program, and running its benchmarks on them.
#pragma once

#include "demo/d3dwindow.h"
#include "demo/resourcehandler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace orvel {

constexpr int32_t kBenchWidth = 1366;
constexpr int32_t kBenchHeight = 768;

// False when the device could not be made.
inline bool openBenchDevice(D3DWindow& window, const char* title) {
    setenv("ORVEL_NO_VSYNC", "1", 1);
    window.create(InitOptions{kBenchWidth, kBenchHeight, 32, false, title, kBenchWidth / float(kBenchHeight)});
    return ResourceHandler::instance()->getDevice() != nullptr;
}

// Runs the benchmarks, then releases what the resource handler owns.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ResourceHandler::instance()->destroy();
    return 0;
}

}  // namespace orvel
