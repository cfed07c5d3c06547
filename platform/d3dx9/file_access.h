// File names as the D3DX functions receive them: '\\' separates folders like '/',
// wide names are Unicode.
#pragma once

#include "fx/limits.h"

#include <layer/file_reading.h>
#include <layer/load_limits.h>
#include <windows.h>

#include <string>

namespace d3dx {

std::string localPath(const char* name);
std::string localPath(const wchar_t* name);

// Files read by name, each kind up to its own size. An effect is its text, or the compiled
// form: a header line naming the source, then the text. A .x file is held whole while it is read.
inline constexpr layer::FileKind kEffectFile{"effect", fx::kMaxSourceBytes + 4096, true};
inline constexpr layer::FileKind kXFile{".x file", layer::kMaxLoadBytes, false};

// False when the file cannot be read (layer::readWholeFile).
bool readFile(const std::string& path, const layer::FileKind& kind, std::string* bytes);

}  // namespace d3dx
