#include "demo/mainloop.h"

#include "core/logger.h"
#include "demo/client.h"
#include "demo/d3dwindow.h"
#include "demo/spectrum.h"

namespace {

void drawFrame(MainLoop& loop, uint32_t pos) {
    D3DWindow* window = loop.window;
    IDirect3DDevice9* device = loop.device;
    MusicClock& clock = loop.clock;
    const InitOptions& options = window->getImpl()->options;

    D3DVIEWPORT9 wholeWindow{0, 0, static_cast<DWORD>(options.width), static_cast<DWORD>(options.height), 0.0f, 1.0f};
    device->SetViewport(&wholeWindow);
    device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0, 1.0f, 0);

    SAFE_DX_CALL(device->SetViewport( &window->getDefaultViewport() ));

    uint32_t t = pos + clock.timeOffset;
    uint32_t dt = t - clock.lastTime;
    uint32_t elapsed = t - clock.startPosition;
    clock.lastTime = t;

    FMOD_RESULT res = loop.channel->getSpectrum(spectrum, spectrumSize, 0, FMOD_DSP_FFT_WINDOW_RECT);
    if (res != FMOD_OK) {
        ORVEL_LOG("!!! no fft. res: %i", static_cast<int>(res));
    }

    // The quit takes effect after this frame is presented.
    if (elapsed >= demoLength) {
        window->close();
    }

    SAFE_DX_CALL(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB( 128,0,0,0), 1.0f, 0));

    orvel_update(secondsFromMs(dt), secondsFromMs(elapsed));

    SAFE_DX_CALL(device->Present(NULL, NULL, NULL, NULL));

    loop.frameCount++;
    loop.fpsTime += dt;
    if (loop.fpsTime > 5000) {
        const float framesPerMs = static_cast<float>(static_cast<double>(loop.frameCount) / loop.fpsTime);
        ORVEL_LOG("FPS @ %.1fs: %.1f", secondsFromMs(elapsed), framesPerMs * 1000.0f);
        loop.frameCount = 0;
        loop.fpsTime = 0;
    }
}

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

void runMainLoopPass(MainLoop& loop) {
    // A failed read leaves position 0, unless the track has played out: then the clock stays
    // where it was and this pass is the last, as at the end of the demo.
    unsigned int pos = 0;
    const FMOD_RESULT positionRead = loop.channel->getPosition(&pos, FMOD_TIMEUNIT_MS);
    if (loop.musicStarted && positionRead == FMOD_ERR_INVALID_HANDLE) {
        pos = loop.clock.lastTime - loop.clock.timeOffset;
        loop.window->close();
    }

    if (!loop.paused) {
        drawFrame(loop, pos);
    } else {
        // No Present paces this pass: wait for the next message rather than spin.
        MsgWaitForMultipleObjects(0, NULL, FALSE, idlePassWaitMs, QS_ALLINPUT);
    }
    pumpMessages();
    handleLoopKeys(loop, pos);
}
