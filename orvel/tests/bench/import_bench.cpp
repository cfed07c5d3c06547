// What the import helper costs per load: the demo's two model files imported in this process and
// through the helper (start, import, binary scene out and back in, exit).
#include <isolated_import.h>

#include <assimp/cimport.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kFiles[] = {DEMO_DATA_DIR "/donut.x", DEMO_DATA_DIR "/paski.x"};

void ImportInProcess(benchmark::State& state) {
    const std::string& path = kFiles[state.range(0)];
    for (auto _ : state) {
        const aiScene* scene = aiImportFile(path.c_str(), 0);
        if (scene == nullptr) state.SkipWithError("refused");
        aiReleaseImport(scene);
    }
    state.SetLabel(path.substr(path.rfind('/') + 1));
}

void ImportThroughHelper(benchmark::State& state) {
    const std::string& path = kFiles[state.range(0)];
    for (auto _ : state) {
        const aiScene* scene = orvel::importIsolated(path);
        if (scene == nullptr) state.SkipWithError("refused");
        aiReleaseImport(scene);
    }
    state.SetLabel(path.substr(path.rfind('/') + 1));
}

}  // namespace

BENCHMARK(ImportInProcess)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportThroughHelper)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
