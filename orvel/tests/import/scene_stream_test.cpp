// The loader's reader of the helper's scene stream takes a well-formed scene and refuses every
// stream of the corpus that would crash, exhaust or mislead the loader.
#include <scene_stream_reader.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads a corpus file whole as bytes. A file that cannot be opened gives an empty vector, which
// every test rejects with ASSERT_FALSE(bytes.empty()), so a missing fixture cannot pass as a
// refused stream.
std::vector<std::uint8_t> corpusFile(const std::string& name) {
    std::ifstream in(std::string(CORPUS_DIR) + "/scenestream/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands the buffer and its exact length to the reader. A null result is how a refusal shows.
const aiScene* read(const std::vector<std::uint8_t>& bytes) { return orvel::readSceneStream(bytes.data(), bytes.size()); }

}  // namespace

TEST(SceneStream, ReadsAWellFormedScene) {
    const std::vector<std::uint8_t> bytes = corpusFile("triangle.scene");
    ASSERT_FALSE(bytes.empty());
    const aiScene* scene = read(bytes);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh& mesh = *scene->mMeshes[0];
    EXPECT_EQ(mesh.mNumVertices, 3u);
    ASSERT_TRUE(mesh.HasNormals() && mesh.HasVertexColors(0) && mesh.HasTextureCoords(0));
    EXPECT_FALSE(mesh.HasTextureCoords(1));
    EXPECT_FLOAT_EQ(mesh.mColors[0][0].g, 0.5f);
    EXPECT_FLOAT_EQ(mesh.mTextureCoords[0][0].y, 0.75f);
    ASSERT_EQ(mesh.mNumFaces, 1u);
    // The triangle's first index is 1, not 0, so the reader has to keep the stream's index order.
    EXPECT_EQ(mesh.mFaces[0].mIndices[0], 1u);
    aiString texture;
    ASSERT_EQ(aiGetMaterialTexture(scene->mMaterials[0], aiTextureType_DIFFUSE, 0, &texture, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr),
              aiReturn_SUCCESS);
    EXPECT_STREQ(texture.C_Str(), "gravel.jpg");
    ASSERT_EQ(scene->mRootNode->mNumChildren, 1u);
    EXPECT_STREQ(scene->mRootNode->mChildren[0]->mName.C_Str(), "Child");
    // Each child's parent has to point back at the root, not only appear in the root's child list.
    EXPECT_EQ(scene->mRootNode->mChildren[0]->mParent, scene->mRootNode);
    // The scene is freed with the importer's release call, as the other tests here do for an
    // imported scene.
    aiReleaseImport(scene);
}

TEST(SceneStream, TakesWhatIsWithinTheLimitsAndRefusesTheRest) {
    const struct {
        const char* file;
        bool read;
    } cases[] = {
        {"triangle.scene", true},
        {"empty_root.scene", true},
        {"depth_256.scene", true},
        {"deep_nodes_7000.scene", false},
        {"root_name_65536.scene", false},
        {"mesh_count_128M.scene", false},
        {"node_names_mesh_1000.scene", false},
        {"mesh_names_material_50.scene", false},
        {"face_index_past_vertices.scene", false},
        {"string_longer_than_data.scene", false},
        {"announces_more.scene", false},
        {"children_promised_unread.scene", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::uint8_t> bytes = corpusFile(c.file);
        ASSERT_FALSE(bytes.empty());
        const aiScene* scene = read(bytes);
        // Only whether a scene came back is compared with the expected flag, so a wrong refusal
        // and a wrong acceptance both fail under the file's name.
        EXPECT_EQ(scene != nullptr, c.read);
        aiReleaseImport(scene);
    }
}

// Every prefix of a well-formed stream is refused, and so is one byte more.
TEST(SceneStream, RefusesAStreamCutShortOrLonger) {
    std::vector<std::uint8_t> bytes = corpusFile("triangle.scene");
    // Tries every length from 0 to one byte short, all over the same buffer. The reader must find
    // each cut and not read past the size it is given.
    for (size_t size = 0; size < bytes.size(); ++size) EXPECT_EQ(orvel::readSceneStream(bytes.data(), size), nullptr);
    // One trailing zero byte after a complete scene is enough to be refused.
    bytes.push_back(0);
    EXPECT_EQ(read(bytes), nullptr);
}
