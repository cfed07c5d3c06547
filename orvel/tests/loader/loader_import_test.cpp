// Importing small model files: the log, the node tree, the materials and the GPU vertex data.
#include "loader_support.h"

#include "demo/resourcehandler.h"
#include "gfx/dummynode.h"
#include "gfx/material.h"
#include "gfx/mesh.h"
#include "gfx/meshinstance.h"
#include "gfx/sceneloader.h"
#include "gfx/texture.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <layer/d3d9_testing.h>
#include <read_back.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace orvel;
using loadertest::callsOf;
using loadertest::Output;
using loadertest::outputOf;
using loadertest::traceOf;

namespace {

// Root (no mesh) > A (no mesh, moved by 5 along x) > B (scaled by 2, moved by 7 along y) with one
// mesh: a triangle and a quad, with normals, one texture set, vertex colours and a textured material.
std::string treeX() {
    // The texture name is joined from LOADER_DATA_DIR, so the image is found wherever the test
    // runs. The first test expects this same absolute path in its log line.
    return std::string("xof 0303txt 0032\n"
                       "Frame Root {\n"
                       " FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }\n"
                       " Frame A {\n"
                       "  FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,5.0,0.0,0.0,1.0;; }\n"
                       "  Frame B {\n"
                       "   FrameTransformMatrix { 2.0,0.0,0.0,0.0,0.0,2.0,0.0,0.0,0.0,0.0,2.0,0.0,0.0,7.0,0.0,1.0;; }\n"
                       "   Mesh Tri {\n"
                       "    4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;1.0;0.0;;\n"
                       "    2; 3;0,1,2;, 4;0,1,3,2;;\n"
                       "    MeshNormals { 4; 0.0;0.0;1.0;, 0.0;0.0;1.0;, 0.0;0.0;1.0;, 0.0;0.0;1.0;; 2; 3;0,1,2;, 4;0,1,3,2;; }\n"
                       "    MeshTextureCoords { 4; 0.25;0.75;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;; }\n"
                       "    MeshVertexColors { 4; 0;1.0;0.5;0.0;1.0;;, 1;0.0;0.0;1.0;0.5;;, 2;1.0;1.0;1.0;1.0;;, 3;0.0;0.0;0.0;0.0;;; }\n"
                       "    MeshMaterialList { 1; 2; 0, 0;;\n"
                       "     Material Red { 1.0;0.0;0.0;0.5;; 8.0; 0.2;0.3;0.4;; 0.0;0.0;0.0;;\n"
                       "      TextureFilename { \"") +
           LOADER_DATA_DIR + "/gravel.jpg\"; }\n"
                             "     }\n"
                             "    }\n"
                             "   }\n"
                             "  }\n"
                             " }\n"
                             "}\n";
}

// Two meshes outside any frame: the importer hangs both on its root node.
const char* kTwoMeshesX =
    "xof 0303txt 0032\n"
    "Mesh First { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n"
    "Mesh Second { 3; 0.0;0.0;1.0;, 1.0;0.0;1.0;, 0.0;1.0;1.0;; 1; 3;0,1,2;; }\n";

// Positions only: a triangle, a quad and a line.
const char* kPlainObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 2 3 4\nl 1 2\n";

// Ambient, diffuse and specular are each given as a different colour, so a colour stored in the
// wrong field shows up.
const char* kLitMtl = "newmtl shiny\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\n";
// The material library is named relative to the model, so lit.mtl has to be written into the same
// fixture folder before this file loads.
const char* kLitObj = "mtllib lit.mtl\no thing\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl shiny\nf 1 2 3\n";

// Each test process writes its fixtures in a folder of its own, removed when the process ends.
struct FixtureFolder {
    // The process id keeps the folders of parallel test processes apart. The trailing slash lets
    // fixture names be appended directly.
    const std::string path = testing::TempDir() + "loader-" + std::to_string(getpid()) + "/";
    // Errors go into an error_code rather than an exception, because this runs during static
    // destruction at process exit.
    ~FixtureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string fixtureFolder() {
    // A function-local static is built on the first call and destroyed at exit, so the folder is
    // removed once, after every test has run.
    static const FixtureFolder folder;
    // Runs on every call; an existing folder is left as it is.
    std::filesystem::create_directories(folder.path);
    return folder.path;
}

std::string fixture(const std::string& name, const std::string& text) {
    const std::string path = fixtureFolder() + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned. A fixture with the same name is overwritten, which
    // lets several tests write loader_tree.x.
    std::ofstream(path) << text;
    return path;
}

// Each component is compared on its own with EXPECT_FLOAT_EQ, so a failure names the component
// that differs.
void expectVector(const Vector4& actual, const Vector4& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

// A mesh instance's first child holds its Mesh. The result is null when that child is some other
// node, and callers assert on it.
Mesh* meshOf(INode* instance) { return dynamic_cast<Mesh*>(instance->getChild(0)); }

using LoaderImport = loadertest::EngineTest;

}  // namespace

TEST_F(LoaderImport, LogsItsStepsAndFlattensTheTreeBelowTheRoot) {
    const std::string path = fixture("loader_tree.x", treeX());
    SceneLoader loader;
    INode* root = nullptr;
    const auto output = outputOf([&] { root = loader.Load(path.c_str(), false, false, Matrix()); });

    const std::string texture = std::string(LOADER_DATA_DIR) + "/gravel.jpg";
    // The same list stands on both sides: the filtered log must hold exactly these messages, in
    // this order.
    EXPECT_EQ(output.only({"SceneLoader::Load", "start load", "load " + path + ". 1 meshes and shit",
                           "Transformating vertices :-)", "dun that ^^  (1/1)",
                           "Diffuse texture \"" + texture + "\" loaded.", "END load"}),
              (std::vector<std::string>{"SceneLoader::Load", "start load", "load " + path + ". 1 meshes and shit",
                                        "Transformating vertices :-)", "dun that ^^  (1/1)",
                                        "Diffuse texture \"" + texture + "\" loaded.", "END load"}));
    EXPECT_EQ(output.assertions, 0);

    ASSERT_NE(dynamic_cast<DummyNode*>(root), nullptr);
    EXPECT_EQ(root, loader.rootNode);
    EXPECT_EQ(root->getName(), "Root");
    // Two children although B is nested inside A in the file: the nodes below the root are hung
    // directly on the root.
    ASSERT_EQ(root->getChildCount(), 2);

    INode* a = root->getChild(0);
    ASSERT_NE(dynamic_cast<DummyNode*>(a), nullptr);
    EXPECT_EQ(a->getName(), "A");
    // A keeps its own translation but no longer has B below it.
    EXPECT_EQ(a->getChildCount(), 0);
    EXPECT_EQ(a->getTransform().getTranslation(), Vector3(5.0f, 0.0f, 0.0f));

    // B's own transform alone; A's translation is not applied to it.
    auto* b = dynamic_cast<MeshInstance*>(root->getChild(1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName(), "B");
    const Matrix local = b->getTransform();
    EXPECT_EQ(local.getTranslation(), Vector3(0.0f, 7.0f, 0.0f));
    // The scale of 2 sits on the diagonal. With _14 at 0, the translation of (0, 7, 0) is read
    // from the fourth row, not the fourth column.
    EXPECT_EQ(local._11, 2.0f);
    EXPECT_EQ(local._22, 2.0f);
    EXPECT_EQ(local._14, 0.0f);
    ASSERT_EQ(b->getChildCount(), 1);
    Mesh* mesh = meshOf(b);
    ASSERT_NE(mesh, nullptr);
    // The mesh takes its instance's name with "Mesh" appended.
    EXPECT_EQ(mesh->getName(), "BMesh");
    EXPECT_EQ(loader.meshes, std::vector<Mesh*>{mesh});
    // One material index per mesh: mesh 0 uses material 0.
    EXPECT_EQ(loader.materialIndices, std::vector<uint32_t>{0});

    // The file gives no ambient colour, so the default stays.
    ASSERT_EQ(loader.materials.size(), 1u);
    const Material& material = b->getMaterial();
    expectVector(material.ambient, Material().ambient);
    // The diffuse colour is Red's face colour with its alpha of 0.5. The specular colour takes the
    // file's 0.2, 0.3, 0.4 with alpha 1.
    expectVector(material.diffuse, Vector4(1.0f, 0.0f, 0.0f, 0.5f));
    expectVector(material.specular, Vector4(0.2f, 0.3f, 0.4f, 1.0f));
    ASSERT_NE(material.diffuseTexture, nullptr);
    // The instance points at the same texture object as the loader's material, not at a second
    // load of the image.
    EXPECT_EQ(material.diffuseTexture, loader.materials[0]->diffuseTexture);
    // A width above zero shows the JPEG was actually decoded.
    EXPECT_GT(material.diffuseTexture->getWidth(), 0);
    EXPECT_EQ(material.normalMap, nullptr);
}

TEST_F(LoaderImport, MeshDrawsTheFileDataAndKeepsItsNormals) {
    const std::string path = fixture("loader_tree.x", treeX());
    SceneLoader loader;
    // Child 1 of the root is B, the mesh instance.
    Mesh* mesh = meshOf(loader.Load(path.c_str(), false, false, Matrix())->getChild(1));
    ASSERT_NE(mesh, nullptr);

    // The importer gives each face corner its own vertex: 3 + 4; the quad yields one triangle.
    const auto trace = traceOf([&] { mesh->render(); });
    // Seven vertices, one per face corner (3 + 4), and two primitives: the quad contributes one
    // triangle.
    EXPECT_EQ(callsOf(trace, "DrawIndexedPrimitive"),
              std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 7, 0, 2)"});
    // Reads back the first two vertices of the draw from the device.
    const std::vector<VertexData> vertices = enginetest::drawnVertices<VertexData>(device, 2);
    ASSERT_EQ(vertices.size(), 2u);
    // The importer hands over (0.25, 0.25) and normal (0, 0, -1) for the first corner.
    EXPECT_EQ(vertices[0].color, 0xFF7F00FFu);
    EXPECT_EQ(vertices[0].normal, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_FLOAT_EQ(vertices[0].uv0.x, 0.25f);
    // Set 0's v is flipped to 1 − v, so the importer's 0.25 comes out as the file's 0.75.
    EXPECT_FLOAT_EQ(vertices[0].uv0.y, 0.75f);
    // The file has a single texture set, so uv1 is a copy of uv0.
    EXPECT_FLOAT_EQ(vertices[0].uv1.y, 0.75f);
    // (0, 0, 1, 0.5) packs to blue 0xFF and alpha 0x7F.
    EXPECT_EQ(vertices[1].color, 0x0000FF7Fu);

    // The file's normals are kept: asking for normals leaves the uploaded state alone.
    mesh->calculateNormals();
    EXPECT_EQ(mesh->getSyncState(), Mesh::InSync);
}

TEST_F(LoaderImport, PositionsOnlyMeshIsWhiteAndComputesItsNormals) {
    const std::string path = fixture("loader_plain.obj", kPlainObj);
    SceneLoader loader;
    INode* root = loader.Load(path.c_str(), false, false, Matrix());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildCount(), 1);
    Mesh* mesh = meshOf(root->getChild(0));
    ASSERT_NE(mesh, nullptr);

    // Triangle and quad give one triangle each; the line gives none.
    const auto trace = traceOf([&] { mesh->render(); });
    // Nine vertices (3 + 4 + 2, the line's two included) but only two triangles: the line gives
    // none.
    EXPECT_EQ(callsOf(trace, "DrawIndexedPrimitive"),
              std::vector<std::string>{"DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 9, 0, 2)"});
    // Only the first vertex is read back.
    const std::vector<VertexData> vertices = enginetest::drawnVertices<VertexData>(device, 1);
    ASSERT_EQ(vertices.size(), 1u);
    // Without colours, normals or texture sets, a vertex is white with a zero normal and zero
    // texture coordinates.
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(vertices[0].normal, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(vertices[0].uv0.x, 0.0f);
    EXPECT_EQ(vertices[0].uv1.y, 0.0f);

    mesh->calculateNormals();
    // With no normals in the file, asking for them changes the editable data, so the mesh no
    // longer matches what was uploaded.
    EXPECT_EQ(mesh->getSyncState(), Mesh::EditableChanged);
}

TEST_F(LoaderImport, MaterialColoursGoToTheirOwnFields) {
    // Written first, under the name the OBJ's mtllib line gives, so the import finds it.
    fixture("lit.mtl", kLitMtl);
    const std::string path = fixture("loader_lit.obj", kLitObj);
    SceneLoader loader;
    INode* root = loader.Load(path.c_str(), false, false, Matrix());
    ASSERT_NE(root, nullptr);
    auto* thing = dynamic_cast<MeshInstance*>(root->findNode("thing"));
    ASSERT_NE(thing, nullptr);
    // Two materials, with the mesh on index 1: the material the file defines is not the first
    // entry in the list.
    EXPECT_EQ(loader.materials.size(), 2u);
    EXPECT_EQ(loader.materialIndices, std::vector<uint32_t>{1});
    // Ka, Kd and Ks each land in their own field, with alpha 1.
    expectVector(thing->getMaterial().ambient, Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    expectVector(thing->getMaterial().diffuse, Vector4(0.4f, 0.5f, 0.6f, 1.0f));
    expectVector(thing->getMaterial().specular, Vector4(0.7f, 0.8f, 0.9f, 1.0f));
    EXPECT_EQ(thing->getMaterial().diffuseTexture, nullptr);
}

TEST_F(LoaderImport, RootWithMeshesBecomesAnUnnamedIdentityDummy) {
    const std::string path = fixture("loader_two.x", kTwoMeshesX);
    SceneLoader loader;
    INode* root = loader.Load(path.c_str(), false, false, Matrix());
    ASSERT_NE(dynamic_cast<DummyNode*>(root), nullptr);
    // A root holding meshes itself yields a dummy with an empty name and an identity transform.
    // Its meshes become child instances, in the order of loader.meshes.
    EXPECT_EQ(root->getName(), "");
    EXPECT_EQ(root->getTransform().getTranslation(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(root->getTransform()._11, 1.0f);
    ASSERT_EQ(root->getChildCount(), 2);
    ASSERT_EQ(loader.meshes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        INode* instance = root->getChild(i);
        ASSERT_NE(dynamic_cast<MeshInstance*>(instance), nullptr);
        EXPECT_EQ(meshOf(instance), loader.meshes[i]);
        // Both instances carry the importer's name for its root node.
        EXPECT_EQ(meshOf(instance)->getName(), instance->getName() + "Mesh");
    }
}

TEST_F(LoaderImport, LaterLoadsLeaveEarlierTreesAloneAndAFailedOneEmptiesTheLists) {
    const std::string treePath = fixture("loader_tree.x", treeX());
    const std::string twoPath = fixture("loader_two.x", kTwoMeshesX);
    SceneLoader loader;
    INode* first = loader.Load(treePath.c_str(), false, false, Matrix());
    ASSERT_NE(first, nullptr);
    INode* second = loader.Load(twoPath.c_str(), false, false, Matrix());
    ASSERT_NE(second, nullptr);
    // Each load returns a new root.
    EXPECT_NE(second, first);
    // Only the second file's two meshes remain in the list: each load starts the lists again.
    EXPECT_EQ(loader.meshes.size(), 2u);

    // This path is never written, so the import fails.
    const std::string missing = fixtureFolder() + "loader_missing.x";
    // Starting from a non-null value shows that the failed load really returns null.
    INode* none = second;
    const auto output = outputOf([&] { none = loader.Load(missing.c_str(), false, false, Matrix()); });
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(output.logged("file " + missing + " sucks"));
    // The failure stops the load before its final log line.
    EXPECT_FALSE(output.logged("END load"));
    EXPECT_EQ(output.assertions, 0);
    // A failed load also empties every list and clears rootNode, rather than keeping the previous
    // file's results.
    EXPECT_TRUE(loader.meshes.empty());
    EXPECT_TRUE(loader.materials.empty());
    EXPECT_TRUE(loader.materialIndices.empty());
    EXPECT_EQ(loader.rootNode, nullptr);

    // The first load's tree is still readable and unchanged after two more loads on the same
    // loader.
    EXPECT_EQ(first->getName(), "Root");
    ASSERT_EQ(first->getChildCount(), 2);
    EXPECT_EQ(first->getChild(1)->getName(), "B");
    EXPECT_EQ(meshOf(first->getChild(1))->getName(), "BMesh");
    EXPECT_EQ(second->getChildCount(), 2);
}

TEST_F(LoaderImport, MalformedXFilesNeverReachTheImporter) {
    // A face index equal to the vertex count, and a binary file cut short.
    const std::string pastTheEnd =
        fixture("loader_past_end.x", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }\n");
    // The length of 24 is passed explicitly so the embedded zero bytes are kept. Built from the
    // literal alone, the string would stop at its first zero.
    const std::string cut = fixture("loader_cut.x", std::string("xof 0303bin 0032\x01\x00\x04\x00\x00\x00Me", 24));
    // A material list without the material its face index names: the importer would look it up.
    const std::string noMaterials = fixture(
        "loader_no_materials.x",
        "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; } }\n");
    // Two material lists in one mesh, which the importer would merge.
    const std::string twoLists = fixture(
        "loader_two_lists.x", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                              " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } }\n"
                              " MeshMaterialList { 1; 1; 0;; } }\n");
    // A frame name one byte longer than the importer's strings hold.
    const std::string longName = fixture("loader_long_name.x", "xof 0303txt 0032\nFrame " + std::string(1024, 'f') +
                                                                   " {\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n");
    // Each malformed file is refused with the same two log lines as a missing file, and nothing
    // else from that set.
    for (const std::string& path : {pastTheEnd, cut, noMaterials, twoLists, longName}) {
        SCOPED_TRACE(path);
        SceneLoader loader;
        INode* root = nullptr;
        const auto output = outputOf([&] { root = loader.Load(path.c_str(), false, false, Matrix()); });
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(output.only({"start load", "file " + path + " sucks"}),
                  (std::vector<std::string>{"start load", "file " + path + " sucks"}));
        // No imported scene is kept for a refused file.
        EXPECT_EQ(loader.importedScene, nullptr);
        // importOnly refuses the file as well, so the check sits in the import step itself and not
        // only in Load.
        EXPECT_EQ(loader.importOnly(path.c_str()), nullptr);
    }
}

TEST_F(LoaderImport, AFileThatCrashesTheImporterIsRefusedAsAnyOther) {
    // A corpus file the importer itself cannot survive; Load must return null and not bring the
    // test process down.
    const std::string path = std::string(SCENE_CORPUS_DIR) + "/crash_deep_objects.ac";
    SceneLoader loader;
    INode* root = nullptr;
    const auto output = outputOf([&] { root = loader.Load(path.c_str(), false, false, Matrix()); });
    EXPECT_EQ(root, nullptr);
    // The line's own "\n" ends it with an empty one.
    EXPECT_EQ(output.messages(),
              (std::vector<std::string>{"SceneLoader::Load", "start load", "file " + path + " sucks", ""}));
    // Nothing is written to the error output for this refusal.
    EXPECT_EQ(output.errors, "");
    EXPECT_EQ(loader.importedScene, nullptr);
}

TEST_F(LoaderImport, BackslashesSeparateFolders) {
    std::string path = fixture("loader_two.x", kTwoMeshesX);
    // Only the last separator, the one before the file name, becomes a backslash. The file must
    // still be found, and the log shows the path exactly as given.
    path[path.rfind('/')] = '\\';
    SceneLoader loader;
    INode* root = nullptr;
    const auto output = outputOf([&] { root = loader.Load(path.c_str(), false, false, Matrix()); });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildCount(), 2);
    EXPECT_TRUE(output.logged("load " + path + ". 2 meshes and shit"));
}

TEST_F(LoaderImport, CompressedXFilesImportAsTheirOriginals) {
    SceneLoader loader;
    // importOnly returns the importer's scene without building nodes. Here it is used to compare
    // the plain file with its compressed form from the layer's test data.
    const aiScene* original = loader.importOnly((std::string(LOADER_DATA_DIR) + "/donut.x").c_str());
    const aiScene* inflated = loader.importOnly((std::string(LAYER_TEST_DATA) + "/d3dx9_donut_tzip.x").c_str());
    ASSERT_NE(original, nullptr);
    ASSERT_NE(inflated, nullptr);
    ASSERT_EQ(inflated->mNumMeshes, original->mNumMeshes);
    for (unsigned m = 0; m < original->mNumMeshes; ++m) {
        const aiMesh& a = *original->mMeshes[m];
        const aiMesh& b = *inflated->mMeshes[m];
        ASSERT_EQ(b.mNumVertices, a.mNumVertices);
        ASSERT_EQ(b.mNumFaces, a.mNumFaces);
        // Positions are compared byte for byte, not within a tolerance.
        EXPECT_EQ(std::memcmp(b.mVertices, a.mVertices, a.mNumVertices * sizeof(aiVector3D)), 0);
        for (unsigned f = 0; f < a.mNumFaces; ++f)
            ASSERT_EQ(std::vector<unsigned>(b.mFaces[f].mIndices, b.mFaces[f].mIndices + b.mFaces[f].mNumIndices),
                      std::vector<unsigned>(a.mFaces[f].mIndices, a.mFaces[f].mIndices + a.mFaces[f].mNumIndices));
    }
}

namespace {

// A triangle whose materials each name one texture, in order.
std::string texturedTriangle(const std::string& name, const std::vector<std::string>& textures) {
    std::string materials;
    for (const std::string& texture : textures)
        materials += " Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; TextureFilename { \"" + texture + "\"; } }\n";
    // The list announces one material per texture, but the single face uses only material 0. Every
    // material is still loaded, which is what the texture checks count.
    return fixture(name, "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n MeshMaterialList { " +
                             std::to_string(textures.size()) + "; 1; 0;;\n" + materials + " } }\n");
}

// Loads the file and checks which materials got their diffuse texture and that the references
// not loaded were reported once, with `report`.
void expectTexturesLoaded(const std::string& path, const std::vector<bool>& loaded, const std::string& report,
                          Output* output) {
    SceneLoader loader;
    INode* root = nullptr;
    *output = outputOf([&] { root = loader.Load(path.c_str(), false, false, Matrix()); });
    // An ASSERT inside a void helper returns from the helper only; the calling test goes on to its
    // own checks.
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(loader.materials.size(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loader.materials[i]->diffuseTexture != nullptr, loaded[i]) << "material " << i;
    // The report line quotes the model path and ends with a newline, so a partial match elsewhere
    // in the errors cannot count.
    const std::string line = "model \"" + path + "\": " + report + "\n";
    const size_t first = output->errors.find(line);
    EXPECT_NE(first, std::string::npos) << output->errors;
    // Searching again from one past the first match finds no second copy of the report.
    EXPECT_EQ(output->errors.find(line, first + 1), std::string::npos);  // once
}

}  // namespace

TEST_F(LoaderImport, TexturesBeyondSixtyFourPerFileAreReportedAndNotLoaded) {
    const std::string path =
        texturedTriangle("loader_many_textures.x", std::vector<std::string>(70, "loader_missing.png"));
    // Materials 0 to 63 get their texture and 64 to 69 get none. All 70 name the same file, so the
    // limit counts references, not distinct files.
    std::vector<bool> loaded(70, true);
    std::fill(loaded.begin() + 64, loaded.end(), false);
    Output output;
    expectTexturesLoaded(path, loaded, "more than 64 texture references; the rest are not loaded", &output);
    EXPECT_EQ(output.count("Log:\tDiffuse texture \"loader_missing.png\" loaded."), 64);  // not for the rest
}

// A file's textures share 256 MiB, every level counted: a reference to a file loaded before
// needs what its texture took, one to a new file needs any room left.
TEST_F(LoaderImport, TexturesBeyondTheFilesBudgetAreReportedAndNotLoaded) {
    // The comment's 171 MiB per texture is what drives the expectations. The first big reference
    // takes 171 MiB. The second needs another 171 (342 > 256) and is refused. The small file fits
    // in the 85 MiB left. The fourth big reference is refused again.
    const std::string big = fixtureFolder() + "loader_big.jpg";  // 8192 x 4096: 171 MiB as a texture
    const std::vector<unsigned char> black(size_t(8192) * 4096 * 3, 0);
    // Black at quality 10 keeps the file small on disk; its size counts only once decoded.
    // stbi_write_jpg returns 0 on failure.
    ASSERT_NE(stbi_write_jpg(big.c_str(), 8192, 4096, 3, black.data(), 10), 0);
    const std::string small = std::string(LOADER_DATA_DIR) + "/gravel.jpg";
    const std::string path = texturedTriangle("loader_big_textures.x", {big, big, small, big});
    Output output;
    expectTexturesLoaded(path, {true, false, true, false},
                         "textures of more than 256 MiB; the references past that are not loaded", &output);
    // The loaded message appears once for the big file, from its first reference only.
    EXPECT_EQ(output.count("Log:\tDiffuse texture \"" + big + "\" loaded."), 1);
    EXPECT_EQ(output.count("Log:\tDiffuse texture \"" + small + "\" loaded."), 1);
}

// D3DX keeps its 255 bytes; the scene loader takes what the importer's strings hold.
TEST_F(LoaderImport, NamesUpToTheImportersLimitLoad) {
    // 256 is past D3DX's 255. 1023 is the longest name the importer holds, since the 1024-byte
    // name above is refused.
    for (const size_t length : {256u, 1023u}) {
        const std::string name(length, 'f');
        const std::string path = fixture("loader_name_" + std::to_string(length) + ".x",
                                         "xof 0303txt 0032\nFrame " + name +
                                             " {\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }\n");
        SceneLoader loader;
        INode* root = loader.Load(path.c_str(), false, false, Matrix());
        ASSERT_NE(root, nullptr) << length;
        // The node is found under the full name, so a name of either length is not truncated.
        EXPECT_NE(root->findNode(name), nullptr) << length;
    }
}

// A scene handed over whole may name a mesh or a material that is not there.
TEST_F(LoaderImport, NodesNamingMissingMeshesOrMaterialsReadNothingPastTheLists) {
    auto* mesh = new aiMesh();
    mesh->mNumVertices = 3;
    mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->mNumFaces = 1;
    mesh->mFaces = new aiFace[1];
    mesh->mFaces[0].mNumIndices = 3;
    mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
    // Index 50 points past the scene's single material.
    mesh->mMaterialIndex = 50;
    auto* scene = new aiScene();
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    scene->mRootNode = new aiNode();
    scene->mRootNode->mNumMeshes = 2;
    // The root names mesh 1000, which does not exist, and mesh 0, which does.
    scene->mRootNode->mMeshes = new unsigned[2]{1000, 0};

    SceneLoader loader;
    // convertScene and buildNodes are called separately here because the scene is built by hand,
    // not read from a file.
    loader.convertScene(scene, "hand-made", false, false, Matrix());
    INode* root = loader.buildNodes();
    ASSERT_NE(root, nullptr);
    // One child: the reference to mesh 1000 is skipped and mesh 0 is kept.
    ASSERT_EQ(root->getChildCount(), 1);
    auto* instance = dynamic_cast<MeshInstance*>(root->getChild(0));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(meshOf(instance), loader.meshes[0]);
    // The missing material 50 leaves the instance with the default diffuse colour.
    expectVector(instance->getMaterial().diffuse, Material().diffuse);
    aiReleaseImport(scene);
}
