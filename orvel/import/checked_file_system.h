// The files the import helper lets Assimp read. The model file is the one the helper opened and
// found to be a regular file: Assimp reads that descriptor, never the name again, so a file swapped
// in meanwhile (a named pipe) is not what it reads. The files a model names (materials, buffers)
// open through the layer's regular-file rule each time.
#pragma once

#include <assimp/IOSystem.hpp>

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvel {

class CheckedFileSystem : public Assimp::IOSystem {
public:
    // `model` stays open, and owned by the caller, as long as this lives.
    CheckedFileSystem(std::string modelPath, FILE* model, std::uint64_t modelSize);

    bool Exists(const char* path) const override;
    char getOsSeparator() const override { return '/'; }
    // Read-only; null for another mode and for a file that is not regular.
    Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;
    void Close(Assimp::IOStream* stream) override;

private:
    std::string modelPath_;
    FILE* model_;
    std::uint64_t modelSize_;
};

}  // namespace orvel
