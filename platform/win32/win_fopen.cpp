#include <wincrt.h>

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
    return std::fopen(name.c_str(), mode);
}
