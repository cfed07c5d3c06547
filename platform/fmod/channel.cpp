/*
 * Implements the FMOD channel calls for one streamed track, with a clock that follows what the
 * audio output has been handed. Each public call takes the shared mix lock. Once the channel is
 * not alive, each call returns the stored dead result; otherwise it reads or moves the position.
 * Every move goes through holdAt, which pins the clock to a frame, flags the decoder to reseek and
 * bumps a move counter. mixInto decodes outside the lock and drops its block if that counter
 * changed meanwhile. The mixed frames feed a history that getSpectrum analyses, except under the
 * manual clock, which decodes samples at the position instead.
 */
#include "channel.h"

#include "mp3_stream.h"
#include "registry.h"
#include "sound.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace layer::music {
namespace {

// Rounds up, so that the position read back in milliseconds is the one that was set.
std::uint64_t framesFromMs(unsigned int ms) { return (std::uint64_t{ms} * kSampleRate + 999) / 1000; }

// Truncates. If kSampleRate is 44100, framesFromMs(1) is (44100+999)/1000 = 45, and 45 frames read
// back as 1 ms; 44 frames would have read back as 0.
unsigned int msFromFrames(std::uint64_t frames) { return static_cast<unsigned int>(frames * 1000 / kSampleRate); }

}  // namespace

MusicChannel::MusicChannel(std::mutex& mixLock, StreamSound* sound, bool paused)
    : lock_(mixLock), sound_(sound), paused_(paused), blockStart_(Clock::now()) {}

// A pause and the manual clock each freeze the wall-clock part of the position and stop mixing.
bool MusicChannel::running() const { return !paused_ && !manualClockOn(); }

std::uint64_t MusicChannel::positionFrames(Clock::time_point now) const {
    // Between blocks the position grows with wall time but is clamped to the block's size, so a
    // late next block freezes the clock rather than running ahead of unplayed frames. For example,
    // 20 ms at 44100 Hz is 882 frames, capped at a 512-frame block. A now before blockStart_
    // counts as zero.
    if (!running() || blockFrames_ == 0) return played_;
    auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - blockStart_).count();
    auto frames = static_cast<std::uint64_t>(std::max<std::int64_t>(elapsed, 0)) * kSampleRate / 1'000'000'000;
    return played_ + std::min(frames, blockFrames_);
}

void MusicChannel::holdAt(std::uint64_t frame, Clock::time_point now) {
    // With no block, positionFrames returns exactly this frame until the mixer hands over the next
    // block. reseek_ moves the decoder there, and the bumped moves_ invalidates any block being
    // decoded.
    played_ = cursor_ = frame;
    blockFrames_ = 0;
    blockStart_ = now;
    reseek_ = true;
    ++moves_;
}

void MusicChannel::holdCurrentPosition(Clock::time_point now) {
    if (alive()) holdAt(positionFrames(now), now);
}

void MusicChannel::stop(FMOD_RESULT reason) {
    // Only the sound pointer is cleared; alive() then turns false, so each call returns reason
    // from here on.
    sound_ = nullptr;
    deadResult_ = reason;
}

FMOD_RESULT MusicChannel::getPosition(unsigned int* position, FMOD_TIMEUNIT unit) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    if (!position || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    *position = msFromFrames(positionFrames(Clock::now()));
    return FMOD_OK;
}

// Positions at or past the end (including wrapped "negative" ones) are refused and change nothing.
FMOD_RESULT MusicChannel::setPosition(unsigned int position, FMOD_TIMEUNIT unit) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    if (unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    if (position >= msFromFrames(sound_->stream()->lengthFrames())) return FMOD_ERR_INVALID_PARAM;
    holdAt(framesFromMs(position), Clock::now());
    return FMOD_OK;
}

FMOD_RESULT MusicChannel::setPaused(bool paused) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    // Pausing pins the position it has reached. Resuming needs no hold, because blockFrames_ stays
    // 0 until the next mixed block, so the position does not jump.
    if (paused && !paused_) holdAt(positionFrames(Clock::now()), Clock::now());
    paused_ = paused;
    return FMOD_OK;
}

FMOD_RESULT MusicChannel::getPaused(bool* paused) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    if (!paused) return FMOD_ERR_INVALID_PARAM;
    *paused = paused_;
    return FMOD_OK;
}

