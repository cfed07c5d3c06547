/*
 * Runs the engine from start to exit. It checks the object layout the engine relies on, builds the
 * window from default options the client may overwrite, and creates the device. It then starts the
 * FMOD stream and the client and runs main-loop passes until quit is requested, followed by the
 * client's clean-up and the engine shutdown. When the window or the device is missing, the music
 * and the client are skipped and the program returns 1.
 */
#include <windows.h>
#include <fmod.hpp>

#include <cstddef>
#include <cstdint>

#include "core/logger.h"
#include "demo/client.h"
#include "demo/d3dwindow.h"
#include "demo/mainloop.h"
#include "demo/resourcehandler.h"
#include "demo/servicehooks.h"
#include "demo/spectrum.h"

// Spectrum buffer of spectrumSize floats, allocated and zeroed once the device is ready; null
// before that.
float* spectrum = nullptr;

namespace {

// The engine casts objects on the assumption that the vtable pointer comes first.
class A {
public:
    virtual int value() = 0;

protected:
    ~A() = default;
};

class B final : public A {
public:
    int value() override { return 0; }
    int32_t member;
};

// Measures the offset of B's only data member: with the vtable pointer first it equals
// sizeof(void*), 8 on a 64-bit build.
bool vtableAtObjectStart() {
    B* b = new B();
    const std::ptrdiff_t memberOffset = reinterpret_cast<char*>(&b->member) - reinterpret_cast<char*>(b);
    const bool atStart = memberOffset == static_cast<std::ptrdiff_t>(sizeof(void*));
    if (atStart) {
        delete b;
    }
    return atStart;
}

void logCompiledInOptions() {
    ORVEL_LOG("Some compiled-in options follows: ");
    ORVEL_LOG("PROMPT_WARNINGS:\t%d", PROMPT_WARNINGS);
    ORVEL_LOG("PROMPT_ERRORS:\t\t%d", PROMPT_ERRORS);
    ORVEL_LOG("PROMPT_DX_ERRORS:\t%d", PROMPT_DX_ERRORS);
    ORVEL_LOG("BREAK_ON_WARNING:\t%d", BREAK_ON_WARNING);
    ORVEL_LOG("BREAK_ON_ERROR:\t\t%d", BREAK_ON_ERROR);
    ORVEL_LOG("BREAK_ON_DX_ERROR:\t%d", BREAK_ON_DX_ERROR);
    ORVEL_LOG("32-bit index buffers turned on.");
    ORVEL_LOG("This is debug build.");
    ORVEL_LOG("---");
}

void setDefaultOptions(InitOptions& options) {
    options.width = 640;
    options.height = 480;
    options.bpp = 32;
    options.fullscreen = false;
    options.title = "orvel 08";
    // 640 / 480 gives about 1.33; a client that changes only the width or height keeps this ratio
    // for the letterbox.
    options.aspectRatio = static_cast<float>(static_cast<double>(options.width) / options.height);
}

void logInitOptions(const InitOptions& options) {
    ORVEL_LOG("Init options follows:");
    ORVEL_LOG("width:\t\t%d", options.width);
    ORVEL_LOG("height:\t\t%d", options.height);
    ORVEL_LOG("bpp:\t\t%d", options.bpp);
    ORVEL_LOG("fullscreen:\t%d", options.fullscreen ? 1 : 0);
    ORVEL_LOG("title:\t\t\"%s\"", options.title);
    ORVEL_LOG("aspectRatio:\t%.2f", options.aspectRatio);
}

// Everything after the client's clean-up: the effect cache, the resources and the device, the
// window and the log.
void shutDownEngine(D3DWindow* window) {
    // Effects go first, then the resources and device, then the window holding the Direct3D
    // object, and the logger last so that every earlier step can still log.
    destroyEngineEffects();

    ORVEL_LOG("Attempting to clean up resources.");
    ResourceHandler::instance()->destroy();

    ORVEL_LOG("Deleting window instance.");
    delete window;

    ORVEL_LOG("Releasing logger.");
    Logger::release();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ORVEL_LOG("Program start.");
    logCompiledInOptions();

    if (!vtableAtObjectStart()) {
        ORVEL_ERROR("Compiler places the vtable somewhere else than the beginning of the object. Buy a C++ and quit being such a poor lamer.");
        return 0;
    }

    D3DWindow* window = new D3DWindow();
    // The client writes straight into the impl's stored options, and create then assigns them onto
    // themselves.
    InitOptions& options = window->getImpl()->options;
    setDefaultOptions(options);
    orvel_initOptions(&options);

    logInitOptions(options);
    ORVEL_LOG("Attempting to create a window.");
    ORVEL_LOG("Attempting to initialize window.");
    window->create(options);
    // Both the window handle and the device must exist before the music or the client is started.
    if (!window->getImpl()->windowHwnd || !ResourceHandler::instance()->getDevice()) {
        // Nothing to draw on (the failure is reported): neither music nor client, straight to
        // shutdown, and the run ends as failed.
        shutDownEngine(window);
        return 1;
    }

    ORVEL_LOG("Doing some FMOD stuff");
    FMOD::System* system = nullptr;
    FMOD::Sound* sound = nullptr;
    FMOD::Channel* channel = nullptr;
    FMOD_System_Create(&system);
    system->init(1, FMOD_INIT_NORMAL, NULL);
    system->createStream("data/kelvara.mp3", FMOD_SOFTWARE | FMOD_2D, NULL, &sound);
    // The trailing () zeroes every entry.
    spectrum = new float[spectrumSize]();

    ORVEL_LOG("Querying init options from client.");
    ORVEL_LOG("-> orvel_init()");
    orvel_init();
    ORVEL_LOG("<- orvel_init()");

    MainLoop loop;
    loop.window = window;
    loop.device = ResourceHandler::instance()->getDevice();
    loop.clock.timeOffset = 0;
    loop.paused = false;
    loadingScreenActive = false;

    ORVEL_LOG("Playing the music");
    // musicStarted records whether playSound succeeded; the position read next is the demo's zero
    // point and the clock's first time.
    loop.musicStarted = system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel) == FMOD_OK;
    loop.channel = channel;
    unsigned int startPosition = 0;
    channel->getPosition(&startPosition, FMOD_TIMEUNIT_MS);
    loop.clock.startPosition = startPosition;
    loop.clock.lastTime = startPosition;
    loop.frameCount = 0;
    loop.fpsTime = 0;
    ORVEL_LOG("Entering main loop. * * * * * * * * * * * * * * * * *");

    // Each pass runs until close sets quitRequested.
    while (!window->isQuitRequested()) {
        runMainLoopPass(loop);
    }

    ORVEL_LOG("Exited main loop. * * * * * * * * * * * * * * * * *");
    ORVEL_LOG("-> orvel_cleanup()");
    // The client cleans up while the device and the window still exist.
    orvel_cleanup();
    ORVEL_LOG("<- orvel_cleanup()");

    shutDownEngine(window);
    return 0;
}
