// Model files of any format the importer reads, as the scene loader opens them: a .x file is
// judged by the layer's check first, and the import runs in the helper process, which must turn
// every crash or runaway of the importer into a refusal.
#include <isolated_import.h>
#include <layer/xfile.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// No extension: the importer finds the format by the bytes. Removed when the run ends.
struct InputFile {
    const std::string path = "/tmp/orvel-scene-fuzz-" + std::to_string(getpid());
    ~InputFile() { std::remove(path.c_str()); }
};

const std::string& inputPath() {
    static const InputFile file;
    return file.path;
}

bool writeInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(inputPath().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "xof ", 4) == 0 && FAILED(layer::checkXData(data, size)))
        return 0;
    if (!writeInput(data, size))
        std::abort();
    const aiScene* scene = orvel::importIsolated(inputPath());
    // What comes back is a whole scene.
    if (scene != nullptr && scene->mRootNode == nullptr)
        std::abort();
    aiReleaseImport(scene);
    return 0;
}
