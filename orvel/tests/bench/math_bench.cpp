// Throughput of the matrix product and of the point transform.
#include "core/matrix.h"
#include "core/matrix_kinds.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace orvel;

static void MatrixProduct(benchmark::State& state) {
    Matrix a = RotationYMatrix(0.3f) * TranslationMatrix(Vector3(1, 2, 3));
    const Matrix b = PerspectiveMatrix(1.0f, 1.5f, 0.1f, 100.0f);
    for (auto _ : state) {
        // Passing a through DoNotOptimize each round stops the compiler from treating the product
        // as constant and hoisting it out of the loop.
        benchmark::DoNotOptimize(a);
        Matrix p = a * b;
        benchmark::DoNotOptimize(p);
    }
    // One item per matrix product.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MatrixProduct);

static void Vector3Transform(benchmark::State& state) {
    const Matrix m = RotationZMatrix(0.7f) * TranslationMatrix(Vector3(4, 5, 6));
    std::vector<Vector3> points(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < points.size(); ++i) points[i] = Vector3(float(i), float(i) * 0.5f, 1.0f);
    std::vector<Vector3> out(points.size());
    for (auto _ : state) {
        // ClobberMemory after the loop makes the stores to out observable, so the transforms
        // cannot be dropped.
        for (size_t i = 0; i < points.size(); ++i) out[i] = points[i].transform(m);
        benchmark::ClobberMemory();
    }
    // Items are points transformed: 4096 per iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Vector3Transform)->Arg(4096);

BENCHMARK_MAIN();
