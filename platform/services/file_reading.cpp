/*
 * Opens and reads files named with Windows-style paths, after turning backslashes into slashes.
 * openForReading refuses anything but a regular file within kind.maxBytes, reports why, and leaves
 * the reason in errno. readWholeFile builds on it to load a file into a string. A mutex-guarded
 * map lets code that loaded bytes record their path with nameFileBytes, so later reports can name
 * them through fileBytesName.
 */
#include <layer/file_reading.h>

#include <layer/report.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace layer {

namespace {

// Names of bytes read whole (nameFileBytes); kept to the end, as reports may come at exit.
std::mutex namesGuard;
std::map<const void*, std::pair<uint64_t, std::string>>& namedBytes() {
    // Created with new and never deleted, so no static destructor tears the map down before a late
    // report reads it.
    static auto* names = new std::map<const void*, std::pair<uint64_t, std::string>>;
    return *names;
}

}  // namespace

void reportNoMemory(const FileKind& kind, const char* name, uint64_t size) {
    report("%s \"%s\": %" PRIu64 " bytes, not enough memory to hold them; not read", kind.noun,
           localPath(name).c_str(), size);
}

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

std::string localPath(const char* name) {
    std::string path = name != nullptr ? name : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

FILE* openForReading(const char* name, const FileKind& kind, uint64_t* size) {
    if (name == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string path = localPath(name);
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A missing file is reported only when kind.reportUnopened asks for it; every other
        // failure to open is reported.
        if (kind.reportUnopened || !isMissing(error))
            report("%s \"%s\": cannot open: %s", kind.noun, path.c_str(), std::strerror(error));
        errno = error;
        return nullptr;
    }
    struct stat info;
    int refusal = 0;
    if (fstat(fd, &info) != 0) {
        refusal = errno;
        report("%s \"%s\": cannot read: %s", kind.noun, path.c_str(), std::strerror(refusal));
    } else if (!S_ISREG(info.st_mode)) {
        // A directory gives EISDIR; any other non-regular file, such as a FIFO or a device, gives
        // EINVAL.
        refusal = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        report("%s \"%s\": not a regular file; not read", kind.noun, path.c_str());
    } else if (uint64_t(info.st_size) > kind.maxBytes) {
        refusal = EFBIG;
        report("%s \"%s\": %" PRIu64 " bytes, more than the limit of %" PRIu64 "; not read", kind.noun, path.c_str(),
               uint64_t(info.st_size), kind.maxBytes);
    }
    FILE* file = nullptr;
    // Blocking mode is restored before fdopen so stdio reads wait for data as usual; if either
    // step fails, that step's errno becomes the refusal and the descriptor is closed.
    if (refusal == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) file = fdopen(fd, "rb");
    if (file == nullptr) {
        if (refusal == 0) refusal = errno;
        close(fd);
        errno = refusal;
        return nullptr;
    }
    *size = uint64_t(info.st_size);
    return file;
}

bool readWholeFile(const char* name, const FileKind& kind, std::string* bytes) {
    uint64_t size = 0;
    FILE* file = openForReading(name, kind, &size);
    if (file == nullptr) return false;
    try {
        // Even within kind.maxBytes the resize can throw bad_alloc, which becomes a report and
        // ENOMEM instead of an exception.
        bytes->resize(size);
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        reportNoMemory(kind, name, size);
        errno = ENOMEM;
        return false;
    }
    // A file that shrank since it was opened gives what it still holds; one that grew, no more.
    bytes->resize(std::fread(bytes->data(), 1, bytes->size(), file));
    const bool read = !std::ferror(file);
    if (!read) report("%s \"%s\": cannot read: %s", kind.noun, localPath(name).c_str(), std::strerror(errno));
    std::fclose(file);
    return read;
}

void nameFileBytes(const void* bytes, uint64_t size, const char* name) {
    if (bytes == nullptr || name == nullptr) return;
    std::string path = localPath(name);  // as the reports of reading name it
    std::lock_guard<std::mutex> lock(namesGuard);
    // Naming the same pointer again replaces the earlier entry.
    namedBytes()[bytes] = {size, std::move(path)};
}

std::string fileBytesName(const void* bytes, uint64_t size) {
    std::lock_guard<std::mutex> lock(namesGuard);
    const auto found = namedBytes().find(bytes);
    // A lookup matches only the same pointer with the same size, so a buffer reused at that
    // address with another length gets the empty string.
    return found != namedBytes().end() && found->second.first == size ? found->second.second : std::string();
}

}  // namespace layer
