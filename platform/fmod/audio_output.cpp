#include "audio_output.h"

#include "mp3_stream.h"

#include <SDL.h>
#include <layer/report.h>
#include <services/headless.h>

#include <cstring>
#include <thread>

namespace layer::music {
namespace {

constexpr int kDeviceBlockFrames = 1024;
// About 5.8 ms: the dummy driver's loop (5 ms of sleep plus its own work) stays ahead of real
// time even on a busy machine, so holding blocks back to their due time keeps it exact.
constexpr int kDummyBlockFrames = 256;

bool initAudio() { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

// The headless driver whatever the user chose, for this start only.
bool initHeadlessAudio() {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kHeadlessAudioDriver, SDL_HINT_OVERRIDE);
    const bool started = initAudio();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return started;
}

bool usingDummyDriver() {
    const char* current = SDL_GetCurrentAudioDriver();
    return current && std::strcmp(current, "dummy") == 0;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(MixFunction mix) {
    std::unique_ptr<AudioOutput> output(new AudioOutput(std::move(mix)));
    preferHeadlessAudio();
    if (initAudio()) {
        if (output->start()) return output;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    layer::report("audio: no output device (%s); playing on the dummy driver", SDL_GetError());
    if (!initHeadlessAudio()) return nullptr;
    if (usingDummyDriver() && output->start()) return output;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

bool AudioOutput::start() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    paceToWallClock_ = usingDummyDriver();
    wanted.samples = paceToWallClock_ ? kDummyBlockFrames : kDeviceBlockFrames;
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts if it must
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running fill to finish
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::fill(void* self, unsigned char* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    if (output->paceToWallClock_) output->waitUntilDue();
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kOutputChannels);
    output->mix_(reinterpret_cast<float*>(stream), frames);
    output->framesHanded_ += frames;
}

// Block n is due when the blocks before it have played, counted from the first block. A late
// block is not held, so after a stall the driver's own pace catches up.
void AudioOutput::waitUntilDue() {
    auto now = std::chrono::steady_clock::now();
    if (framesHanded_ == 0) {
        firstBlock_ = now;
        return;
    }
    auto due = firstBlock_ + std::chrono::nanoseconds(framesHanded_ * 1'000'000'000 / kSampleRate);
    if (due > now) std::this_thread::sleep_until(due);
}

}  // namespace layer::music
