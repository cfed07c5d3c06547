/*
 * Reads the model file through a FILE opened beforehand and every other file through
 * layer::openForReading, for Assimp. Open hands out DescriptorStream objects that read with pread
 * at their own offset, and Close deletes them, which closes only the files a stream opened itself.
 * Exists answers for the model path by name alone and for any other path by a stat that finds a
 * regular file.
 */
#include "checked_file_system.h"

#include <assimp/IOStream.hpp>
#include <layer/file_reading.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace {

// Reads a regular file's descriptor at a position of its own, so that two streams of one file
// (Assimp opens the model more than once) do not move each other.
class DescriptorStream : public Assimp::IOStream {
public:
    // `owned` is closed with the stream; `shared` outlives it.
    DescriptorStream(FILE* shared, FILE* owned, std::uint64_t size)
        : fd_(fileno(shared != nullptr ? shared : owned)), owned_(owned), size_(size) {}
    // Only a file that Open opened for another name is closed; the model's FILE stays open for its
    // caller.
    ~DescriptorStream() override {
        if (owned_ != nullptr) std::fclose(owned_);
    }

    size_t Read(void* buffer, size_t size, size_t count) override {
        if (size == 0 || count == 0) return 0;
        // Clamps the request to the whole items left. With size_ 10, position_ 4, size 4 and count
        // 5, (10-4)/4 gives 1 item, so 4 bytes are wanted. position_ never exceeds size_, so the
        // subtraction cannot wrap.
        const std::uint64_t wanted = std::min<std::uint64_t>(std::uint64_t(count), (size_ - position_) / size) * size;
        std::uint64_t got = 0;
        while (got < wanted) {
            // pread leaves the descriptor's shared offset alone, so streams on one descriptor do
            // not move each other.
            const ssize_t read = pread(fd_, static_cast<char*>(buffer) + got, size_t(wanted - got), off_t(position_ + got));
            if (read < 0 && errno == EINTR) continue;
            // End of file or an error stops the loop with what was read. Bytes of a partial last
            // item still advance position_ but are not counted in the result.
            if (read <= 0) break;
            got += std::uint64_t(read);
        }
        position_ += got;
        return size_t(got / size);
    }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override {
        const std::uint64_t base = origin == aiOrigin_CUR ? position_ : origin == aiOrigin_END ? size_ : 0;
        if (origin != aiOrigin_SET && origin != aiOrigin_CUR && origin != aiOrigin_END) return aiReturn_FAILURE;
        // The test is written as a subtraction so that base + offset cannot overflow. Offset may
        // reach size_ exactly, which is end of file. A negative offset arrives as a huge size_t
        // and fails.
        if (offset > size_ - base) return aiReturn_FAILURE;
        position_ = base + offset;
        return aiReturn_SUCCESS;
    }
    size_t Tell() const override { return size_t(position_); }
    size_t FileSize() const override { return size_t(size_); }
    void Flush() override {}

private:
    int fd_;
    FILE* owned_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

// Passed to layer::openForReading for every file a model names.
const layer::FileKind kModelPart{"model", UINT64_MAX, false};

}  // namespace

CheckedFileSystem::CheckedFileSystem(std::string modelPath, FILE* model, std::uint64_t modelSize)
    : modelPath_(std::move(modelPath)), model_(model), modelSize_(modelSize) {}

bool CheckedFileSystem::Exists(const char* path) const {
    if (path == nullptr) return false;
    if (modelPath_ == path) return true;
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

Assimp::IOStream* CheckedFileSystem::Open(const char* path, const char* mode) {
    // Only reading modes pass: an 'r' together with none of 'w', 'a' or '+'.
    if (path == nullptr || mode == nullptr || std::strchr(mode, 'r') == nullptr || std::strpbrk(mode, "wa+") != nullptr)
        return nullptr;
    if (modelPath_ == path) return new DescriptorStream(model_, nullptr, modelSize_);
    std::uint64_t size = 0;
    FILE* file = layer::openForReading(path, kModelPart, &size);
    return file != nullptr ? new DescriptorStream(nullptr, file, size) : nullptr;
}

void CheckedFileSystem::Close(Assimp::IOStream* stream) { delete stream; }

}  // namespace orvel
