/*
 * Rebuilds an Assimp scene from the helper's byte stream without trusting any value in it.
 * readSceneStream first checks that the header's announced length matches the buffer exactly. It
 * then reads materials, meshes and the node tree in that order through one Input cursor, and
 * demands the end mark with nothing after it. One Totals record is passed through every reader, so
 * each limit applies to the whole scene rather than to each item. Each object is linked into the
 * scene before its contents are read, so any early false leaves a partly built scene for the
 * Release deleter to free.
 */
#include "scene_stream_reader.h"

#include "import_limits.h"
#include "scene_stream.h"

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace orvel {

namespace {

using namespace importlimits;
using namespace scenestream;

// The fewest bytes a material property, a mesh and a node take in the stream.
constexpr std::size_t kMinPropertyBytes = 20;
// Five 32-bit numbers: primitive types, material index, vertex count, face count and parts.
constexpr std::size_t kMinMeshBytes = 20;
// Name length, the 16-float transformation, mesh count and child count: 76 bytes for a node with
// an empty name and no meshes.
constexpr std::size_t kMinNodeBytes = 4 + 64 + 4 + 4;

// A forward-only cursor over the stream body. Each read checks the bytes left before copying, so
// no read goes past size_, and every caller gives up at the first failed read.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t left() const { return size_ - pos_; }
    // True when the bytes left can hold `count` elements of at least `bytes` each.
    bool canHold(std::uint64_t count, std::size_t bytes) const { return count <= left() / bytes; }

    bool take(void* out, std::size_t bytes) {
        if (bytes > left()) return false;
        if (bytes > 0) std::memcpy(out, data_ + pos_, bytes);
        pos_ += bytes;
        return true;
    }
    bool number(std::uint32_t* value) { return take(value, 4); }
    bool mark(const char* expected, std::size_t bytes) {
        if (bytes > left() || std::memcmp(data_ + pos_, expected, bytes) != 0) return false;
        pos_ += bytes;
        return true;
    }
    bool name(aiString* text) {
        std::uint32_t length = 0;
        // The length is bounded before it sizes the copy into aiString's fixed buffer. The
        // terminator is then written at data[length], so kMaxNameBytes must leave one byte of room
        // in that buffer.
        if (!number(&length) || length > kMaxNameBytes || !take(text->data, length)) return false;
        text->length = length;
        text->data[length] = '\0';
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// What the stream has used of the limits so far.
struct Totals {
    std::uint32_t properties = 0;
    std::uint32_t textures = 0;
    std::uint32_t vertices = 0;
    std::uint32_t faces = 0;
    std::uint32_t nodes = 0;
};

// A string property as Assimp reads it: a 32-bit length, the bytes and a terminating zero.
bool isWellFormedString(const aiMaterialProperty& property) {
    // Under 5 bytes cannot hold the length and the terminator; this test also keeps the 4-byte
    // read and the last-byte index in range. For "abc" the length is 3, mDataLength must be 8, and
    // byte 7 must be zero.
    if (property.mDataLength < 5) return false;
    std::uint32_t length = 0;
    std::memcpy(&length, property.mData, 4);
    return length <= kMaxNameBytes && length + 5 == property.mDataLength &&
           property.mData[property.mDataLength - 1] == '\0';
}

bool readProperty(Input& in, aiMaterialProperty& property, Totals& totals) {
    std::uint32_t type = 0;
    if (!in.name(&property.mKey) || !in.number(&property.mSemantic) || !in.number(&property.mIndex) ||
        !in.number(&type) || !in.number(&property.mDataLength))
        return false;
    // The data length is held to the bytes left before it sizes an allocation, so a forged length
    // cannot ask for more memory than the stream carries.
    if (type < aiPTI_Float || type > aiPTI_Buffer || property.mDataLength > in.left()) return false;
    property.mType = aiPropertyTypeInfo(type);
    // mData is attached to the property before it is filled, so a failure leaves the buffer with
    // the property and it goes when the scene is released.
    property.mData = new char[property.mDataLength];
    if (!in.take(property.mData, property.mDataLength)) return false;
    if (type == aiPTI_String && !isWellFormedString(property)) return false;
    // Texture references are counted across all materials in the scene, the same count the writer
    // keeps.
    if (std::strcmp(property.mKey.data, _AI_MATKEY_TEXTURE_BASE) == 0 && ++totals.textures > kMaxTextureReferences)
        return false;
    return true;
}

bool readMaterial(Input& in, aiMaterial& material, Totals& totals) {
    std::uint32_t count = 0;
    // Comparing against the limit minus the running total avoids overflow in the sum.
    // totals.properties never exceeds the limit, so the subtraction cannot wrap.
    if (!in.number(&count) || count > kMaxMaterialProperties - totals.properties ||
        !in.canHold(count, kMinPropertyBytes))
        return false;
    totals.properties += count;
    // Replaces whatever array the new aiMaterial already holds with one sized by the checked
    // count.
    delete[] material.mProperties;
    material.mProperties = new aiMaterialProperty*[count]();
    material.mNumAllocated = count;
    material.mNumProperties = 0;
    for (std::uint32_t p = 0; p < count; ++p) {
        material.mProperties[p] = new aiMaterialProperty();
        // Counted before it is read, so a property that fails still lies within mNumProperties and
        // is released with the material.
        material.mNumProperties = p + 1;
        if (!readProperty(in, *material.mProperties[p], totals)) return false;
    }
    return true;
}

bool readMaterials(Input& in, aiScene& scene, Totals& totals) {
    std::uint32_t count = 0;
    // Each material takes at least its 4-byte property count.
    if (!in.number(&count) || count > kMaxMaterials || !in.canHold(count, 4)) return false;
    // Zeroed and counted before filling, so if a later material fails, the entries not yet made
    // stay null.
    scene.mMaterials = new aiMaterial*[count]();
    scene.mNumMaterials = count;
    for (std::uint32_t m = 0; m < count; ++m) {
        scene.mMaterials[m] = new aiMaterial();
        if (!readMaterial(in, *scene.mMaterials[m], totals)) return false;
    }
    return true;
}

// Allocates, then copies raw bytes. Callers bound count with canHold first, so the allocation
// never exceeds the bytes left. The pointer is stored before the copy, so the array stays owned if
// the copy fails.
template <class T>
bool readArray(Input& in, T** array, std::uint32_t count) {
    *array = new T[count];
    return in.take(*array, sizeof(T) * count);
}

bool readFaces(Input& in, aiMesh& mesh) {
    // mNumFaces was already bounded in readMesh by canHold(mNumFaces, 4), since each face needs at
    // least its index count.
    mesh.mFaces = new aiFace[mesh.mNumFaces];
    for (std::uint32_t f = 0; f < mesh.mNumFaces; ++f) {
        aiFace& face = mesh.mFaces[f];
        std::uint32_t count = 0;
        if (!in.number(&count) || count > kMaxFaceIndices || !in.canHold(count, 4)) return false;
        face.mNumIndices = count;
        if (!readArray(in, &face.mIndices, count)) return false;
        // Every index must name a vertex: in a mesh of 3 vertices, index 3 rejects the whole
        // stream.
        for (std::uint32_t k = 0; k < count; ++k)
            if (face.mIndices[k] >= mesh.mNumVertices) return false;
    }
    return true;
}

bool readMesh(Input& in, aiMesh& mesh, std::uint32_t materialCount, Totals& totals) {
    std::uint32_t parts = 0;
    if (!in.number(&mesh.mPrimitiveTypes) || !in.number(&mesh.mMaterialIndex) || !in.number(&mesh.mNumVertices) ||
        !in.number(&mesh.mNumFaces) || !in.number(&parts))
        return false;
    // The material index must name a material already read, so a scene without materials can hold
    // no mesh. Parts may set only bits 0-16. The vertex and face limits are tested by subtraction,
    // as the property limit is.
    if (mesh.mMaterialIndex >= materialCount || (parts & ~kAllParts) != 0 ||
        mesh.mNumVertices > kMaxVertices - totals.vertices || mesh.mNumFaces > kMaxFaces - totals.faces)
        return false;
    totals.vertices += mesh.mNumVertices;
    totals.faces += mesh.mNumFaces;
    // Multiplying 0xff by the first bit spreads the mask over eight bits: bits 1-8 for colours and
    // bits 9-16 for texture sets.
    const int colourSets = std::popcount(parts & (0xffu * kFirstColourPart));
    const int textureSets = std::popcount(parts & (0xffu * kFirstTexturePart));
    // Per vertex: 12 bytes each for the position, the normal and every texture set (always three
    // floats), plus 16 per colour set. Normals, one colour set and two texture sets give 12 * 4 +
    // 16 = 64 bytes.
    const std::size_t vertexBytes = 12 * (1 + ((parts & kNormalsPart) != 0) + textureSets) + 16 * colourSets;
    for (unsigned set = 0; set < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++set) {
        if ((parts & (kFirstTexturePart << set)) == 0) continue;
        // Read only for the texture sets present, in set order, as the writer emits them; more
        // than three components is refused.
        if (!in.number(&mesh.mNumUVComponents[set]) || mesh.mNumUVComponents[set] > 3) return false;
    }
    // Makes sure all vertex arrays fit in the bytes left before any of them is allocated, and that
    // each face could at least have its 4-byte count.
    if (!in.canHold(mesh.mNumVertices, vertexBytes) || !in.canHold(mesh.mNumFaces, 4)) return false;
    if (mesh.mNumVertices > 0 && !readArray(in, &mesh.mVertices, mesh.mNumVertices)) return false;
    if ((parts & kNormalsPart) != 0 && !readArray(in, &mesh.mNormals, mesh.mNumVertices)) return false;
    for (unsigned set = 0; set < AI_MAX_NUMBER_OF_COLOR_SETS; ++set)
        if ((parts & (kFirstColourPart << set)) != 0 && !readArray(in, &mesh.mColors[set], mesh.mNumVertices))
            return false;
    for (unsigned set = 0; set < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++set)
        if ((parts & (kFirstTexturePart << set)) != 0 &&
            !readArray(in, &mesh.mTextureCoords[set], mesh.mNumVertices))
            return false;
    return readFaces(in, mesh);
}

bool readMeshes(Input& in, aiScene& scene, Totals& totals) {
    std::uint32_t count = 0;
    if (!in.number(&count) || count > kMaxMeshes || !in.canHold(count, kMinMeshBytes)) return false;
    scene.mMeshes = new aiMesh*[count]();
    scene.mNumMeshes = count;
    for (std::uint32_t m = 0; m < count; ++m) {
        scene.mMeshes[m] = new aiMesh();
        // Materials come first because each mesh's material index is checked against their count.
        if (!readMesh(in, *scene.mMeshes[m], scene.mNumMaterials, totals)) return false;
    }
    return true;
}

// One node without its children; `promised` counts the children announced and not yet read.
bool readNode(Input& in, aiNode& node, std::uint32_t meshCount, Totals& totals, std::uint64_t& promised) {
    std::uint32_t children = 0;
    // The transformation is copied as 64 raw bytes, which scene_stream.h's size and byte-order
    // assertions allow.
    if (!in.name(&node.mName) || !in.take(&node.mTransformation, sizeof node.mTransformation) ||
        !in.number(&node.mNumMeshes) || !in.canHold(node.mNumMeshes, 4) ||
        (node.mNumMeshes > 0 && !readArray(in, &node.mMeshes, node.mNumMeshes)))
        return false;
    for (std::uint32_t k = 0; k < node.mNumMeshes; ++k)
        if (node.mMeshes[k] >= meshCount) return false;
    if (!in.number(&children)) return false;
    promised += children;
    // Keeps the nodes read plus the nodes still announced within kMaxNodes. It also requires the
    // bytes left to hold every announced node at its 76-byte minimum: a root announcing 3 children
    // needs 228 bytes still ahead.
    if (promised > kMaxNodes - totals.nodes || !in.canHold(promised, kMinNodeBytes)) return false;
    node.mChildren = new aiNode*[children]();
    node.mNumChildren = children;
    return true;
}

// The tree from the root, each node before its children, with a stack of the nodes whose
// children are still to come.
bool readNodes(Input& in, aiScene& scene, Totals& totals) {
    // A node whose children are still being read, and how many of its child slots are filled so
    // far.
    struct Open {
        aiNode* node;
        std::uint32_t filled;
    };
    std::vector<Open> open;
    // The root is the one node announced before anything is read.
    std::uint64_t promised = 1;
    // Each pass reads one node. Afterwards every open node whose children are all filled is
    // popped, possibly several levels at once. The loop ends when the root closes, or at once if
    // the root has no children.
    do {
        auto* node = new aiNode();
        // The new node is linked into the deepest open node before it is read, so a failure still
        // leaves it in the tree to be released.
        if (open.empty()) {
            scene.mRootNode = node;
        } else {
            Open& parent = open.back();
            parent.node->mChildren[parent.filled++] = node;
            node->mParent = parent.node;
        }
        --promised;
        ++totals.nodes;
        if (!readNode(in, *node, scene.mNumMeshes, totals, promised)) return false;
        if (node->mNumChildren > 0) {
            // This node sits at depth open.size() + 1, so the test keeps its children at or below
            // kMaxNodeDepth; the root's children are at depth 2, the same counting the writer
            // uses.
            if (open.size() + 2 > kMaxNodeDepth) return false;
            open.push_back({node, 0});
        }
        while (!open.empty() && open.back().filled == open.back().node->mNumChildren) open.pop_back();
    } while (!open.empty());
    return true;
}

// Deleter used so that every early return frees the partial scene through aiReleaseImport.
struct Release {
    void operator()(aiScene* scene) const { aiReleaseImport(scene); }
};

}  // namespace

std::size_t sceneStreamHeaderBytes() { return kHeaderBytes; }

// Reads the first 16 bytes of header: the 8-byte magic, then the 64-bit body length in native
// order, which scene_stream.h asserts is little-endian. The 0 returned on failure can never equal
// a real stream's length.
std::size_t announcedSceneStreamBytes(const std::uint8_t* header) {
    std::uint64_t length = 0;
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    // Bounding the body by kMaxSceneBytes - kHeaderBytes keeps the total within kMaxSceneBytes
    // without overflowing the addition below.
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || length > kMaxSceneBytes - kHeaderBytes) return 0;
    return std::size_t(length) + kHeaderBytes;
}

aiScene* readSceneStream(const std::uint8_t* data, std::size_t size) {
    // The size test comes first so the header read stays inside data; the announced total must
    // then equal the buffer exactly.
    if (size < kHeaderBytes || announcedSceneStreamBytes(data) != size) return nullptr;
    Input in(data + kHeaderBytes, size - kHeaderBytes);
    std::unique_ptr<aiScene, Release> scene(new aiScene());
    Totals totals;
    // The order matters: meshes check their material indices against the materials already read,
    // and nodes check their mesh indices against the meshes.
    if (!readMaterials(in, *scene, totals) || !readMeshes(in, *scene, totals) || !readNodes(in, *scene, totals) ||
        !in.mark(kEndMark, sizeof kEndMark) || in.left() != 0)
        return nullptr;
    return scene.release();
}

}  // namespace orvel
