/*
 * Exercises the scene node tree through DummyNode, NodePointlight and Bone. The tests cover shared
 * id numbering, child and parent links with their child cursor, depth-first lookup by name,
 * world-matrix accumulation, and the reports logged when links are misused. Trees live on the
 * stack and are linked with addChild, and one test lets a linked node go out of scope to see it
 * unlink itself. Reports are caught with outputOf and compared as whole log lines, as are the
 * prefixes printHierarchy draws. The last tests tie the pointlight's constructor arguments to its
 * fields and check bone bind-pose and frame matrices numerically.
 */
#include "scene_support.h"

#include "core/matrix_kinds.h"
#include "gfx/bone.h"
#include "gfx/dummynode.h"
#include "gfx/nodepointlight.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvel;
using scenetest::hasLine;
using enginetest::outputOf;

namespace {

// These are the exact texts of the three error reports, matched whole against captured log lines,
// so they must stay equal to the engine's strings byte for byte.
const char* const repeatedParentReport =
    "ERROR:\tvittu ei addailla samaa nodee useempaan kertaan childiks samalle nodelle. sun koodis varmaan kaatuu kohta hähä";
const char* const secondParentReport = "ERROR:\tsoo soo tällä nodella ei saa olla useempaa parenttia";
const char* const missingParentReport = "ERROR:\töö näin ei pitäs käydä, struktit on jotenki sekasi";

// Only the position matters to the tests that use this helper.
NodePointlight makeLight(const Vector3& position) {
    return NodePointlight(position, Vector4(1.0f, 0.5f, 0.25f, 1.0f), 1.0f, 1.0f, 10.0f, 10.0f);
}

// All 16 elements are compared one by one. A tolerance of 0 demands exact equality, which holds
// when the same products are formed in the same order.
void expectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance) {
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(actual.m[k], expected.m[k], tolerance) << "element " << k;
    }
}

// root -> A, B; B -> C
struct SmallTree {
    // Members are built in the order root, a, b, c and destroyed in reverse, so children die
    // before their parents.
    DummyNode root, a, b, c;
    SmallTree() {
        root.addChild(&a);
        root.addChild(&b);
        b.addChild(&c);
    }
};

}  // namespace

TEST(SceneNode, IdsComeFromOneCounterAcrossKinds) {
    DummyNode first;
    NodePointlight light = makeLight(Vector3());
    Bone bone(0, Vector3(), Vector3(0.0f, 0.0f, 1.0f));
    DummyNode last;
    // Ids follow construction order across node kinds, so four nodes built in a row get first + 0
    // to first + 3.
    EXPECT_EQ(light.getId(), first.getId() + 1);
    EXPECT_EQ(bone.getId(), first.getId() + 2);
    EXPECT_EQ(last.getId(), first.getId() + 3);
}

TEST(SceneNode, TreeQueries) {
    SmallTree tree;
    DummyNode outsider;
    EXPECT_TRUE(tree.root.hasDescendant(&tree.c));
    EXPECT_FALSE(tree.root.hasDescendant(&outsider));
    EXPECT_FALSE(tree.c.hasDescendant(&tree.root));

    EXPECT_EQ(tree.root.getChild(1), &tree.b);
    EXPECT_EQ(tree.root.getChild(2), nullptr);
    // Index -1 is out of range yet returns A, while index 2 returns nullptr.
    EXPECT_EQ(tree.root.getChild(-1), &tree.a);
    EXPECT_EQ(tree.root.currentChild(), &tree.b) << "the cursor stands after the returned child";

    EXPECT_EQ(tree.root.getChildCount(), 2);
    // C has one parent, so index 1 and index -1 both give nullptr.
    EXPECT_EQ(tree.c.getParent(0), &tree.b);
    EXPECT_EQ(tree.c.getParent(1), nullptr);
    EXPECT_EQ(tree.c.getParent(-1), nullptr);
}

TEST(SceneNode, FindNodeTakesTheFirstInDepthFirstOrder) {
    SmallTree tree;
    tree.c.setName("twin");
    tree.b.setName("twin");
    // B is found before its child C because a node is checked before its descendants.
    EXPECT_EQ(tree.root.findNode("twin"), &tree.b);
    tree.root.setName("twin");
    // Once root shares the name it wins, since the search starts at the node itself.
    EXPECT_EQ(tree.root.findNode("twin"), &tree.root);
    // Only whole names match, so a prefix finds nothing.
    EXPECT_EQ(tree.root.findNode("twi"), nullptr);

    tree.root.setName("");
    tree.b.setName("");
    tree.a.setName("twin");  // A's subtree comes before B's
    EXPECT_EQ(tree.root.findNode("twin"), &tree.a);
}

