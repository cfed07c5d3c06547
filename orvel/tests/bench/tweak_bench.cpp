// What the tweak window adds to a frame of the main loop. A frame here is the least any frame
// does: a clear and a present of the 1366 x 768 back buffer, then the message pump. Three cases:
// the window never opened; open with three rows and nothing changing; open while a trackbar
// moves every frame, so that every pump repaints the window (as while dragging a thumb); and
// that repaint alone. The benchmarks run in this order: the window opens at the second.
#include "bench_device.h"
#include "demo/ddata.h"
#include "demo/ddatahandler.h"

using namespace orvel;

namespace {

DDataHandler* tweak() { return ResourceHandler::instance()->getDDataHandler(); }

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void frame() {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    device->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->Present(NULL, NULL, NULL, NULL);
    pumpMessages();
}

void openTweakWindow() {
    if (tweak()->isOpen()) return;
    static DData<int> speed("speed", 5, 0, 10);
    static DData<int> count("count", 70, 0, 100);
    static DData<float> gain("gain", 0.25f, 0.0f, 1.0f);
    speed.get();
    count.get();
    gain.get();
    tweak()->open();
    frame();
}

void BM_FrameTweakWindowClosed(benchmark::State& state) {
    for (auto _ : state) frame();
}
BENCHMARK(BM_FrameTweakWindowClosed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameTweakWindowOpen(benchmark::State& state) {
    openTweakWindow();
    for (auto _ : state) frame();
}
BENCHMARK(BM_FrameTweakWindowOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Moves the last row's thumb and fills its label, as a drag does; the next pump repaints.
void moveAThumb() {
    static int position = 0;
    const DDataRow& row = tweak()->getRows().back();
    position = (position + 7) % 100;
    SendMessageA(row.trackbar, TBM_SETPOS, TRUE, position);
    SendMessageA(tweak()->getWindow(), WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(row.trackbar));
}

void BM_FrameTweakWindowRepaintedEachFrame(benchmark::State& state) {
    openTweakWindow();
    for (auto _ : state) {
        moveAThumb();
        frame();
    }
}
BENCHMARK(BM_FrameTweakWindowRepaintedEachFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repaint alone: the thumb's move and the pump that paints, without the device's frame.
void BM_TweakWindowRepaint(benchmark::State& state) {
    openTweakWindow();
    for (auto _ : state) {
        moveAThumb();
        pumpMessages();
    }
}
BENCHMARK(BM_TweakWindowRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    D3DWindow window;
    if (!openBenchDevice(window, "tweak bench")) return 1;
    // The renderer's first frames compile its shaders.
    for (int i = 0; i < 20; i++) frame();
    return runBenchmarks(argc, argv);
}
