// Lookup cost of the data-file cache holding 1,000 names (a linear search with string comparison).
#include "core/filehandler.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace orvel;

namespace {

constexpr int kNames = 1000;

std::string nameOf(int i) { return "textures/file_" + std::to_string(i) + ".png"; }

// Fills the cache once with kNames small files from a temporary folder.
void fillCache() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    char pattern[] = "/tmp/orvel-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder / "data" / "textures");
    std::filesystem::current_path(folder);
    for (int i = 0; i < kNames; ++i) std::ofstream("data/" + nameOf(i)) << i;
    for (int i = 0; i < kNames; ++i) FileName name(nameOf(i));
    std::filesystem::remove_all(folder);
}

void FileHandlerFind(benchmark::State& state) {
    fillCache();
    const std::string name = state.range(0) < kNames ? nameOf(int(state.range(0))) : "not/cached.png";
    FileHandler* cache = FileHandler::instance();
    for (auto _ : state) benchmark::DoNotOptimize(cache->find(name));
}

}  // namespace

// First, middle and last of 1,000 entries, and a name that is not there.
BENCHMARK(FileHandlerFind)->Arg(0)->Arg(kNames / 2)->Arg(kNames - 1)->Arg(kNames);

BENCHMARK_MAIN();
