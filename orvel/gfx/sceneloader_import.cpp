// Opening a model file: '\\' separates folders, a .x file goes to the importer only once the
// platform's own .x reader has found it well formed, and the importer runs in a helper process.
#include "gfx/sceneloader.h"

#include <layer/xfile.h>
#include <wincrt.h>

#include <isolated_import.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orvel {

namespace {

// By its extension, or by the header the importer also recognises .x files by.
bool isXFile(const std::string& path) {
    if (path.ends_with(".x") || path.ends_with(".X")) return true;
    char magic[4] = {};
    FILE* file = win_fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const bool read = std::fread(magic, 1, 4, file) == 4;
    std::fclose(file);
    return read && std::memcmp(magic, "xof ", 4) == 0;
}

}  // namespace

const aiScene* SceneLoader::importFile(const char* fileName) {
    std::string path = fileName != nullptr ? fileName : "";
    std::replace(path.begin(), path.end(), '\\', '/');
    if (isXFile(path) && FAILED(layer::checkXFile(path.c_str()))) return nullptr;
    return importIsolated(path);
}

}  // namespace orvel
