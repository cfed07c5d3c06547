#include "gfx/inodekind.h"

#include "gfx/dummynode.h"
#include "gfx/nodepointlight.h"

namespace orvel {

std::string describeNodeKind(INode* node) {
    if (dynamic_cast<DummyNode*>(node)) {
        return "DummyNode";
    }
    if (dynamic_cast<NodePointlight*>(node)) {
        return "NodePointlight";
    }
    return "[unknown]";
}

}  // namespace orvel
