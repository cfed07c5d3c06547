// The loader's reader of the import helper's scene stream: whatever the bytes, it refuses them or
// gives a scene whose every index is within its array, and which writes back to the same bytes.
#include <scene_stream_reader.h>
#include <scene_stream_writer.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkIndices(const aiScene& scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        require(mesh.mMaterialIndex < scene.mNumMaterials);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
            for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k)
                require(mesh.mFaces[f].mIndices[k] < mesh.mNumVertices);
    }
    std::vector<const aiNode*> nodes{scene.mRootNode};
    while (!nodes.empty()) {
        const aiNode* node = nodes.back();
        nodes.pop_back();
        require(node != nullptr);
        for (unsigned k = 0; k < node->mNumMeshes; ++k) require(node->mMeshes[k] < scene.mNumMeshes);
        nodes.insert(nodes.end(), node->mChildren, node->mChildren + node->mNumChildren);
    }
}

// What the helper would write for the scene read.
std::vector<uint8_t> writtenBack(const aiScene& scene) {
    static const int fd = memfd_create("scene-stream", MFD_CLOEXEC);
    require(fd >= 0 && ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0);
    require(orvel::writeSceneStream(scene, fd));
    std::vector<uint8_t> bytes(size_t(lseek(fd, 0, SEEK_CUR)));
    require(pread(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const aiScene* scene = orvel::readSceneStream(data, size);
    if (scene == nullptr) return 0;
    checkIndices(*scene);
    const std::vector<uint8_t> bytes = writtenBack(*scene);
    require(bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0);
    aiReleaseImport(scene);
    return 0;
}