TEST(SceneNode, WorldMatrixAccumulatesLocalOnTheLeft) {
    SmallTree tree;
    // Rotation and translation, and scale and translation, make l * r differ from r * l, so the
    // expected order of the product is really checked.
    const Matrix r = RotationZMatrix(0.5f) * TranslationMatrix(Vector3(1.0f, 2.0f, 3.0f));
    const Matrix l = ScaleMatrix(2.0f) * TranslationMatrix(Vector3(0.0f, 5.0f, 0.0f));
    tree.root.setTransform(r);
    tree.b.setTransform(l);

    // out starts as a scale of 7, so a call that left it alone could not match l * r.
    Matrix out = ScaleMatrix(7.0f);
    EXPECT_TRUE(tree.root.getWorldMatrix(&tree.b, out, Matrix()));
    expectMatrixNear(out, l * r, 0.0f);

    // C has the identity: its world matrix is B's.
    EXPECT_TRUE(tree.root.getWorldMatrix(&tree.c, out, Matrix()));
    expectMatrixNear(out, l * r, 0.0f);

    DummyNode outsider;
    const Matrix untouched = ScaleMatrix(7.0f);
    out = untouched;
    EXPECT_FALSE(tree.root.getWorldMatrix(&outsider, out, Matrix()));
    // For a node outside root's tree the call returns false and leaves out as it was.
    expectMatrixNear(out, untouched, 0.0f);
}

TEST(SceneNode, RepeatedChildIsReportedAndListedTwice) {
    DummyNode parent, child;
    parent.addChild(&child);
    // The second addChild of the same child is reported but still carried out, giving two child
    // entries and two parent links.
    const auto lines = outputOf([&] { parent.addChild(&child); }).log;
    EXPECT_TRUE(hasLine(lines, repeatedParentReport));
    EXPECT_EQ(parent.getChildCount(), 2);
    EXPECT_EQ(child.getParent(1), &parent);

    // Removing it erases the later entry and every parent link.
    parent.removeChild(&child);
    EXPECT_EQ(parent.getChildCount(), 1);
    EXPECT_EQ(child.getParent(0), nullptr);
}

TEST(SceneNode, SecondParentOfASingleParentNodeIsReportedAndKept) {
    DummyNode first, second;
    // INode(false) gives a node limited to one parent. The DummyNode links below take a second
    // parent with no report.
    INode single(false);
    first.addChild(&single);
    const auto lines = outputOf([&] { second.addChild(&single); }).log;
    EXPECT_TRUE(hasLine(lines, secondParentReport));
    // The rejected link is still made, at parent index 1.
    EXPECT_EQ(single.getParent(1), &second);

    DummyNode multiFirst, multiSecond, shared;
    multiFirst.addChild(&shared);
    const auto quiet = outputOf([&] { multiSecond.addChild(&shared); }).log;
    EXPECT_FALSE(hasLine(quiet, secondParentReport));
}

TEST(SceneNode, RemovingAFormerChildReportsTheMissingParent) {
    SmallTree tree;
    tree.root.removeAllChildren();
    EXPECT_EQ(tree.root.getChildCount(), 0);
    EXPECT_EQ(tree.a.getParent(0), nullptr);
    EXPECT_EQ(tree.b.getParent(0), nullptr);
    EXPECT_EQ(tree.root.getChild(0), nullptr);

    // A's parent link is already gone, so removing A again logs the missing-parent report and
    // changes no count.
    const auto lines = outputOf([&] { tree.root.removeChild(&tree.a); }).log;
    EXPECT_TRUE(hasLine(lines, missingParentReport));
    EXPECT_EQ(tree.root.getChildCount(), 0);
}

TEST(SceneNode, DestroyingANodeDetachesItFromChildrenAndParents) {
    DummyNode parent, child;
    {
        // middle is destroyed at the closing brace while still linked on both sides and while
        // parent's freshly reset cursor stands on it.
        DummyNode middle;
        parent.addChild(&middle);
        middle.addChild(&child);
        parent.resetChildIterator();
    }
    EXPECT_EQ(child.getParent(0), nullptr);
    EXPECT_EQ(parent.getChildCount(), 0);
    EXPECT_EQ(parent.nextChild(), nullptr) << "the cursor does not point at the destroyed node";
}

TEST(SceneNode, RemovingTheChildUnderTheCursorKeepsTheWalkGoing) {
    SmallTree tree;
    tree.root.resetChildIterator();
    // After the reset the cursor is at A. Removing A must move the cursor on so that the walk
    // continues with B.
    tree.root.removeChild(&tree.a);
    EXPECT_EQ(tree.root.nextChild(), &tree.b);
    EXPECT_EQ(tree.root.nextChild(), nullptr);
}

