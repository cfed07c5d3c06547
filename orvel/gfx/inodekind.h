// The kind of a node as the hierarchy printout names it.
#pragma once

#include <string>

namespace orvel {

class INode;

// "DummyNode", "Mesh" or "MeshInstance" with the box text, "NodePointlight", ..., else "[unknown]".
std::string describeNodeKind(INode* node);

}  // namespace orvel
