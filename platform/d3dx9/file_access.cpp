/*
 * Turns file names given to the D3DX functions into local paths, and reads whole files through the
 * layer library. Wide names are first encoded as UTF-8 and then take the same path as narrow
 * names. readFile passes the path and a size-limited file kind straight to layer::readWholeFile.
 */
#include "file_access.h"

namespace d3dx {

namespace {

// Chooses 1 to 4 bytes by code point range. For example, U+00E9 gives 0xC0|3 = C3, then 0x80|0x29
// = A9.
void appendUtf8(std::string* out, char32_t c) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string localPath(const char* name) { return layer::localPath(name); }

std::string localPath(const wchar_t* name) {
    std::string utf8;
    // Each wchar_t unit is encoded as one code point. A null name gives an empty name rather than
    // a crash.
    for (const wchar_t* p = name; p != nullptr && *p != 0; ++p) appendUtf8(&utf8, static_cast<char32_t>(*p));
    return localPath(utf8.c_str());
}

bool readFile(const std::string& path, const layer::FileKind& kind, std::string* bytes) {
    return layer::readWholeFile(path.c_str(), kind, bytes);
}

}  // namespace d3dx
