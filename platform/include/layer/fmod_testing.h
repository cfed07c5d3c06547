// Test services of the music layer: a music clock driven by hand.
#pragma once

#include <fmod.hpp>

namespace layer {

// While on, channels play silence and do not advance by themselves: a channel's position changes
// only through setManualPosition or Channel::setPosition, pausing has no effect on it, and
// Channel::getSpectrum analyses the decoded track just before that position, so a spectrum
// depends on the position alone. Switching the clock on or off keeps every channel where it is.
void setManualMusicClock(bool on);
bool manualMusicClock();

// Moves a channel to `ms` exactly as Channel::setPosition(ms, FMOD_TIMEUNIT_MS) does, with the
// same checks and result.
FMOD_RESULT setManualPosition(FMOD::Channel* channel, unsigned int ms);

// The channel that the latest successful System::playSound handed out (null if none, or once
// its system is released), for tests that do not hold the channel themselves.
FMOD::Channel* latestChannel();

}  // namespace layer
