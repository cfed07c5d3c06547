// Magnitude spectrum of a block of samples: a windowed real FFT, scaled so that a
// full-scale sine centred on a bin reads 1.0 there.
#pragma once

#include <fmod.hpp>

#include <memory>
#include <vector>

namespace layer::music {

class SpectrumAnalyser {
public:
    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // A power of two from 64 to 8192.
    static bool validBinCount(int bins);
    static bool validWindow(FMOD_DSP_FFT_WINDOW window);

    // `samples` holds 2 * bins samples, oldest first; writes `bins` magnitudes in [0, 1],
    // bin k covering k * (rate / 2) / bins Hz.
    void analyse(const float* samples, int bins, FMOD_DSP_FFT_WINDOW window, float* magnitudes);

private:
    void prepare(int bins, FMOD_DSP_FFT_WINDOW window);

    struct Plan;
    std::unique_ptr<Plan> plan_;
    int bins_ = 0;
    FMOD_DSP_FFT_WINDOW windowType_ = FMOD_DSP_FFT_WINDOW_RECT;
    std::vector<float> window_;
    float windowSum_ = 0.0f;
    std::vector<float> input_;
};

}  // namespace layer::music
