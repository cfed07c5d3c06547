// The most recent frames a channel has handed to the output, kept for the spectrum.
#pragma once

#include <cstddef>
#include <vector>

namespace layer::music {

class SampleHistory {
public:
    // Room for the largest analysis window plus the block that is playing right now.
    static constexpr std::size_t kCapacityFrames = 32768;

    SampleHistory();

    void push(const float* interleaved, std::size_t frames);

    // Writes `count` samples of one channel, oldest first, ending `skipNewest` frames before the
    // newest frame; frames older than the history hold are zeros.
    void copyChannel(int channel, std::size_t count, std::size_t skipNewest, float* out) const;

private:
    std::vector<float> samples_;  // interleaved stereo, circular
    std::size_t next_ = 0;        // frame index written next
};

}  // namespace layer::music
