/*
 * Opens a track into a shared Mp3Stream and answers length queries from it. release() hands the
 * sound back to its owning system, which stops the sound's channels and closes the stream.
 */
#include "sound.h"

#include "system.h"

#include <layer/file_reading.h>
#include <layer/report.h>

#include <string>

namespace layer::music {

FMOD_RESULT StreamSound::open(const char* path) {
    const std::string name = layer::localPath(path);
    auto stream = std::make_shared<Mp3Stream>();
    FMOD_RESULT result = stream->open(name);
    if (result == FMOD_OK) stream_ = std::move(stream);
    // A file that does not open is reported as it is opened.
    if (result == FMOD_ERR_FORMAT) layer::report("music \"%s\": no MP3 audio in it; not played", name.c_str());
    return result;
}

FMOD_RESULT StreamSound::getLength(unsigned int* length, FMOD_TIMEUNIT unit) {
    if (!stream_) return FMOD_ERR_INVALID_HANDLE;
    if (!length || unit != FMOD_TIMEUNIT_MS) return FMOD_ERR_INVALID_PARAM;
    *length = static_cast<unsigned int>(stream_->lengthFrames() * 1000 / kSampleRate);
    return FMOD_OK;
}

FMOD_RESULT StreamSound::release() {
    if (!stream_) return FMOD_ERR_INVALID_HANDLE;
    owner_.releaseSound(*this);
    return FMOD_OK;
}

}  // namespace layer::music