TEST(SceneNode, PrintHierarchyLinesAndPrefixes) {
    DummyNode root;
    root.setName("scene");
    NodePointlight light = makeLight(Vector3());
    DummyNode unnamed;
    root.addChild(&light);
    root.addChild(&unnamed);

    // printHierarchy pushes and pops path as it descends, so path must be empty again after the
    // call.
    std::vector<INode*> path;
    const auto lines = outputOf([&] { root.printHierarchy(0, path); }).log;
    // The root line has no prefix. Each child gets +- unless it is the last one, which gets `-,
    // and a name is added in quotes only when one is set.
    const std::vector<std::string> expected = {
        "Log:\tnode hierarchy:",
        "Log:\t#" + std::to_string(root.getId()) + ": DummyNode, \"scene\"",
        "Log:\t+-#" + std::to_string(light.getId()) + ": NodePointlight",
        "Log:\t`-#" + std::to_string(unnamed.getId()) + ": DummyNode",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(path.empty());
}

TEST(SceneNode, PrintHierarchyDeeperPrefixes) {
    // root -> A (-> A1), B (-> B1); a bone is of no listed kind.
    DummyNode root, a, a1, b;
    Bone b1(0, Vector3(), Vector3(0.0f, 0.0f, 1.0f));
    // The percent sign shows the name is printed as text and not read as a format string.
    b1.setName("100% bone");
    root.addChild(&a);
    a.addChild(&a1);
    root.addChild(&b);
    b.addChild(&b1);

    std::vector<INode*> path;
    const auto lines = outputOf([&] { root.printHierarchy(0, path); }).log;
    auto id = [](const INode& node) { return std::to_string(node.getId()); };
    // Below a child that is not last, the column carries "| ", and below a last child it carries
    // two spaces, so A1 gets "| `-" and B1 "  `-".
    const std::vector<std::string> expected = {
        "Log:\tnode hierarchy:",
        "Log:\t#" + id(root) + ": DummyNode",
        "Log:\t+-#" + id(a) + ": DummyNode",
        "Log:\t| `-#" + id(a1) + ": DummyNode",
        "Log:\t`-#" + id(b) + ": DummyNode",
        "Log:\t  `-#" + id(b1) + ": [unknown], \"100% bone\"",
    };
    EXPECT_EQ(lines, expected);
}

TEST(SceneNode, PointlightStandsAtItsPositionAndLights) {
    // The checks tie the fourth argument to attLin and the fifth to attQuad, and expect intensity
    // and attConst both to be 1.
    const NodePointlight light(Vector3(1.0f, 2.0f, 3.0f), Vector4(0.5f, 0.25f, 1.0f, 1.0f), 7.0f, 2.0f, 10.0f, 11.0f);
    // The position is stored as the translation of the node's transform.
    const Vector3 position = light.getTransform().getTranslation();
    EXPECT_EQ(position, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light.getColor().y, 0.25f);
    EXPECT_EQ(light.attLin, 2.0f);
    EXPECT_EQ(light.attQuad, 10.0f);
    EXPECT_EQ(light.getIntensity(), 1.0f);
    EXPECT_EQ(light.attConst, 1.0f);
}

TEST(SceneNode, BoneInBindPoseHasTheIdentitySkinMatrix) {
    // A freshly built bone is in its bind pose, so its skin matrix is the identity within 1e-5.
    Bone bone(3, Vector3(1.0f, -2.0f, 4.0f), Vector3(0.2f, 0.9f, -0.4f));
    expectMatrixNear(bone.getSkinMatrix(), Matrix(), 1e-5f);

    // Moved and stored again as the bind pose: still the identity.
    bone.position = Vector3(-3.0f, 0.5f, 2.0f);
    bone.direction = Vector3(0.0f, 0.0f, 1.0f);
    // The current position and direction become the new bind pose.
    bone.storeBindPose();
    expectMatrixNear(bone.getSkinMatrix(), Matrix(), 1e-5f);
    // The first constructor argument is kept as the palette index.
    EXPECT_EQ(bone.getPaletteIndex(), 3);
}

TEST(SceneNode, BoneFrameMatrixRows) {
    const Bone bone(0, Vector3(), Vector3(0.0f, 0.0f, 1.0f));
    const Matrix frame = bone.getFrameMatrix(Vector3(0.0f, 0.0f, 2.0f));
    // u = (1,1,1) x (0,0,2) = (2,-2,0), normalised; v = u x d.
    const float h = std::sqrt(0.5f);
    // The rows are u, then d normalised to (0,0,1), then v = (-h,-h,0), then (0,0,0,1).
    const float expected[16] = {h, -h, 0, 0, 0, 0, 1, 0, -h, -h, 0, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(frame.m[k], expected[k], 1e-6f) << "element " << k;
    }

    // Parallel to (1, 1, 1): rows 0 and 2 are zero.
    const Matrix parallel = bone.getFrameMatrix(Vector3(1.0f, 1.0f, 1.0f));
    // Elements 0 to 2 and 8 to 10 are the x, y and z of rows 0 and 2. With d parallel to (1,1,1)
    // the cross product vanishes, and v built from it vanishes too.
    for (int k : {0, 1, 2, 8, 9, 10}) {
        EXPECT_EQ(parallel.m[k], 0.0f) << "element " << k;
    }
}
