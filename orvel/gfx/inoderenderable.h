// The node kinds that draw themselves and report a bounding box.
#pragma once

#include "gfx/boundingbox.h"
#include "gfx/inode.h"

namespace orvel {

class INodeRenderable : public INode {
public:
    INodeRenderable() : INode(true) {}

    bool isRenderable() override { return true; }
    // Draws the node with its subtree.
    virtual void render(const Matrix& parentWorld) = 0;
    virtual BoundingBox& getBoundingBox() = 0;
};

}  // namespace orvel
