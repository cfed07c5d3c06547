/*
 * Load runs the whole path: clear the lists, import, convert meshes, convert materials, build
 * nodes. importOnly, convertScene and buildNodes let a caller run the same steps separately.
 * buildNodes reads meshes and materialIndices by the imported mesh indices, so a conversion of
 * that same scene must come first.
 */
#include "gfx/sceneloader.h"

#include "core/logger.h"
#include "gfx/inode.h"

#include <assimp/scene.h>

namespace orvel {

SceneLoader::SceneLoader() { ORVEL_LOG("SceneLoader::Sceneloader()"); }

INode* SceneLoader::Load(const char* fileName, bool merge, bool recalculateNormals, Matrix transform) {
    ORVEL_LOG("SceneLoader::Load");
    // The lists are cleared before importing, so a failed import leaves empty lists and a null
    // root.
    clearLists();
    importedScene = importFile(fileName);
    ORVEL_LOG("start load");
    if (!importedScene) {
        ORVEL_LOG("file %s sucks\n", fileName);
        return nullptr;
    }
    ORVEL_LOG("load %s. %i meshes and shit\n", fileName, static_cast<int>(importedScene->mNumMeshes));
    convertMeshes(fileName, merge, recalculateNormals, transform);
    convertMaterials(fileName);
    ORVEL_LOG("END load");
    return buildNodes();
}

// The lists still describe any earlier scene, so convertScene must run before buildNodes pairs
// them with this one.
const aiScene* SceneLoader::importOnly(const char* fileName) {
    importedScene = importFile(fileName);
    if (!importedScene) {
        ORVEL_LOG("file %s sucks\n", fileName);
        return nullptr;
    }
    ORVEL_LOG("load %s. %i meshes and shit\n", fileName, static_cast<int>(importedScene->mNumMeshes));
    return importedScene;
}

void SceneLoader::convertScene(const aiScene* scene, const char* name, bool merge, bool recalculateNormals,
                               Matrix transform) {
    importedScene = scene;
    clearLists();
    convertMeshes(name, merge, recalculateNormals, transform);
    convertMaterials(name);
}

INode* SceneLoader::buildNodes() {
    createNodes(nullptr, importedScene->mRootNode);
    return rootNode;
}

void SceneLoader::clearLists() {
    meshes.clear();
    materials.clear();
    materialIndices.clear();
    rootNode = nullptr;
}

}  // namespace orvel
