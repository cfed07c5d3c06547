// Vertex normals and tangents of a one-million-triangle mesh, and the GPU fill of 1,000,000
// vertices against a plain copy of the same 80 MB.
#include "demo/resourcehandler.h"
#include "gfx/d3dmesh.h"
#include "gfx/edge.h"
#include "gfx/face.h"
#include "gfx/orvelmesh.h"
#include "gfx/vertex.h"

#include <benchmark/benchmark.h>
#include <headless_device.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace orvel;

namespace {

// A wavy grid of 1000 x 500 quads, two triangles each: 1,000,000 triangles.
constexpr int kQuadsX = 1000, kQuadsY = 500;

// 1001 x 501 vertices, 1,501,500 edges (501,000 bottom, 500,500 left, 500,000 diagonal) and
// 1,000,000 triangle faces. The Grid owns all of them and deletes them in its destructor.
struct Grid {
    std::vector<VertexBase*> vertices;
    std::vector<Edge*> edges;
    std::vector<FaceBase*> faces;

    Grid() {
        const int columns = kQuadsX + 1;
        for (int y = 0; y <= kQuadsY; ++y) {
            for (int x = 0; x <= kQuadsX; ++x) {
                // The height steps through 0 to 0.4 in tenths by (7x + 3y) mod 5, so neighbouring
                // triangles tilt differently. For example, (1, 0) gives 7 mod 5 = 2, a height of
                // 0.2.
                Vertex* v = new Vertex(Vector3(float(x), float(y), 0.1f * float((x * 7 + y * 3) % 5)));
                v->uv0 = Vector2(float(x) / kQuadsX, float(y) / kQuadsY);
                vertices.push_back(v);
            }
        }
        // Row-major lookup: vertex (2, 1) is 1 * 1001 + 2 = 1003.
        auto at = [&](int x, int y) { return vertices[size_t(y) * columns + x]; };
        // Per quad: its bottom and left edges, its diagonal; the last row and column close the grid.
        std::vector<Edge*> bottom(size_t(columns) * (kQuadsY + 1)), left(size_t(columns) * (kQuadsY + 1));
        for (int y = 0; y <= kQuadsY; ++y) {
            for (int x = 0; x <= kQuadsX; ++x) {
                if (x < kQuadsX) edges.push_back(bottom[size_t(y) * columns + x] = new Edge(at(x, y), at(x + 1, y)));
                if (y < kQuadsY) edges.push_back(left[size_t(y) * columns + x] = new Edge(at(x, y), at(x, y + 1)));
            }
        }
        for (int y = 0; y < kQuadsY; ++y) {
            for (int x = 0; x < kQuadsX; ++x) {
                Edge* diagonal = new Edge(at(x + 1, y), at(x, y + 1));
                edges.push_back(diagonal);
                Edge* b = bottom[size_t(y) * columns + x];
                // The top and right edges are the bottom and left edges of the neighbouring quads,
                // so each interior edge is shared by two faces rather than made twice.
                Edge* t = bottom[size_t(y + 1) * columns + x];
                Edge* l = left[size_t(y) * columns + x];
                Edge* r = left[size_t(y) * columns + x + 1];
                faces.push_back(new TriFace(l, b, diagonal));  // corners (x,y), (x+1,y), (x,y+1)
                faces.push_back(new TriFace(diagonal, r, t));  // corners (x+1,y), (x+1,y+1), (x,y+1)
            }
        }
    }
    ~Grid() {
        for (VertexBase* v : vertices) delete v;
        for (Edge* e : edges) delete e;
        for (FaceBase* f : faces) delete f;
    }
};

orvelMesh& gridMesh() {
    // Built on the first call and kept for the rest of the run, so both mesh benchmarks share it
    // and the build is never timed.
    static orvelMesh* mesh = [] {
        Grid grid;
        auto* m = new orvelMesh();
        m->setData(&grid.vertices, &grid.edges, &grid.faces);
        return m;
    }();
    return *mesh;
}

void CalculateVertexNormals(benchmark::State& state) {
    orvelMesh& mesh = gridMesh();
    std::vector<VertexBase*>* vertices = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.getData(&vertices, nullptr, nullptr, false);  // the normals are stale again
        state.ResumeTiming();
        benchmark::DoNotOptimize(mesh.calculateVertexNormals());
    }
    // Items are triangles: 2 * 1000 * 500 = 1,000,000 per iteration.
    state.SetItemsProcessed(state.iterations() * 2 * kQuadsX * kQuadsY);
}
BENCHMARK(CalculateVertexNormals)->Unit(benchmark::kMillisecond);

