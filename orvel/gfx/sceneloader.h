// Turns a model file into engine objects: meshes filled through their GPU side, materials with
// colours and textures, and a node tree of dummy nodes and mesh instances.
#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <vector>

struct aiMaterial;
struct aiMesh;
struct aiNode;
struct aiScene;

namespace orvel {

class INode;
class Material;
class Mesh;

class SceneLoader {
public:
    SceneLoader();
    // Frees the lists, not the meshes, materials, nodes or imported scenes they name.
    ~SceneLoader() = default;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Imports, converts and builds the tree; the root belongs to the caller. Null when the
    // import fails.
    INode* Load(const char* fileName, bool merge, bool recalculateNormals, Matrix transform);

    // Imports only; the lists are left alone.
    const aiScene* importOnly(const char* fileName);
    // Converts the meshes and materials of a scene (not null); `name` stands for the file name.
    void convertScene(const aiScene* scene, const char* name, bool merge, bool recalculateNormals, Matrix transform);
    INode* buildNodes();
    void createNodes(INode* parent, const aiNode* source);
    INode* setupNode(INode* node, const aiNode* source);

    // Options, set between construction and a load.
    bool useConstantColor = false;
    std::uint32_t constantColor = 0xFFFFFFFFu;

    // What the last conversion made, indexed like the imported scene's meshes and materials.
    std::vector<Mesh*> meshes;
    const aiScene* importedScene = nullptr;  // never released
    std::vector<Material*> materials;
    std::vector<std::uint32_t> materialIndices;
    INode* rootNode = nullptr;

    bool flipNormals = false;
    bool diffuseAsNormalMap = false;

private:
    // aiImportFile on the name with '\\' as a folder separator, run in the import helper; null
    // without importing for a .x file that is not well formed, and when the helper fails.
    const aiScene* importFile(const char* fileName);
    void clearLists();
    void convertMeshes(const char* name, bool merge, bool recalculateNormals, const Matrix& transform);
    void convertMesh(const aiMesh& source, const char* name, bool merge, bool recalculateNormals,
                     const Matrix& transform);
    class TextureLoads;
    // `name` names the file in reports.
    void convertMaterials(const char* name);
    Material* convertMaterial(const aiMaterial* source, TextureLoads& textures);
};

}  // namespace orvel
