#include <wincrt.h>

#include <layer/file_reading.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

FILE* win_fopen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    // Reading opens regular files only (as on Windows, a folder does not open as a file stream),
    // and never waits on a FIFO or a device.
    if (mode[0] == 'r' && std::strchr(mode, '+') == nullptr) {
        uint64_t size = 0;
        return layer::openForReading(path, {"file", UINT64_MAX, false}, &size);
    }
    return std::fopen(layer::localPath(path).c_str(), mode);
}
