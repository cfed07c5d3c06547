// Opening a model file: '\\' separates folders, a .x file goes to the importer only once the
// platform's own .x reader has found it well formed, and the importer runs in a helper process.
#include "gfx/sceneloader.h"

#include <layer/file_reading.h>
#include <layer/quit_request.h>
#include <layer/xfile.h>
#include <wincrt.h>

#include <isolated_import.h>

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
    const std::string path = layer::localPath(fileName);
    if (isXFile(path) && FAILED(layer::checkXFile(path.c_str()))) return nullptr;
    // A quit asked for while the helper runs gives the import up.
    return importIsolated(path, layer::quitRequested);
}

}  // namespace orvel
