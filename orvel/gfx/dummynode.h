// A node that only groups other nodes.
#pragma once

#include "gfx/inode.h"

namespace orvel {

class DummyNode : public INode {
public:
    DummyNode() : INode(true) {}
};

}  // namespace orvel
