#include "mp3_stream.h"

#include "file_window.h"
#include "frame_index.h"

#include <layer/file_reading.h>
#include <mpg123.h>

#include <mutex>
#include <utility>

namespace layer::music {
namespace {

// About 186 ms of music: larger than any output block, small beside a track.
constexpr std::size_t kRingFrames = 8192;
constexpr std::size_t kBytesPerFrame = sizeof(float) * kOutputChannels;
// Every MPEG frame starts with a 4-byte header, so no file holds more frames than a quarter of its bytes.
constexpr std::uint64_t kMinMpegFrameBytes = 4;
// Streamed, never held whole: any size will do.
const layer::FileKind kMusicFile{"music", UINT64_MAX, true};
// The search for frames reads this much at a time (and skips holes unread).
constexpr std::size_t kSearchWindowBytes = 1 << 20;
// The frames are whole: any resync the decoder needs is short.
constexpr long kResyncLimitBytes = 4096;

bool libraryReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = mpg123_init() == MPG123_OK; });
    return ready;
}

}  // namespace

Mp3Stream::Mp3Stream() : ring_(kRingFrames) {}

Mp3Stream::~Mp3Stream() {
    closeDecoder();
    if (file_) std::fclose(file_);
}

void Mp3Stream::closeDecoder() {
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
}

FMOD_RESULT Mp3Stream::open(const std::string& path) {
    std::uint64_t fileBytes = 0;
    file_ = layer::openForReading(path.c_str(), kMusicFile, &fileBytes);
    if (!file_) return FMOD_ERR_FILE_NOTFOUND;
    if (!libraryReady()) return FMOD_ERR_FORMAT;
    FrameIndex index;
    {
        FileWindow window(fileno(file_), fileBytes, kSearchWindowBytes);
        index = indexFrames(window);
    }
    if (index.frames == 0) return FMOD_ERR_FORMAT;
    frames_ = std::make_unique<FrameStream>(fileno(file_), fileBytes, std::move(index));

    // A damaged Xing/LAME info frame can claim billions of frames, and the resampled length and
    // every seek walk each claimed frame: such a file is read again as plain frames.
    bool frameCountFits = false;
    FMOD_RESULT result = openDecoder(0, &frameCountFits);
    if (result == FMOD_OK && !frameCountFits) {
        closeDecoder();
        result = openDecoder(MPG123_IGNORE_INFOFRAME, &frameCountFits);
    }
    if (result != FMOD_OK) return result;
    if (!frameCountFits) return FMOD_ERR_FORMAT;
    const off_t length = mpg123_length(handle_);
    if (length <= 0) return FMOD_ERR_FORMAT;
    length_ = static_cast<std::uint64_t>(length);
    return FMOD_OK;
}

FMOD_RESULT Mp3Stream::openDecoder(long extraFlags, bool* frameCountFits) {
    handle_ = mpg123_new(nullptr, nullptr);
    if (!handle_) return FMOD_ERR_FORMAT;

    // Whatever the file holds, the decoder delivers 44100 Hz stereo floats (resampling if it must).
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO | MPG123_GAPLESS | extraFlags, 0.0);
    mpg123_param(handle_, MPG123_RESYNC_LIMIT, kResyncLimitBytes, 0.0);
    mpg123_format_none(handle_);
    if (mpg123_format(handle_, kSampleRate, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK) return FMOD_ERR_FORMAT;
    frames_->seek(0, SEEK_SET);
    if (mpg123_replace_reader_handle(handle_, &FrameStream::readCallback, &FrameStream::seekCallback, nullptr) !=
            MPG123_OK ||
        mpg123_open_handle(handle_, frames_.get()) != MPG123_OK)
        return FMOD_ERR_FORMAT;

    // The scan reads every frame header once (nothing is decoded or kept): exact length and seek index.
    if (mpg123_scan(handle_) != MPG123_OK) return FMOD_ERR_FORMAT;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return FMOD_ERR_FORMAT;
    if (rate != kSampleRate || channels != kOutputChannels || encoding != MPG123_ENC_FLOAT_32) return FMOD_ERR_FORMAT;
    const off_t frames = mpg123_framelength(handle_);
    *frameCountFits = frames >= 0 && static_cast<std::uint64_t>(frames) <= frames_->size() / kMinMpegFrameBytes;
    return FMOD_OK;
}

bool Mp3Stream::seek(std::uint64_t frame) {
    std::lock_guard guard(lock_);
    ring_.clear();
    atEnd_ = false;
    return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

std::size_t Mp3Stream::read(float* out, std::size_t frames) {
    std::lock_guard guard(lock_);
    std::size_t done = 0;
    while (done < frames) {
        if (ring_.size() == 0 && !decodeAhead()) break;
        done += ring_.pop(out + done * kOutputChannels, frames - done);
    }
    return done;
}

// Fills the ring's free space; false once nothing more can be decoded.
bool Mp3Stream::decodeAhead() {
    bool decodedAny = false;
    while (!atEnd_ && ring_.freeFrames() > 0) {
        std::size_t space = 0;
        float* region = ring_.writeRegion(&space);
        std::size_t bytes = 0;
        int status = mpg123_read(handle_, reinterpret_cast<unsigned char*>(region), space * kBytesPerFrame, &bytes);
        ring_.commit(bytes / kBytesPerFrame);
        decodedAny = decodedAny || bytes >= kBytesPerFrame;
        if (status == MPG123_DONE || (status != MPG123_OK && status != MPG123_NEW_FORMAT)) atEnd_ = true;
        else if (bytes == 0 && status == MPG123_OK) atEnd_ = true;  // no progress: treat as the end
    }
    return decodedAny;
}

}  // namespace layer::music
