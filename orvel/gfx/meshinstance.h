// The renderable node that puts meshes into a scene with a material; the meshes below it are not owned.
#pragma once

#include "gfx/boundingbox.h"
#include "gfx/inoderenderable.h"
#include "gfx/material.h"

namespace orvel {

class Mesh;

class MeshInstance : public INodeRenderable {
public:
    MeshInstance();
    // The mesh becomes the first child.
    explicit MeshInstance(Mesh* mesh);

    // Draws the instance's subtree with its material through the mesh renderer.
    void render(const Matrix& parentWorld) override;
    void renderNode(const Matrix& incoming, INode* node);
    // The box of the first child, which should be a Mesh; without one, an inverted box
    // (minimum 10000 above maximum -10000 on every axis).
    BoundingBox& getBoundingBox() override;

    void setMaterial(const Material& newMaterial) { material = newMaterial; }
    Material& getMaterial() { return material; }

private:
    Material material;

public:
    bool visible = true;

private:
    BoundingBox noMeshBox;
};

}  // namespace orvel
