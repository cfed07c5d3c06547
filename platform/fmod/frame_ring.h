// A fixed-size FIFO of interleaved stereo float frames.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace layer::music {

class FrameRing {
public:
    static constexpr std::size_t kChannels = 2;

    explicit FrameRing(std::size_t capacityFrames) : samples_(capacityFrames * kChannels), capacity_(capacityFrames) {}

    std::size_t size() const { return size_; }
    std::size_t freeFrames() const { return capacity_ - size_; }
    void clear() { head_ = size_ = 0; }

    // The contiguous free space at the write end; fill it, then commit what was written.
    float* writeRegion(std::size_t* frames) {
        std::size_t tail = (head_ + size_) % capacity_;
        *frames = std::min(freeFrames(), capacity_ - tail);
        return samples_.data() + tail * kChannels;
    }
    void commit(std::size_t frames) { size_ += frames; }

    // Moves up to `frames` frames to `out`; returns how many.
    std::size_t pop(float* out, std::size_t frames) {
        std::size_t taken = 0;
        while (taken < frames && size_ > 0) {
            std::size_t run = std::min({frames - taken, size_, capacity_ - head_});
            std::copy_n(samples_.data() + head_ * kChannels, run * kChannels, out + taken * kChannels);
            head_ = (head_ + run) % capacity_;
            size_ -= run;
            taken += run;
        }
        return taken;
    }

private:
    std::vector<float> samples_;
    std::size_t capacity_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace layer::music
