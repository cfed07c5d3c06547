/*
 * Maintains a scene graph in which each node lists its children and its parents, and both sides
 * change together. Children keep their order, and childIndex maps a child to its entry for
 * removal. A single per-node cursor drives nextChild. getChild, hasDescendant, getWorldMatrix and
 * printHierarchy all reset and use it, so these walks must not nest over the same node's children.
 */
#include "gfx/inode.h"

#include "core/logger.h"
#include "gfx/inodekind.h"
#include "gfx/inoderenderable.h"

#include <algorithm>

namespace orvel {

namespace {
// The next node id; ids are never reused.
int nodeCounter = 0;
}  // namespace

INode::INode(bool allowMultipleParents)
    : id(nodeCounter++), childCursor(children.end()), allowMultipleParents(allowMultipleParents) {}

INode::~INode() {
    // Children are detached, not deleted, and each parent drops every entry that points here.
    for (INode* child : children) {
        child->removeParent(this);
    }
    while (!parents.empty()) {
        INode* parent = parents.front();
        parent->forgetChild(this);
        std::erase(parents, parent);
    }
}

void INode::update(const Matrix&, float) {}

bool INode::isRenderable() { return false; }

void INode::setName(std::string newName) { name = std::move(newName); }

void INode::addChild(INode* child) {
    child->addParent(this);
    children.push_back(child);
    // Adding the same child again appends another entry, while childIndex keeps only the newest
    // one.
    childIndex[child] = std::prev(children.end());
}

void INode::addParent(INode* parent) {
    for (INode* existing : parents) {
        if (existing == parent) {
            ORVEL_DEBUG_ERROR("vittu ei addailla samaa nodee useempaan kertaan childiks samalle nodelle. sun koodis varmaan kaatuu kohta hähä");
        }
    }
    if (!allowMultipleParents && !parents.empty()) {
        ORVEL_DEBUG_ERROR("soo soo tällä nodella ei saa olla useempaa parenttia");
    }
    parents.push_back(parent);
}

void INode::removeChild(INode* child) {
    // The child's parent link is dropped first, even when this node has no index entry for it.
    child->removeParent(this);
    auto indexed = childIndex.find(child);
    if (indexed == childIndex.end()) {
        return;
    }
    eraseChildEntry(indexed->second);
    childIndex.erase(indexed);
}

void INode::removeParent(INode* parent) {
    if (std::erase(parents, parent) == 0) {
        ORVEL_DEBUG_ERROR("öö näin ei pitäs käydä, struktit on jotenki sekasi");
    }
}

void INode::removeAllChildren() {
    for (INode* child : children) {
        child->removeParent(this);
    }
    children.clear();
    childIndex.clear();
    childCursor = children.end();
}

void INode::forgetChild(INode* child) {
    for (auto entry = children.begin(); entry != children.end();) {
        // next is taken before the erase, since the erased entry's iterator cannot be advanced
        // afterwards.
        auto next = std::next(entry);
        if (*entry == child) {
            eraseChildEntry(entry);
        }
        entry = next;
    }
    childIndex.erase(child);
}

void INode::eraseChildEntry(ChildList::iterator entry) {
    // The cursor moves off an entry being erased, so a walk in progress continues with the
    // following child.
    if (childCursor == entry) {
        ++childCursor;
    }
    children.erase(entry);
}

void INode::resetChildIterator() { childCursor = children.begin(); }

INode* INode::nextChild() {
    if (childCursor == children.end()) {
        return nullptr;
    }
    return *childCursor++;
}

INode* INode::currentChild() const { return childCursor == children.end() ? nullptr : *childCursor; }

INode* INode::getChild(int i) {
    // Steps i times from the first child and returns null past the end. The cursor is left just
    // after the returned child.
    resetChildIterator();
    for (int skipped = 0; skipped < i; ++skipped) {
        nextChild();
    }
    return nextChild();
}

INode* INode::getParent(int i) const {
    if (i < 0 || i >= static_cast<int>(parents.size())) {
        return nullptr;
    }
    return parents[i];
}

bool INode::hasDescendant(INode* node) {
    resetChildIterator();
    while (INode* child = nextChild()) {
        if (child == node || child->hasDescendant(node)) {
            return true;
        }
    }
    return false;
}

INode* INode::findNode(std::string wanted) {
    if (name == wanted) {
        return this;
    }
    for (INode* child : children) {
        if (INode* found = child->findNode(wanted)) {
            return found;
        }
    }
    return nullptr;
}

bool INode::getWorldMatrix(INode* target, Matrix& out, const Matrix& incoming) {
    // In row-vector order the local transform applies before the parent's. The first path found in
    // child order wins.
    const Matrix accumulated = local * incoming;
    if (this == target) {
        out = accumulated;
        return true;
    }
    resetChildIterator();
    while (INode* child = nextChild()) {
        if (child->getWorldMatrix(target, out, accumulated)) {
            return true;
        }
    }
    return false;
}

void INode::printHierarchy(int depth, std::vector<INode*>& path) {
    if (depth == 0) {
        ORVEL_LOG("node hierarchy:");
    }
    std::string line;
    for (int i = 0; i < static_cast<int>(path.size()); ++i) {
        // Each ancestor's cursor is already past the branch being printed. A non-null current
        // child therefore means a later sibling follows at that depth, and the column keeps a bar.
        const bool siblingFollows = path[i]->currentChild() != nullptr;
        const bool isParent = i == depth - 1;
        if (isParent) {
            line += siblingFollows ? "+-" : "`-";
        } else {
            line += siblingFollows ? "| " : "  ";
        }
    }
    line.append("#").append(std::to_string(id)).append(": ").append(describeNodeKind(this));
    if (!name.empty()) {
        line.append(", \"").append(name).append("\"");
    }
    if (dynamic_cast<INodeRenderable*>(this)) {
        line += " (renderable)";
    }
    ORVEL_LOG("%s", line.c_str());

    resetChildIterator();
    path.push_back(this);
    while (INode* child = nextChild()) {
        child->printHierarchy(depth + 1, path);
    }
    path.pop_back();
}

}  // namespace orvel
