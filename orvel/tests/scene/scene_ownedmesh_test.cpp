/*
 * Tests the resource handler's record of the meshes it creates. createMesh logs and records a
 * mesh, deleteMesh logs and deletes only recorded meshes, and destroy deletes the rest and reports
 * their count. Both tests use the one ResourceHandler instance, so they start from or end with
 * destroy to leave the record empty. WatchedNode children show that deleting a mesh unlinks its
 * children without deleting them.
 */
#include "scene_support.h"

#include "demo/resourcehandler.h"
#include "gfx/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

using scenetest::hasLine;
using enginetest::outputOf;

namespace {

// Counts its destructions, so the handler's deletes can be seen.
int destroyedChildren = 0;

struct WatchedNode : orvel::INode {
    // Passing true makes a node that may take more than one parent.
    WatchedNode() : INode(true) {}
    ~WatchedNode() override { ++destroyedChildren; }
};

}  // namespace

TEST(OwnedMeshes, CreatedAndDeletedMeshIsGoneFromTheCleanup) {
    ResourceHandler* handler = ResourceHandler::instance();
    handler->destroy();  // start from an empty record

    std::vector<std::string> lines = outputOf([&] {
        orvel::Mesh* kept = handler->createMesh(100, 50);
        orvel::Mesh* deleted = handler->createMesh();
        handler->deleteMesh(deleted);
        // The second delete of the same pointer is reported and deletes nothing, so the delete
        // line appears only once.
        handler->deleteMesh(deleted);
        EXPECT_NE(kept, nullptr);
    }).log;
    EXPECT_TRUE(hasLine(lines, "Log:\tCreating a mesh instance with maxVert = 100, maxTri = 50."));
    EXPECT_TRUE(hasLine(lines, "Log:\tCreating a mesh instance with maxVert = 0, maxTri = 0."));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Log:\tDeleting a mesh instance."), 1);
    EXPECT_TRUE(hasLine(lines, "ERROR:\tTried to delete non-allocated mesh."));

    lines = outputOf([&] { handler->destroy(); }).log;
    // Only kept remains, so the first cleanup counts 1 and the repeated one counts 0.
    EXPECT_TRUE(hasLine(lines, "Log:\tCleaning up meshes. 1 meshes were allocated."));
    lines = outputOf([&] { handler->destroy(); }).log;
    EXPECT_TRUE(hasLine(lines, "Log:\tCleaning up meshes. 0 meshes were allocated."));
}

TEST(OwnedMeshes, CleanupDeletesOnlyLiveOwnedMeshes) {
    ResourceHandler* handler = ResourceHandler::instance();
    orvel::Mesh* alive = handler->createMesh(3, 1);
    orvel::Mesh* gone = handler->createMesh(3, 1);
    WatchedNode aliveChild, goneChild;
    alive->addChild(&aliveChild);
    gone->addChild(&goneChild);
    // Deleting gone unlinks goneChild but, as the destruction count shows, does not destroy it.
    handler->deleteMesh(gone);
    EXPECT_EQ(goneChild.getParent(0), nullptr) << "the deleted mesh let go of its child";

    // This mesh lives on the stack and the handler never created it, so deleteMesh must refuse it.
    orvel::Mesh foreign(0, 0);
    const auto lines = outputOf([&] { handler->deleteMesh(&foreign); }).log;
    EXPECT_TRUE(hasLine(lines, "ERROR:\tTried to delete non-allocated mesh."));

    handler->destroy();
    EXPECT_EQ(aliveChild.getParent(0), nullptr) << "the cleanup deleted the live mesh";
    // Neither deleteMesh nor destroy deleted a child node; both children are still alive on the
    // stack.
    EXPECT_EQ(destroyedChildren, 0) << "a mesh deletes no other node";
}
