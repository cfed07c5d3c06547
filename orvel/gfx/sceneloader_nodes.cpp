// Node building: every imported node below the root is attached directly to the root.
#include "gfx/sceneloader.h"

#include "gfx/dummynode.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"

#include <assimp/scene.h>

#include <string>

namespace orvel {

namespace {

std::string nameOf(const aiNode* source) { return std::string(source->mName.data, source->mName.length); }

}  // namespace

INode* SceneLoader::setupNode(INode* node, const aiNode* source) {
    node->setName(nameOf(source));
    // The importer keeps the translation in the last column, Matrix in the last row.
    Matrix local;
    for (int k = 0; k < 16; ++k) {
        local.m[k] = source->mTransformation[k % 4][k / 4];
    }
    node->setTransform(local);
    return node;
}

void SceneLoader::createNodes(INode* parent, const aiNode* source) {
    if (source->mNumMeshes == 0) {
        DummyNode* dummy = new DummyNode();
        setupNode(dummy, source);
        if (!parent) {
            rootNode = dummy;
            parent = dummy;
        } else {
            parent->addChild(dummy);
        }
    } else {
        for (unsigned int k = 0; k < source->mNumMeshes; ++k) {
            // A scene may name a mesh or material the conversion did not make: no instance for
            // the one, the default material for the other.
            const unsigned int m = source->mMeshes[k];
            if (m >= meshes.size()) continue;
            Mesh* mesh = meshes[m];
            MeshInstance* instance = new MeshInstance();
            instance->addChild(mesh);
            mesh->setName(nameOf(source) + "Mesh");
            setupNode(instance, source);
            if (materialIndices[m] < materials.size()) instance->setMaterial(*materials[materialIndices[m]]);
            if (!parent) {
                parent = new DummyNode();
                if (!rootNode) {
                    rootNode = parent;
                }
            }
            parent->addChild(instance);
        }
    }
    for (unsigned int c = 0; c < source->mNumChildren; ++c) {
        createNodes(parent, source->mChildren[c]);
    }
}

}  // namespace orvel
