#include <wincrt.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

FILE* win_fopen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    std::string name = path;
    for (char& c : name)
        if (c == '\\') c = '/';
    FILE* file = std::fopen(name.c_str(), mode);
    // As on Windows, a folder does not open as a file stream.
    struct stat info;
    if (file != nullptr && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EACCES;
        return nullptr;
    }
    return file;
}
