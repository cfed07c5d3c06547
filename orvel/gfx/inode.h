// The scene-graph node: id, name, local matrix, ordered children, parents and a shared child cursor.
#pragma once

#include "core/matrix.h"

#include <list>
#include <map>
#include <string>
#include <vector>

namespace orvel {

class INode {
public:
    explicit INode(bool allowMultipleParents);
    // Detaches this node from its children and from any parent that still lists it;
    // no other node is destroyed.
    virtual ~INode();

    virtual void update(const Matrix& world, float time);
    virtual bool isRenderable();

    INode(const INode&) = delete;
    INode& operator=(const INode&) = delete;

    void setName(std::string name);
    const std::string& getName() const { return name; }
    int getId() const { return id; }

    void setTransform(const Matrix& matrix) { local = matrix; }
    Matrix getTransform() const { return local; }

    int getChildCount() const { return static_cast<int>(children.size()); }

    void addChild(INode* child);
    void addParent(INode* parent);
    void removeChild(INode* child);
    void removeParent(INode* parent);
    void removeAllChildren();

    // The child cursor, shared by every walk of this node's children.
    void resetChildIterator();
    INode* nextChild();
    INode* currentChild() const;

    // Child i counted from 0 (a negative i gives the first); null past the end.
    // Leaves the cursor after the returned child.
    INode* getChild(int i);
    INode* getParent(int i) const;

    bool hasDescendant(INode* node);
    // This node or the first of its subtree, depth-first in child order, with exactly this name.
    INode* findNode(std::string name);
    // Writes target's matrix accumulated from `incoming` (local on the left, down the tree).
    bool getWorldMatrix(INode* target, Matrix& out, const Matrix& incoming);
    // Logs the subtree as a text tree; start with depth 0 and an empty path.
    void printHierarchy(int depth, std::vector<INode*>& path);

private:
    using ChildList = std::list<INode*>;

    // Erases every entry of `child` from the children list and the index, keeping the cursor valid.
    void forgetChild(INode* child);
    void eraseChildEntry(ChildList::iterator entry);

    int id;
    ChildList children;
    std::vector<INode*> parents;
    std::map<INode*, ChildList::iterator> childIndex;
    ChildList::iterator childCursor;
    std::string name;
    bool allowMultipleParents;
    Matrix local;
};

}  // namespace orvel
