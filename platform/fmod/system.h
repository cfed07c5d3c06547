// The FMOD system: the output, the sounds and the channels it hands out, and the mixer that
// feeds the output from the playing channels. It owns every object it hands out, inert ones
// included, until it is released; nothing needs System::update.
#pragma once

#include "audio_output.h"
#include "channel.h"
#include "sound.h"

#include <fmod.hpp>

#include <memory>
#include <mutex>
#include <vector>

namespace layer::music {

class FmodSystem final : public FMOD::System {
public:
    FmodSystem();
    ~FmodSystem() override;

    FMOD_RESULT init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData) override;
    FMOD_RESULT createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exInfo,
                             FMOD::Sound** sound) override;
    FMOD_RESULT playSound(FMOD_CHANNELINDEX channelId, FMOD::Sound* sound, bool paused,
                          FMOD::Channel** channel) override;
    FMOD_RESULT update() override;
    FMOD_RESULT release() override;

    // Stops the channels that play `sound` and closes its file.
    void releaseSound(StreamSound& sound);

    // The manual clock switches with every system's mix lock held.
    std::mutex& mixLock() { return mixLock_; }
    void holdChannels(MusicChannel::Clock::time_point now);

private:
    void mix(float* out, std::size_t frames);
    // Makes room for one more playing channel: a stream plays on one channel at a time, and
    // when all channels are busy the oldest one is taken.
    void freeChannelFor(StreamSound* sound);

    std::mutex mixLock_;
    std::unique_ptr<AudioOutput> output_;
    bool initialised_ = false;
    int maxChannels_ = 0;
    std::vector<std::unique_ptr<StreamSound>> sounds_;
    std::vector<std::unique_ptr<MusicChannel>> channels_;  // in order of playSound
    std::vector<MusicChannel*> mixing_;                    // the mixer's: the channels it mixes now
    StreamSound inertSound_;
    MusicChannel inertChannel_;
};

}  // namespace layer::music
