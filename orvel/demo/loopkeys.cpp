/*
 * Handles the debug keys in each main-loop pass, reading the key table that the window fills. B
 * toggles mute, F5 reloads the effects, Z logs the demo time, F1 opens the tweak window and A
 * dumps the spectrum. Space and the arrow keys act only on the press edge, compared against the
 * states the loop kept from the previous pass.
 */
#include "core/logger.h"
#include "demo/d3dwindow.h"
#include "demo/mainloop.h"
#include "demo/servicehooks.h"
#include "demo/spectrum.h"

namespace {

enum EdgeKey { edgeSpace, edgeLeft, edgeRight, edgeUp, edgeDown, edgeKeyCount };

void dumpSpectrum() {
    for (int line = 0; line < spectrumSize / 4; line++) {
        const char* label = "     ";
        if (line == 0) {
            label = "-----";
        } else if (line == 8) {
            label = "  16:";
        }
        const float* values = spectrum + 4 * line;
        ORVEL_LOG("%s %f   %f   %f   %f", label, values[0], values[1], values[2], values[3]);
    }
}

}  // namespace

void handleLoopKeys(MainLoop& loop, uint32_t pos) {
    uint8_t* keys = loop.window->getImpl()->keys;
    MusicClock& clock = loop.clock;
    FMOD::Channel* channel = loop.channel;

    const bool wasPaused = loop.paused;
    uint8_t now[edgeKeyCount];
    now[edgeRight] = keys[VK_RIGHT];
    now[edgeLeft] = keys[VK_LEFT];
    now[edgeUp] = keys[VK_UP];
    now[edgeDown] = keys[VK_DOWN];
    now[edgeSpace] = keys[VK_SPACE];
    auto pressed = [&](EdgeKey key) { return now[key] && !loop.previousEdgeKeys[key]; };

    // Clearing an entry makes its action run once until the key state is written again.
    if (keys['B']) {
        keys['B'] = 0;
        bool mute = false;
        channel->getMute(&mute);
        channel->setMute(!mute);
    }
    if (keys[VK_F5]) {
        keys[VK_F5] = 0;
        reloadEngineEffects();
    }
    if (keys['Z']) {
        // Demo time is the music position plus timeOffset minus the position where the stream
        // started.
        ORVEL_LOG("%.1fs", secondsFromMs(pos + clock.timeOffset - clock.startPosition));
    }
    if (keys[VK_F1] && !isTweakWindowOpen()) {
        keys[VK_F1] = 0;
        openTweakWindow();
    }

    bool seeked = false;
    if (pressed(edgeSpace)) {
        loop.paused = !loop.paused;
    }
    // Left and down step back 2.5 s and 10 s, right and up step forward by the same amounts, all
    // in milliseconds.
    if (pressed(edgeLeft)) {
        pos -= 2500;
        seeked = true;
    }
    if (pressed(edgeDown)) {
        pos -= 10000;
        seeked = true;
    }
    if (pressed(edgeRight)) {
        pos += 2500;
        seeked = true;
    }
    if (pressed(edgeUp)) {
        pos += 10000;
        seeked = true;
    }
    if (seeked) {
        const uint32_t demoPosition = pos + clock.timeOffset - clock.startPosition;
        channel->setPosition(demoPosition, FMOD_TIMEUNIT_MS);
        ORVEL_LOG("%.1fs", secondsFromMs(demoPosition));
        // lastTime moves to the new music time plus the offset.
        clock.lastTime = pos + clock.timeOffset;
    }

    // Pausing records pos; resuming subtracts the paused span from timeOffset. Example: paused at
    // 5000 and resumed at 8000 lowers timeOffset by 3000.
    if (loop.paused && !wasPaused) {
        clock.pausePosition = pos;
        channel->setPaused(true);
    }
    if (!loop.paused && wasPaused) {
        channel->setPaused(false);
        clock.timeOffset -= pos - clock.pausePosition;
    }

    // Stored only after every check, so a held key counts as one press.
    for (int key = 0; key < edgeKeyCount; key++) {
        loop.previousEdgeKeys[key] = now[key];
    }

    if (keys['A']) {
        dumpSpectrum();
    }
}
