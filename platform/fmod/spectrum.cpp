/*
 * Computes a windowed real-FFT magnitude spectrum with kiss_fft. prepare() builds the FFT plan and
 * the window table for 2 * bins samples and caches both. analyse() multiplies the samples by the
 * window, transforms them and scales each bin by the window's sum. A repeat call with the same bin
 * count and window reuses everything; a change of window alone rebuilds only the table.
 */
#include "spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace layer::music {

struct SpectrumAnalyser::Plan {
    // A real transform of `size` samples yields size / 2 + 1 complex bins; analyse() reads only
    // the first size / 2.
    explicit Plan(int size) : config(kiss_fftr_alloc(size, 0, nullptr, nullptr)), output(size / 2 + 1) {}
    ~Plan() { kiss_fftr_free(config); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    kiss_fftr_cfg config;
    std::vector<kiss_fft_cpx> output;
};

namespace {

// Cosine-sum windows: w(n) = a0 - a1 cos(x) + a2 cos(2x) - a3 cos(3x), x = 2 pi n / (size - 1).
float cosineSum(float a0, float a1, float a2, float a3, int n, int size) {
    double x = 2.0 * std::numbers::pi * n / (size - 1);
    return static_cast<float>(a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x));
}

float windowValue(FMOD_DSP_FFT_WINDOW window, int n, int size) {
    switch (window) {
    case FMOD_DSP_FFT_WINDOW_TRIANGLE:
        return 1.0f - std::fabs(2.0f * n / (size - 1) - 1.0f);
    case FMOD_DSP_FFT_WINDOW_HAMMING:
        return cosineSum(0.54f, 0.46f, 0.0f, 0.0f, n, size);
    case FMOD_DSP_FFT_WINDOW_HANNING:
        return cosineSum(0.5f, 0.5f, 0.0f, 0.0f, n, size);
    case FMOD_DSP_FFT_WINDOW_BLACKMAN:
        return cosineSum(0.42f, 0.5f, 0.08f, 0.0f, n, size);
    case FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS:
        return cosineSum(0.35875f, 0.48829f, 0.14128f, 0.01168f, n, size);
    case FMOD_DSP_FFT_WINDOW_RECT:
        break;
    }
    return 1.0f;
}

}  // namespace

SpectrumAnalyser::SpectrumAnalyser() = default;
SpectrumAnalyser::~SpectrumAnalyser() = default;

bool SpectrumAnalyser::validBinCount(int bins) {
    // x & (x - 1) clears the lowest set bit, so it is zero only for a power of two; 64 to 8192
    // bins means transforms of 128 to 16384 samples.
    return bins >= 64 && bins <= 8192 && (bins & (bins - 1)) == 0;
}

bool SpectrumAnalyser::validWindow(FMOD_DSP_FFT_WINDOW window) {
    return window >= FMOD_DSP_FFT_WINDOW_RECT && window <= FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS;
}

void SpectrumAnalyser::prepare(int bins, FMOD_DSP_FFT_WINDOW window) {
    if (plan_ && bins == bins_ && window == windowType_) return;
    int size = 2 * bins;
    if (!plan_ || bins != bins_) plan_ = std::make_unique<Plan>(size);
    bins_ = bins;
    windowType_ = window;
    window_.resize(size);
    input_.resize(size);
    windowSum_ = 0.0f;
    for (int n = 0; n < size; ++n) {
        window_[n] = windowValue(window, n, size);
        windowSum_ += window_[n];
    }
}

void SpectrumAnalyser::analyse(const float* samples, int bins, FMOD_DSP_FFT_WINDOW window, float* magnitudes) {
    prepare(bins, window);
    for (int n = 0; n < 2 * bins; ++n) input_[n] = samples[n] * window_[n];
    kiss_fftr(plan_->config, input_.data(), plan_->output.data());
    // A sine of amplitude A centred on bin k gives |X_k| = A * sum(w) / 2.
    float scale = 2.0f / windowSum_;
    for (int k = 0; k < bins; ++k) {
        const kiss_fft_cpx& x = plan_->output[k];
        magnitudes[k] = std::clamp(std::hypot(x.r, x.i) * scale, 0.0f, 1.0f);
    }
}

}  // namespace layer::music
