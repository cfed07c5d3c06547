// Material conversion: colours and texture references of each imported material.
#include "gfx/sceneloader.h"

#include "core/filehandler.h"
#include "core/logger.h"
#include "demo/resourcehandler.h"
#include "gfx/material.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <layer/report.h>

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

// A file's materials load at most this many textures.
constexpr unsigned kMaxTextureLoads = 64;

}  // namespace

// The texture loads of one file's materials: every reference loads a texture object of its own,
// up to the limit; the references beyond it load nothing and are reported once.
class SceneLoader::TextureLoads {
public:
    explicit TextureLoads(const char* fileName) : fileName_(fileName != nullptr ? fileName : "") {}

    Texture* load(const aiString& path) {
        if (loaded_ < kMaxTextureLoads) {
            ++loaded_;
            FileName name(path.C_Str());
            return ResourceHandler::get()->loadTexture(name);
        }
        if (!reported_)
            layer::report("model \"%s\": more than %u texture references; the rest are not loaded",
                          fileName_.c_str(), kMaxTextureLoads);
        reported_ = true;
        return nullptr;
    }

private:
    std::string fileName_;
    unsigned loaded_ = 0;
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
    if (diffuse.length > 0) {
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
        material->setNormalMap(textures.load(normals));
    }

    const aiString height = texturePath(source, aiTextureType_HEIGHT, 0);
    if (height.length > 0) {
        ORVEL_LOG("Warning: Bumps found \"%s\"but not yet supported.", height.C_Str());
    }
    return material;
}

}  // namespace orvel
