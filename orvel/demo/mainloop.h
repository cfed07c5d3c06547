// The main loop on the music clock: one pass draws a frame (unless paused, when it waits for a
// message instead), pumps the window's messages and serves the development keys.
#pragma once

#include <d3d9.h>
#include <fmod.hpp>

#include <cstdint>

class D3DWindow;

// Milliseconds, unsigned 32-bit; all arithmetic wraps modulo 2^32.
struct MusicClock {
    uint32_t startPosition = 0;
    uint32_t lastTime = 0;
    uint32_t timeOffset = 0;
    uint32_t pausePosition = 0;
};

struct MainLoop {
    D3DWindow* window = nullptr;
    IDirect3DDevice9* device = nullptr;
    FMOD::Channel* channel = nullptr;
    // The track started playing: once its channel is gone (FMOD_ERR_INVALID_HANDLE), it has played out.
    bool musicStarted = false;
    MusicClock clock;
    bool paused = false;
    // Frames drawn and the sum of their deltas (ms) since the last frame-rate line.
    uint64_t frameCount = 0;
    uint32_t fpsTime = 0;
    // Space, Left, Right, Up, Down as seen on the previous pass.
    uint8_t previousEdgeKeys[5] = {};
};

// Demo time after which the window is closed, in milliseconds.
constexpr uint32_t demoLength = 48000;

// How long a pass that draws no frame waits for a message at most: one frame at 60 Hz.
constexpr DWORD idlePassWaitMs = 16;

// Milliseconds as seconds, rounded to float as the loop's single-precision arithmetic rounds them.
inline float secondsFromMs(uint32_t ms) { return static_cast<float>(ms / 1000.0); }

void runMainLoopPass(MainLoop& loop);
// Step of a pass: the key table read after the messages; pos is this pass's channel position.
void handleLoopKeys(MainLoop& loop, uint32_t pos);
