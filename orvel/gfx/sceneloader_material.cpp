// Material conversion: colours and texture references of each imported material.
#include "gfx/sceneloader.h"

#include "core/filehandler.h"
#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/material.h"
#include "gfx/texture.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <layer/load_limits.h>
#include <layer/report.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace orvel {

namespace {

// The material's texture path of that type and index; empty when it has none.
aiString texturePath(const aiMaterial* material, aiTextureType type, unsigned int index) {
    aiString path;
    path.length = 0;
    aiGetMaterialTexture(material, type, index, &path, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return path;
}

// A file's materials load at most this many textures,
constexpr unsigned kMaxTextureLoads = 64;
// and textures of at most this many bytes together, every mip level counted.
constexpr uint64_t kMaxTexelBytes = layer::kMaxLoadBytes;

// The bytes of every level of a loaded texture; 0 for one whose file gave no image.
uint64_t texelBytes(Texture* texture) {
    IDirect3DTexture9* levels = texture != nullptr ? texture->getD3DInstance() : nullptr;
    if (levels == nullptr) return 0;
    uint64_t bytes = 0;
    for (DWORD level = 0; level < levels->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc{};
        if (FAILED(levels->GetLevelDesc(level, &desc))) continue;
        bytes += uint64_t(desc.Width) * desc.Height * (desc.Format == D3DFMT_L8 ? 1 : 4);
    }
    return bytes;
}

}  // namespace

// The texture loads of one file's materials: every reference loads a texture object of its own
// while the file's textures stay within the count and the byte budget. A reference to a file
// loaded before needs what that file's texture took; another, any room left (its size shows
// only once it is read). References past a bound load nothing and are reported once.
class SceneLoader::TextureLoads {
public:
    explicit TextureLoads(const char* fileName) : fileName_(fileName != nullptr ? fileName : "") {}

    // Whether a reference to `path` loads; reports the first that does not.
    bool admits(const aiString& path) {
        if (loaded_ >= kMaxTextureLoads) {
            refuse("more than " + std::to_string(kMaxTextureLoads) + " texture references; the rest are not loaded");
            return false;
        }
        const auto known = bytesOfFile_.find(path.C_Str());
        const uint64_t needed = known != bytesOfFile_.end() ? known->second : 1;
        if (needed > kMaxTexelBytes - std::min(spent_, kMaxTexelBytes)) {
            refuse("textures of more than " + std::to_string(kMaxTexelBytes >> 20) +
                   " MiB; the references past that are not loaded");
            return false;
        }
        return true;
    }

    Texture* load(const aiString& path) {
        ++loaded_;
        FileName name(path.C_Str());
        Texture* texture = ResourceHandler::get()->loadTexture(name);
        const uint64_t bytes = texelBytes(texture);
        bytesOfFile_[path.C_Str()] = bytes;
        spent_ += bytes;
        return texture;
    }

    // The texture of an admitted reference, or null.
    Texture* loadIfAdmitted(const aiString& path) { return admits(path) ? load(path) : nullptr; }

private:
    void refuse(const std::string& why) {
        if (reported_) return;
        reported_ = true;
        layer::report("model \"%s\": %s", fileName_.c_str(), why.c_str());
    }

    std::string fileName_;
    unsigned loaded_ = 0;
    uint64_t spent_ = 0;
    std::map<std::string, uint64_t> bytesOfFile_;
    bool reported_ = false;
};

void SceneLoader::convertMaterials(const char* name) {
    TextureLoads textures(name);
    for (unsigned int i = 0; i < importedScene->mNumMaterials; ++i) {
        materials.push_back(convertMaterial(importedScene->mMaterials[i], textures));
    }
}

Material* SceneLoader::convertMaterial(const aiMaterial* source, TextureLoads& textures) {
    Material* material = new Material();

    // The colour carries over from one read to the next.
    aiColor4D colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (aiGetMaterialColor(source, "$clr.ambient", 0, 0, &colour) == aiReturn_SUCCESS) {
        material->ambient = Vector4(colour.r, colour.g, colour.b, colour.a);
    }
    if (aiGetMaterialColor(source, "$clr.diffuse", 0, 0, &colour) == aiReturn_SUCCESS) {
        material->diffuse = Vector4(colour.r, colour.g, colour.b, colour.a);
    }
    if (aiGetMaterialColor(source, "$clr.specular", 0, 0, &colour) == aiReturn_SUCCESS) {
        material->specular = Vector4(colour.r, colour.g, colour.b, colour.a);
    }

    const aiString diffuse = texturePath(source, aiTextureType_DIFFUSE, 0);
    if (diffuse.length > 0 && textures.admits(diffuse)) {
        ORVEL_LOG("Diffuse texture \"%s\" loaded.", diffuse.C_Str());
        Texture* texture = textures.load(diffuse);
        material->setDiffuseTexture(texture);
        if (diffuseAsNormalMap) {
            ORVEL_LOG("Using it as a normal map as well.");
            material->setNormalMap(texture);
        }
    }

    const aiString secondDiffuse = texturePath(source, aiTextureType_DIFFUSE, 1);
    if (secondDiffuse.length > 0) {
        ORVEL_LOG("Warning: Second diffuse texture \"%s\" found but multiple textures not yet supported.",
                  secondDiffuse.C_Str());
    }

    const aiString normals = texturePath(source, aiTextureType_NORMALS, 0);
    if (normals.length > 0) {
        ORVEL_LOG("Normals found at \"%s\".", normals.C_Str());
        material->setNormalMap(textures.loadIfAdmitted(normals));
    }

    const aiString height = texturePath(source, aiTextureType_HEIGHT, 0);
    if (height.length > 0) {
        ORVEL_LOG("Warning: Bumps found \"%s\"but not yet supported.", height.C_Str());
    }
    return material;
}

}  // namespace orvel
