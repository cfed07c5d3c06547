// The demo object's engine scene: its composer and the two imported model trees.
#include "loader_support.h"
#include "democlient.h"
#include "scenecomposer.h"

#include "gfx/dummynode.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/scene.h"
#include "gfx/texture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using loadertest::outputOf;

namespace {

// Global log of ProbeNode destructions in the order they ran, so a test can check the order in
// which DemoClient deletes its trees.
std::vector<std::string> deleted;

// A tree root that records its deletion.
class ProbeNode : public orvel::DummyNode {
public:
    explicit ProbeNode(std::string label) : label(std::move(label)) {}
    // Appends the label during destruction, so each entry marks the moment that root was deleted.
    ~ProbeNode() override { deleted.push_back(label); }

private:
    std::string label;
};

class DemoSceneTest : public loadertest::EngineTest {
protected:
    // Returns the position of the first message equal to the given one, or the message count when
    // none matches, which is past every real index.
    static size_t lineIndex(const loadertest::Output& output, const std::string& message) {
        const std::vector<std::string> messages = output.messages();
        return size_t(std::find(messages.begin(), messages.end(), message) - messages.begin());
    }
};

}  // namespace

// Constructing DemoClient must log the loader's construction, then the donut load, then the paski
// load. Each tree must be a DummyNode whose one MeshInstance child carries the model's name and
// whose mesh is that name plus "Mesh".
TEST_F(DemoSceneTest, ConstructionMakesTheComposerAndImportsDonutThenPaski) {
    DemoClient* client = nullptr;
    const auto output = outputOf([&] { client = new DemoClient(); });

    ASSERT_NE(client->composer, nullptr);
    EXPECT_NE(client->composer->scene, nullptr);
    ASSERT_NE(client->gravelTexture, nullptr);
    EXPECT_GT(client->gravelTexture->getWidth(), 0);

    // Only paski's presence is asserted. A missing donut line would give the message count, which
    // is not below paski, so EXPECT_LT(donut, paski) would fail.
    const size_t loader = lineIndex(output, "SceneLoader::Sceneloader()");
    const size_t donut = lineIndex(output, "load data/donut.x. 1 meshes and shit");
    const size_t paski = lineIndex(output, "load data/paski.x. 1 meshes and shit");
    ASSERT_LT(paski, output.log.size());
    EXPECT_LT(loader, donut);
    EXPECT_LT(donut, paski);

    struct Tree {
        orvel::INode* root;
        const char* name;
    };
    // Both trees get the same checks; SCOPED_TRACE tags any failure with the tree's name.
    for (const Tree& tree : {Tree{client->donutTree, "Donut"}, Tree{client->paskiTree, "Paski"}}) {
        SCOPED_TRACE(tree.name);
        ASSERT_NE(dynamic_cast<orvel::DummyNode*>(tree.root), nullptr);
        ASSERT_EQ(tree.root->getChildCount(), 1);
        orvel::INode* instance = tree.root->getChild(0);
        ASSERT_NE(dynamic_cast<orvel::MeshInstance*>(instance), nullptr);
        EXPECT_EQ(instance->getName(), tree.name);
        EXPECT_EQ(instance->getChild(0)->getName(), std::string(tree.name) + "Mesh");
    }

    // Deleting the roots leaves their instances, now without a parent.
    orvel::INode* donutInstance = client->donutTree->getChild(0);
    delete client;
    EXPECT_EQ(donutInstance->getParent(0), nullptr);
}

// Construction runs from an empty temporary directory so the relative paths data/donut.x and
// data/paski.x cannot be found. Each failure must be logged and leave its tree null.
TEST_F(DemoSceneTest, WithoutModelFilesBothTreesStayNullAndNothingIsDeleted) {
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "composer_no_data";
    std::filesystem::create_directories(empty);
    // The working directory is process-wide, so it is put back right after construction and before
    // any expectation. A failing check therefore cannot leave later tests in the empty directory.
    std::filesystem::current_path(empty);

    DemoClient* client = nullptr;
    const auto output = outputOf([&] { client = new DemoClient(); });
    std::filesystem::current_path(workingDirectory);

    EXPECT_TRUE(output.logged("file data/donut.x sucks"));
    EXPECT_TRUE(output.logged("file data/paski.x sucks"));
    EXPECT_NE(client->composer, nullptr);
    EXPECT_EQ(client->donutTree, nullptr);
    EXPECT_EQ(client->paskiTree, nullptr);
    delete client;
}

// The real trees are deleted and replaced with probes, so only the probes record. DemoClient's
// destructor must delete paskiTree before donutTree.
TEST_F(DemoSceneTest, DestructionDeletesPaskiThenDonut) {
    DemoClient* client = new DemoClient();
    delete client->donutTree;
    delete client->paskiTree;
    client->donutTree = new ProbeNode("donut");
    client->paskiTree = new ProbeNode("paski");
    // deleted is global and may hold entries from earlier tests. Clearing it just before delete
    // leaves only this destruction's records.
    deleted.clear();
    delete client;
    EXPECT_EQ(deleted, (std::vector<std::string>{"paski", "donut"}));
}