void CalculateVertexTangents(benchmark::State& state) {
    orvelMesh& mesh = gridMesh();
    std::vector<VertexBase*>* vertices = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.getData(&vertices, nullptr, nullptr, false);
        mesh.calculateVertexNormals();  // timed on its own above
        state.ResumeTiming();
        mesh.calculateVertexTangents();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kQuadsX * kQuadsY);
}
BENCHMARK(CalculateVertexTangents)->Unit(benchmark::kMillisecond);

// ---- GPU fill ----

constexpr int kVertices = 1000000;

// A headless device in the resource handler's slot, made once and kept to the end.
IDirect3DDevice9* device() {
    // Made once, straight into the resource handler's device slot, so engine code that asks the
    // handler for the device finds it. Each GPU benchmark skips when the slot holds null.
    static IDirect3DDevice9* created = [] {
        IDirect3D9* d3d = nullptr;
        IDirect3DDevice9** slot = ResourceHandler::instance()->getDevicePointer();
        layertest::createHeadlessDevice(64, 64, &d3d, slot);
        return *slot;
    }();
    return created;
}

struct VertexSet {
    std::vector<VertexBase*> list;
    VertexSet() {
        // Reserved up front so the million pushes do not reallocate.
        list.reserve(kVertices);
        for (int i = 0; i < kVertices; ++i) list.push_back(new Vertex(Vector3(float(i), 1, 2)));
    }
    ~VertexSet() {
        for (VertexBase* v : list) delete v;
    }
};

void FillFromVertices(benchmark::State& state) {
    if (!device()) return state.SkipWithError("no device");
    VertexSet vertices;
    D3DMesh<VertexData> mesh(kVertices, 0);
    for (auto _ : state) mesh.fillFromVertices(&vertices.list, nullptr);
    // Counts 80 bytes per vertex, the same 80 MB the plain copy moves, so the three throughputs
    // compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t(kVertices) * 80);
}
BENCHMARK(FillFromVertices)->Unit(benchmark::kMillisecond);

// The buffer's own cost: a discarding lock and the unlock that hands 80 MB to the device.
void LockUnlockOnly(benchmark::State& state) {
    if (!device()) return state.SkipWithError("no device");
    VertexSet one;  // the first fill makes the buffer
    D3DMesh<VertexData> mesh(kVertices, 0);
    mesh.fillFromVertices(&one.list, nullptr);
    for (auto _ : state) {
        void* data = nullptr;
        // Locks the whole buffer with discard and writes nothing, so the time measured is only the
        // lock and the unlock.
        mesh.d3dVertexBuffer->Lock(0, kVertices * 80, &data, D3DLOCK_DISCARD);
        benchmark::DoNotOptimize(data);
        mesh.d3dVertexBuffer->Unlock();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kVertices) * 80);
}
BENCHMARK(LockUnlockOnly)->Unit(benchmark::kMillisecond);

void PlainCopy80MB(benchmark::State& state) {
    // The source is filled with 1 and the destination zeroed at construction, so both buffers are
    // touched before timing starts.
    std::vector<unsigned char> source(size_t(kVertices) * 80, 1), destination(size_t(kVertices) * 80);
    for (auto _ : state) {
        // ClobberMemory after the copy keeps the compiler from dropping a copy whose result is
        // never read.
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(source.size()));
}
BENCHMARK(PlainCopy80MB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
