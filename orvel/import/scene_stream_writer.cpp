/*
 * Serialises an imported scene into the layout of scene_stream.h in two passes over one Emitter
 * template. The first pass runs on a Counter, so every limit check, every index check and the
 * exact byte count happen before anything reaches the descriptor. The second pass writes the
 * header with that count, then the same content through a buffered DescriptorOutput. Because both
 * passes run the same Emitter code, the announced length equals the bytes that follow, which the
 * reader requires.
 */
#include "scene_stream_writer.h"

#include "import_limits.h"
#include "scene_stream.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <unistd.h>

namespace orvel {

namespace {

using namespace importlimits;
using namespace scenestream;

// Counts what would be written.
class Counter {
public:
    // 64 bits, so a scene far over the limit still counts without wrapping before the size check
    // in writeSceneStream.
    std::uint64_t bytes = 0;
    bool put(const void*, std::size_t size) {
        bytes += size;
        return true;
    }
};

// Writes to a descriptor through a buffer.
class DescriptorOutput {
public:
    explicit DescriptorOutput(int fd) : fd_(fd) { buffer_.reserve(kBufferBytes); }
    bool put(const void* data, std::size_t size) {
        // Flushes first when the new bytes would overflow the buffer, so output keeps its order.
        // With 65,000 bytes buffered, a 1,000-byte put flushes and then buffers; a 100,000-byte
        // put flushes and is then written directly.
        if (buffer_.size() + size > kBufferBytes && !flush()) return false;
        if (size >= kBufferBytes) return writeAll(static_cast<const char*>(data), size);
        buffer_.insert(buffer_.end(), static_cast<const char*>(data), static_cast<const char*>(data) + size);
        return true;
    }
    bool flush() {
        const bool written = writeAll(buffer_.data(), buffer_.size());
        // The buffer is cleared even when the write failed; the false return still stops the
        // emitter.
        buffer_.clear();
        return written;
    }

private:
    static constexpr std::size_t kBufferBytes = 1 << 16;

    bool writeAll(const char* bytes, std::size_t size) const {
        while (size > 0) {
            const ssize_t written = write(fd_, bytes, size);
            // A write interrupted by a signal is retried, and short writes loop until every byte
            // is out. A zero-length or failing write ends with false.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            bytes += written;
            size -= std::size_t(written);
        }
        return true;
    }

    int fd_;
    std::vector<char> buffer_;
};

// Emits the scene into either output; both passes check the same limits on the way.
template <class Output>
class Emitter {
public:
    explicit Emitter(Output& out) : out_(out) {}

    bool scene(const aiScene& scene) {
        // A scene without a root node is refused, since the stream always holds at least the root.
        if (scene.mRootNode == nullptr || scene.mNumMaterials > kMaxMaterials || scene.mNumMeshes > kMaxMeshes)
            return false;
        if (!number(scene.mNumMaterials)) return false;
        for (unsigned m = 0; m < scene.mNumMaterials; ++m)
            if (!material(*scene.mMaterials[m])) return false;
        if (!number(scene.mNumMeshes)) return false;
        for (unsigned m = 0; m < scene.mNumMeshes; ++m)
            if (!mesh(*scene.mMeshes[m], scene.mNumMaterials)) return false;
        // The end mark follows the last node in both passes, so its 4 bytes are included in the
        // counted length.
        return nodes(*scene.mRootNode, scene.mNumMeshes) && out_.put(kEndMark, sizeof kEndMark);
    }

private:
    bool number(std::uint32_t value) { return out_.put(&value, 4); }
    bool name(const aiString& text) {
        // Writes the length, then the bytes without their terminator; the reader puts the
        // terminator back.
        return text.length <= kMaxNameBytes && number(text.length) && out_.put(text.data, text.length);
    }
    // Emits raw element bytes, relying on the sizes and byte order asserted in scene_stream.h.
    template <class T>
    bool array(const T* elements, std::uint32_t count) {
        return out_.put(elements, sizeof(T) * count);
    }

    bool material(const aiMaterial& material) {
        // Running totals across all materials, kept in 64 bits so the sum cannot wrap before it is
        // compared.
        properties_ += material.mNumProperties;
        if (properties_ > kMaxMaterialProperties || !number(material.mNumProperties)) return false;
        for (unsigned p = 0; p < material.mNumProperties; ++p) {
            const aiMaterialProperty& property = *material.mProperties[p];
            // Texture references are counted scene-wide exactly as readProperty counts them, so
            // both sides refuse the same scenes.
            if (std::strcmp(property.mKey.data, _AI_MATKEY_TEXTURE_BASE) == 0 && ++textures_ > kMaxTextureReferences)
                return false;
            if (!name(property.mKey) || !number(property.mSemantic) || !number(property.mIndex) ||
                !number(property.mType) || !number(property.mDataLength) ||
                !out_.put(property.mData, property.mDataLength))
                return false;
        }
        return true;
    }

