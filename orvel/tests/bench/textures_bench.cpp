// Full-screen textured quads on the engine's headless device at 1366 x 768: quads per second
// through drawFullscreenTexture, and the CPU time the routine and the bare draw call take.
//
// "Time" is wall time, "CPU" the calling thread's CPU time: the rasteriser's own threads do the
// pixel work, so the CPU column is what the engine and the layer spend per call.
#include "bench_device.h"
#include "bench_picture.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"

#include <layer/d3d9_testing.h>

using namespace orvel;

namespace {

IDirect3DDevice9* device() { return ResourceHandler::instance()->getDevice(); }

void drawPicture() {
    drawFullscreenTexture(benchPicture(), 0.75f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, false);
}

// Reading the back buffer waits for every queued draw.
void finish() {
    UINT width = 0, height = 0;
    benchmark::DoNotOptimize(layer::readBackBuffer(device(), &width, &height));
}

// Batches of full-screen quads, each batch finished by a read-back (measured alone below).
void BM_FullscreenTexturedQuads(benchmark::State& state) {
    const int64_t batch = state.range(0);
    for (auto _ : state) {
        device()->BeginScene();
        for (int64_t i = 0; i < batch; ++i) drawPicture();
        device()->EndScene();
        finish();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_FullscreenTexturedQuads)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadBackAlone(benchmark::State& state) {
    for (auto _ : state) finish();
}
BENCHMARK(BM_ReadBackAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole routine (25 device calls) into a 16 x 16 viewport, so that pixel work stays small.
void BM_FullscreenTextureCall(benchmark::State& state) {
    const D3DVIEWPORT9 small = {0, 0, 16, 16, 0.0f, 1.0f};
    device()->SetViewport(&small);
    device()->BeginScene();
    for (auto _ : state) drawPicture();
    device()->EndScene();
    finish();
    device()->SetViewport(&activeWindow->getDefaultViewport());
}
BENCHMARK(BM_FullscreenTextureCall)->Unit(benchmark::kMicrosecond);

// The draw call alone, with the states of the routine already set.
void BM_DrawPrimitiveUP(benchmark::State& state) {
    struct Vertex {
        float x, y, z, u, v;
    };
    const Vertex verts[6] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0},
                             {1, 1, 0, 1, 0},   {1, -1, 0, 1, 1}, {-1, -1, 0, 0, 1}};
    const D3DVIEWPORT9 small = {0, 0, 16, 16, 0.0f, 1.0f};
    device()->SetViewport(&small);
    device()->BeginScene();
    drawPicture();
    for (auto _ : state) device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, verts, sizeof(Vertex));
    device()->EndScene();
    finish();
    device()->SetViewport(&activeWindow->getDefaultViewport());
}
BENCHMARK(BM_DrawPrimitiveUP)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    D3DWindow window;
    if (!openBenchDevice(window, "textures bench")) return 1;
    return runBenchmarks(argc, argv);
}
