/*
 * Builds a point light node whose position is kept only in the node's translation transform, not
 * in a field.
 */
#include "gfx/nodepointlight.h"

#include "core/matrix_kinds.h"

namespace orvel {

NodePointlight::NodePointlight(Vector3 position, Vector4 color_, float, float attLin_, float attQuad_, float extra_)
    : INode(true), color(color_), extra(extra_), attLin(attLin_), attQuad(attQuad_) {
    setTransform(TranslationMatrix(position));
}

}  // namespace orvel