    static std::uint32_t partsOf(const aiMesh& mesh) {
        // One bit for each array the mesh actually has: bit 0 for normals, bits 1-8 for colour
        // sets and bits 9-16 for texture sets.
        std::uint32_t parts = mesh.mNormals != nullptr ? kNormalsPart : 0;
        for (unsigned set = 0; set < AI_MAX_NUMBER_OF_COLOR_SETS; ++set)
            if (mesh.mColors[set] != nullptr) parts |= kFirstColourPart << set;
        for (unsigned set = 0; set < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++set)
            if (mesh.mTextureCoords[set] != nullptr) parts |= kFirstTexturePart << set;
        return parts;
    }

    bool mesh(const aiMesh& mesh, unsigned materialCount) {
        vertices_ += mesh.mNumVertices;
        faces_ += mesh.mNumFaces;
        // Checked before any of the mesh is emitted: the material index, the scene-wide vertex and
        // face totals, and that vertices and faces exist when their counts are not zero.
        if (mesh.mMaterialIndex >= materialCount || vertices_ > kMaxVertices || faces_ > kMaxFaces ||
            (mesh.mNumVertices > 0 && mesh.mVertices == nullptr) || (mesh.mNumFaces > 0 && mesh.mFaces == nullptr))
            return false;
        const std::uint32_t parts = partsOf(mesh);
        if (!number(mesh.mPrimitiveTypes) || !number(mesh.mMaterialIndex) || !number(mesh.mNumVertices) ||
            !number(mesh.mNumFaces) || !number(parts))
            return false;
        // UV component counts for the texture sets present only, in set order, as readMesh expects
        // them.
        for (unsigned set = 0; set < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++set)
            if (mesh.mTextureCoords[set] != nullptr && !number(mesh.mNumUVComponents[set])) return false;
        if (mesh.mNumVertices > 0 && !array(mesh.mVertices, mesh.mNumVertices)) return false;
        if (mesh.mNormals != nullptr && !array(mesh.mNormals, mesh.mNumVertices)) return false;
        for (const aiColor4D* colours : mesh.mColors)
            if (colours != nullptr && !array(colours, mesh.mNumVertices)) return false;
        for (const aiVector3D* coordinates : mesh.mTextureCoords)
            if (coordinates != nullptr && !array(coordinates, mesh.mNumVertices)) return false;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            // Each face's indices are checked before its index array is emitted. In the counting
            // pass, a bad index refuses the scene before any byte is written.
            if (face.mNumIndices > kMaxFaceIndices || !number(face.mNumIndices)) return false;
            for (unsigned k = 0; k < face.mNumIndices; ++k)
                if (face.mIndices[k] >= mesh.mNumVertices) return false;
            if (!array(face.mIndices, face.mNumIndices)) return false;
        }
        return true;
    }

    // Each node before its children, with a stack instead of recursion.
    bool nodes(const aiNode& root, unsigned meshCount) {
        // The root starts at depth 1, as the reader counts it.
        std::vector<std::pair<const aiNode*, std::uint32_t>> pending{{&root, 1}};
        std::uint64_t announced = 1;
        while (!pending.empty()) {
            const auto [node, depth] = pending.back();
            pending.pop_back();
            if (depth > kMaxNodeDepth || !name(node->mName) ||
                !array(&node->mTransformation, 1) || !number(node->mNumMeshes))
                return false;
            for (unsigned k = 0; k < node->mNumMeshes; ++k)
                if (node->mMeshes[k] >= meshCount) return false;
            if (!array(node->mMeshes, node->mNumMeshes) || !number(node->mNumChildren)) return false;
            announced += node->mNumChildren;
            // The root plus every announced child must stay within kMaxNodes, the same sum the
            // reader enforces.
            if (announced > kMaxNodes) return false;
            // Children are pushed last to first, so child 0 is popped next. This gives each node
            // before its children, with siblings in order, which is the layout readNodes rebuilds.
            for (unsigned c = node->mNumChildren; c-- > 0;) pending.emplace_back(node->mChildren[c], depth + 1);
        }
        return true;
    }

    Output& out_;
    std::uint64_t properties_ = 0;
    std::uint64_t textures_ = 0;
    std::uint64_t vertices_ = 0;
    std::uint64_t faces_ = 0;
};

}  // namespace

bool writeSceneStream(const aiScene& scene, int fd) {
    Counter counter;
    // The first pass both validates and measures. The body must leave room for the 16-byte header
    // within kMaxSceneBytes, the same bound announcedSceneStreamBytes applies.
    if (!Emitter<Counter>(counter).scene(scene) || counter.bytes > kMaxSceneBytes - kHeaderBytes) return false;
    DescriptorOutput out(fd);
    const std::uint64_t length = counter.bytes;
    // The length goes out as 64 bits in native order, which scene_stream.h asserts is
    // little-endian. The second pass sees the same const scene, so its checks pass again and it
    // fails only where a write fails.
    return out.put(kMagic, sizeof kMagic) && out.put(&length, sizeof length) && Emitter<DescriptorOutput>(out).scene(scene) &&
           out.flush();
}

}  // namespace orvel
