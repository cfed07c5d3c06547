/*
 * Keeps a circular, interleaved stereo history. push() overwrites the oldest frames in turn.
 * copyChannel() reads one channel of a span that ends a given distance before the write point. The
 * buffer starts as zeros.
 */
#include "sample_history.h"

#include "mp3_stream.h"

#include <algorithm>

namespace layer::music {

SampleHistory::SampleHistory() : samples_(kCapacityFrames * kOutputChannels, 0.0f) {}

void SampleHistory::push(const float* interleaved, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        std::copy_n(interleaved + i * kOutputChannels, kOutputChannels, samples_.data() + next_ * kOutputChannels);
        next_ = (next_ + 1) % kCapacityFrames;
    }
}

void SampleHistory::copyChannel(int channel, std::size_t count, std::size_t skipNewest, float* out) const {
    skipNewest = std::min(skipNewest, kCapacityFrames);
    std::size_t available = kCapacityFrames - skipNewest;
    std::size_t zeros = count > available ? count - available : 0;
    std::fill_n(out, zeros, 0.0f);
    // Start frame: with next_ 10, skipNewest 0 and count 4, this is (10 + 32768 - 4) % 32768 = 6,
    // so frames 6 to 9 are copied.
    std::size_t frame = (next_ + kCapacityFrames - skipNewest - (count - zeros)) % kCapacityFrames;
    for (std::size_t i = zeros; i < count; ++i) {
        out[i] = samples_[frame * kOutputChannels + channel];
        frame = (frame + 1) % kCapacityFrames;
    }
}

}  // namespace layer::music
