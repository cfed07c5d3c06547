/*
 * Implements FMOD::System on top of an audio output. init() opens the output with mix() as its
 * callback. createStream() opens and keeps a StreamSound, and playSound() adds a MusicChannel for
 * it. Additions to sounds_ and channels_ here happen under mixLock_, which mix() also takes to
 * pick out the live channels. Failed calls still hand back the inert sound or channel.
 */
#include "system.h"

#include "registry.h"

namespace layer::music {

FmodSystem::FmodSystem() : inertSound_(*this), inertChannel_(mixLock_, nullptr, false) { registerSystem(this); }

FmodSystem::~FmodSystem() {
    // Unregistering first keeps setManualMusicClock from taking this system's mix lock while it is
    // torn down.
    unregisterSystem(this);
    output_.reset();  // no mixing from here on
}

FMOD_RESULT FmodSystem::init(int maxChannels, FMOD_INITFLAGS, void*) {
    if (initialised_) return FMOD_ERR_INITIALIZATION;
    if (maxChannels < 1) return FMOD_ERR_INVALID_PARAM;
    maxChannels_ = maxChannels;
    output_ = AudioOutput::open([this](float* out, std::size_t frames) { mix(out, frames); });
    if (!output_) return FMOD_ERR_OUTPUT_INIT;
    initialised_ = true;
    return FMOD_OK;
}

// Streams never loop: the channel ends with the track, whatever the mode says.
FMOD_RESULT FmodSystem::createStream(const char* nameOrData, FMOD_MODE, FMOD_CREATESOUNDEXINFO*,
                                     FMOD::Sound** sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = &inertSound_;
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    if (!nameOrData) return FMOD_ERR_INVALID_PARAM;
    auto opened = std::make_unique<StreamSound>(*this);
    FMOD_RESULT result = opened->open(nameOrData);
    if (result != FMOD_OK) return result;
    *sound = opened.get();
    std::lock_guard guard(mixLock_);
    sounds_.push_back(std::move(opened));
    return FMOD_OK;
}

FMOD_RESULT FmodSystem::playSound(FMOD_CHANNELINDEX channelId, FMOD::Sound* sound, bool paused,
                                  FMOD::Channel** channel) {
    if (!channel) return FMOD_ERR_INVALID_PARAM;
    *channel = &inertChannel_;
    if (!initialised_) return FMOD_ERR_UNINITIALIZED;
    if (channelId != FMOD_CHANNEL_FREE) return FMOD_ERR_INVALID_PARAM;
    auto* stream = dynamic_cast<StreamSound*>(sound);
    if (!stream || &stream->owner() != this || !stream->stream()) return FMOD_ERR_INVALID_HANDLE;
    MusicChannel* started = nullptr;
    {
        std::lock_guard guard(mixLock_);
        // Stops any channel already playing this sound, then stops live channels, earliest in
        // channels_ first, until fewer than maxChannels_ remain. With maxChannels_ 2 and two live
        // channels of other sounds, the first one is stopped.
        freeChannelFor(stream);
        channels_.push_back(std::make_unique<MusicChannel>(mixLock_, stream, paused));
        started = channels_.back().get();
    }
    *channel = started;
    // Called after the mix lock is dropped: setManualMusicClock takes registryLock before mix
    // locks, and taking them in the opposite order here could deadlock against it.
    noteLatestChannel(this, started);
    return FMOD_OK;
}

void FmodSystem::freeChannelFor(StreamSound* sound) {
    int playing = 0;
    for (auto& channel : channels_) {
        if (channel->sound() == sound) channel->stop(FMOD_ERR_CHANNEL_STOLEN);
        if (channel->alive()) ++playing;
    }
    for (auto& channel : channels_) {
        if (playing < maxChannels_) break;
        if (channel->alive()) {
            channel->stop(FMOD_ERR_CHANNEL_STOLEN);
            --playing;
        }
    }
}

FMOD_RESULT FmodSystem::update() { return FMOD_OK; }

FMOD_RESULT FmodSystem::release() {
    // The system deletes itself; pointers to it, its sounds and its channels must not be used
    // afterwards.
    delete this;
    return FMOD_OK;
}

void FmodSystem::releaseSound(StreamSound& sound) {
    std::lock_guard guard(mixLock_);
    for (auto& channel : channels_) {
        if (channel->sound() == &sound) channel->stop(FMOD_ERR_INVALID_HANDLE);
    }
    sound.close();
}

void FmodSystem::holdChannels(MusicChannel::Clock::time_point now) {
    for (auto& channel : channels_) channel->holdCurrentPosition(now);
}

// Each channel takes the mix lock itself, and not while it decodes.
void FmodSystem::mix(float* out, std::size_t frames) {
    {
        std::lock_guard guard(mixLock_);
        mixing_.clear();
        for (auto& channel : channels_) {
            if (channel->alive()) mixing_.push_back(channel.get());
        }
    }
    // mixing_ is a snapshot, so a channel added during this pass waits for the next call.
    for (MusicChannel* channel : mixing_) channel->mixInto(out, frames);
}

}  // namespace layer::music

FMOD_RESULT FMOD::System_Create(FMOD::System** system) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = new layer::music::FmodSystem();
    return FMOD_OK;
}

FMOD_RESULT FMOD_System_Create(FMOD::System** system) { return FMOD::System_Create(system); }