FMOD_RESULT MusicChannel::getMute(bool* mute) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    if (!mute) return FMOD_ERR_INVALID_PARAM;
    *mute = muted_;
    return FMOD_OK;
}

FMOD_RESULT MusicChannel::setMute(bool mute) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    muted_ = mute;
    return FMOD_OK;
}

FMOD_RESULT MusicChannel::isPlaying(bool* playing) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    if (!playing) return FMOD_ERR_INVALID_PARAM;
    *playing = true;
    return FMOD_OK;
}

// The spectrum is that of the music itself, taken before the mute.
FMOD_RESULT MusicChannel::getSpectrum(float* spectrumArray, int numValues, int channelOffset,
                                      FMOD_DSP_FFT_WINDOW windowType) {
    std::lock_guard guard(lock_);
    if (!alive()) return deadResult_;
    if (!spectrumArray || !SpectrumAnalyser::validBinCount(numValues) || channelOffset < 0 ||
        channelOffset >= kOutputChannels || !SpectrumAnalyser::validWindow(windowType))
        return FMOD_ERR_INVALID_PARAM;
    // Twice numValues samples of the one channel go to the analyser for numValues bins.
    analysisInput_.resize(2 * static_cast<std::size_t>(numValues));
    copyRecentSamples(channelOffset, analysisInput_.size(), analysisInput_.data());
    analyser_.analyse(analysisInput_.data(), numValues, windowType, spectrumArray);
    return FMOD_OK;
}

// The `count` samples of one channel that end at the current position. With the manual clock
// they are decoded from the track there, so that they depend on the position alone.
void MusicChannel::copyRecentSamples(int channel, std::size_t count, float* out) {
    std::uint64_t position = positionFrames(Clock::now());
    if (!manualClockOn()) {
        // cursor_ - position is the number of frames handed to the output but not yet played.
        history_.copyChannel(channel, count, cursor_ - position, out);
        return;
    }
    // Near the start fewer than count frames exist. Position 300 with count 1024 decodes frames 0
    // to 299 and zero-fills the first 724 outputs; a short read leaves zeros at the end.
    std::uint64_t start = position > count ? position - count : 0;
    std::size_t wanted = position - start;
    analysisBlock_.resize(wanted * kOutputChannels);
    Mp3Stream& stream = *sound_->stream();
    std::size_t got = stream.seek(start) ? stream.read(analysisBlock_.data(), wanted) : 0;
    std::size_t lead = count - wanted;
    std::fill_n(out, count, 0.0f);
    for (std::size_t i = 0; i < got; ++i) out[lead + i] = analysisBlock_[i * kOutputChannels + channel];
    // The shared decoder was moved away from cursor_, so the next mixed block must seek back.
    reseek_ = true;
}

void MusicChannel::mixInto(float* out, std::size_t frames, Clock::duration playedFor) {
    // These are copied under the lock so the decode can run unlocked. The shared_ptr keeps the
    // stream alive if the sound is released meanwhile.
    std::shared_ptr<Mp3Stream> stream;
    bool seek = false;
    std::uint64_t from = 0, moves = 0;
    {
        std::lock_guard guard(lock_);
        if (!alive() || !running()) return;
        stream = sound_->sharedStream();
        seek = std::exchange(reseek_, false);
        from = cursor_;
        moves = moves_;
    }
    decoded_.resize(frames * kOutputChannels);
    if (seek) stream->seek(from);
    std::size_t got = stream->read(decoded_.data(), frames);

    std::lock_guard guard(lock_);
    // A changed moves_ means a holdAt came after the snapshot, so this block belongs to an old
    // position; that holdAt also set reseek_ for the next call.
    if (!alive() || !running() || moves != moves_) return;
    if (got == 0) {  // the last block has played out
        stop(FMOD_ERR_INVALID_HANDLE);
        return;
    }
    history_.push(decoded_.data(), got);
    if (!muted_) {
        for (std::size_t i = 0; i < got * kOutputChannels; ++i) out[i] += decoded_[i];
    }
    // The position now counts from the start of this block. blockStart_ is set back by playedFor
    // when part of the block has already played.
    played_ = cursor_;
    cursor_ += got;
    blockFrames_ = got;
    blockStart_ = Clock::now() - playedFor;
}

}  // namespace layer::music
