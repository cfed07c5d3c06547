#include "gfx/meshinstance.h"

namespace orvel {

// Not drawn yet: drawing goes through the mesh renderer, which the engine does not have yet.
void MeshInstance::render(const Matrix&) {}

void MeshInstance::renderNode(const Matrix&, INode*) {}

}  // namespace orvel
