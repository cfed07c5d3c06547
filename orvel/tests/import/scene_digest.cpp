/*
 * Turns an imported aiScene into one byte string, so that two imports of the same file can be
 * compared by string equality. It writes the meshes, then the materials, then the node tree
 * depth-first. Every count or length goes before the items it covers, and every optional array
 * gets a presence flag. That way two different scenes cannot produce the same byte sequence by
 * shifting item boundaries.
 */
#include "scene_digest.h"

#include <assimp/scene.h>

namespace importtest {

namespace {

class Digest {
public:
    std::string bytes;

    // Copies the value's bytes in host layout, so digests only compare between scenes built in the
    // same build.
    template <class T>
    void raw(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // Whether the array is there, then its elements.
    template <class T>
    void array(const T* elements, unsigned count) {
        // A missing array adds one false byte and a present one adds a true byte plus its
        // elements. This way a mesh without normals cannot match a mesh whose normals happen to be
        // absent in another spot.
        raw(elements != nullptr);
        if (elements != nullptr) bytes.append(reinterpret_cast<const char*>(elements), sizeof(T) * count);
    }
    void string(const aiString& text) {
        // The length goes first, so the names "ab","c" and "a","bc" give different bytes.
        raw(text.length);
        bytes.append(text.data, text.length);
    }

    // Not the mesh's name: the binary scene format of Assimp 5.2 does not carry it, and the loader
    // does not read it.
    void mesh(const aiMesh& mesh) {
        raw(mesh.mPrimitiveTypes);
        raw(mesh.mMaterialIndex);
        raw(mesh.mNumVertices);
        array(mesh.mVertices, mesh.mNumVertices);
        array(mesh.mNormals, mesh.mNumVertices);
        // mColors is a fixed array of set pointers, so each unused set still adds a false flag.
        for (const aiColor4D* colours : mesh.mColors) array(colours, mesh.mNumVertices);
        for (unsigned set = 0; set < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++set) {
            // The component count is written even for an absent set.
            raw(mesh.mNumUVComponents[set]);
            array(mesh.mTextureCoords[set], mesh.mNumVertices);
        }
        raw(mesh.mNumFaces);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            raw(mesh.mFaces[f].mNumIndices);
            array(mesh.mFaces[f].mIndices, mesh.mFaces[f].mNumIndices);
        }
    }

    // Every property in order: colours, texture paths and whatever else the file gave.
    void material(const aiMaterial& material) {
        raw(material.mNumProperties);
        for (unsigned p = 0; p < material.mNumProperties; ++p) {
            const aiMaterialProperty& property = *material.mProperties[p];
            string(property.mKey);
            raw(property.mSemantic);
            raw(property.mIndex);
            raw(property.mType);
            raw(property.mDataLength);
            // The value is copied as raw bytes whatever its mType, with mDataLength written just
            // before it.
            bytes.append(property.mData, property.mDataLength);
        }
    }

    void node(const aiNode& node) {
        string(node.mName);
        raw(node.mTransformation);
        raw(node.mNumMeshes);
        array(node.mMeshes, node.mNumMeshes);
        raw(node.mNumChildren);
        // Pre-order: a node's child count comes before its children, so the shape of the tree is
        // part of the digest.
        for (unsigned c = 0; c < node.mNumChildren; ++c) this->node(*node.mChildren[c]);
    }
};

}  // namespace

std::string digestOf(const aiScene& scene) {
    Digest digest;
    digest.raw(scene.mNumMeshes);
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) digest.mesh(*scene.mMeshes[m]);
    digest.raw(scene.mNumMaterials);
    for (unsigned m = 0; m < scene.mNumMaterials; ++m) digest.material(*scene.mMaterials[m]);
    // A scene without a root node ends with a single false byte.
    digest.raw(scene.mRootNode != nullptr);
    if (scene.mRootNode != nullptr) digest.node(*scene.mRootNode);
    return digest.bytes;
}

}  // namespace importtest
