// Bytes as a music file, through the stream decoder the channels play from: open (the length
// scan), reading the whole track in blocks, then seeks into it. No audio device is involved; the
// file is an in-memory one reached by its /proc path, as a track is reached by its name.
#include "mp3_stream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlockFrames = 4096;

// The one in-memory file, rewritten for every input.
const std::string& trackPath(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("fuzz-track", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) std::abort();
        done += static_cast<size_t>(wrote);
    }
    return path;
}

std::size_t readToEnd(layer::music::Mp3Stream& stream, std::vector<float>& block) {
    std::size_t frames = 0;
    while (std::size_t got = stream.read(block.data(), kBlockFrames)) {
        if (got > kBlockFrames) std::abort();
        frames += got;
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    layer::music::Mp3Stream stream;
    if (stream.open(trackPath(data, size)) != FMOD_OK) return 0;
    const std::uint64_t length = stream.lengthFrames();
    if (length == 0) std::abort();  // an opened track has a length

    std::vector<float> block(kBlockFrames * layer::music::kOutputChannels);
    readToEnd(stream, block);
    for (std::uint64_t frame : {length / 2, length - 1, std::uint64_t{0}}) {
        if (stream.seek(frame)) stream.read(block.data(), kBlockFrames);
    }
    if (stream.seek(length / 3)) readToEnd(stream, block);
    return 0;
}
