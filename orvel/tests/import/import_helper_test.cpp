// The import helper gives the scene that an import in this process gives, and contains the files
// that would take this process down.
#include "scene_digest.h"

#include <isolated_import.h>
#include <scratch_directory.h>

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/stat.h>

using orvel::importIsolated;

namespace {

struct Release {
    void operator()(const aiScene* scene) const { aiReleaseImport(scene); }
};
using Scene = std::unique_ptr<const aiScene, Release>;

const std::string kDemoData = DEMO_DATA_DIR "/";
const std::string kCorpus = CORPUS_DIR "/";

// Nested frames and a mesh with normals, a texture set, vertex colours and a textured material.
const char* kFramesX =
    "xof 0303txt 0032\n"
    "Frame Root {\n"
    " FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,5.0,0.0,0.0,1.0;; }\n"
    " Frame Child {\n"
    "  FrameTransformMatrix { 2.0,0.0,0.0,0.0,0.0,2.0,0.0,0.0,0.0,0.0,2.0,0.0,0.0,7.0,0.0,1.0;; }\n"
    "  Mesh Quad {\n"
    "   4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;1.0;0.0;;\n"
    "   2; 3;0,1,2;, 4;0,1,3,2;;\n"
    "   MeshNormals { 4; 0.0;0.0;1.0;, 0.0;0.0;1.0;, 0.0;0.0;1.0;, 0.0;0.0;1.0;; 2; 3;0,1,2;, 4;0,1,3,2;; }\n"
    "   MeshTextureCoords { 4; 0.25;0.75;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;; }\n"
    "   MeshVertexColors { 4; 0;1.0;0.5;0.0;1.0;;, 1;0.0;0.0;1.0;0.5;;, 2;1.0;1.0;1.0;1.0;;, 3;0.0;0.0;0.0;0.0;;; }\n"
    "   MeshMaterialList { 1; 2; 0, 0;;\n"
    "    Material Red { 1.0;0.0;0.0;0.5;; 8.0; 0.2;0.3;0.4;; 0.0;0.0;0.0;; TextureFilename { \"gravel.jpg\"; } }\n"
    "   }\n"
    "  }\n"
    " }\n"
    "}\n";

// Two objects sharing a textured material. The name holds what a shell would act on.
const char* kObjName = "-odd name's $(true) ;.obj";
const char* kObj = "mtllib odd.mtl\no first\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl shiny\n"
                   "f 1/1 2/2 3/3\no second\nv 0 0 1\nv 1 0 1\nv 0 1 1\nusemtl shiny\nf 4 5 6\n";
const char* kMtl = "newmtl shiny\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\nmap_Kd gravel.jpg\n";

}  // namespace

// Each case writes its fixtures in a scratch folder of its own, removed when it ends.
class ImportHelper : public testing::Test {
protected:
    std::string fixture(const std::string& name, const std::string& text) const {
        const std::string path = (scratch_.path / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string namedPipe(const std::string& name) const {
        const std::string path = (scratch_.path / name).string();
        mkfifo(path.c_str(), 0600);
        return path;
    }

private:
    const enginetest::ScratchDirectory scratch_;
};

TEST_F(ImportHelper, GivesTheSceneOfAnImportInThisProcess) {
    fixture("odd.mtl", kMtl);
    const std::string files[] = {
        kDemoData + "donut.x",
        kDemoData + "paski.x",
        kCorpus + "xscene/text_triangle.x",
        fixture("frames.x", kFramesX),
        kCorpus + "scene/quad.obj",
        kCorpus + "scene/triangle.ply",
        kCorpus + "scene/triangle.off",
        kCorpus + "scene/triangle.ac",
        kCorpus + "scene/triangle.ase",
        kCorpus + "scene/nodes.dae",
        kCorpus + "scene/nodes.gltf",
        fixture(kObjName, kObj),
    };
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const Scene inProcess(aiImportFile(path.c_str(), 0));
        ASSERT_NE(inProcess, nullptr);
        const Scene isolated(importIsolated(path));
        ASSERT_NE(isolated, nullptr);
        const std::string expected = importtest::digestOf(*inProcess);
        const std::string actual = importtest::digestOf(*isolated);
        EXPECT_TRUE(actual == expected) << "digest of " << actual.size() << " bytes, " << expected.size()
                                        << " expected";
    }
}

TEST_F(ImportHelper, RefusesWhatTheImporterRefuses) {
    const std::string files[] = {
        fixture("missing.obj", "") + ".not-there",
        fixture("empty.ply", ""),
        fixture("words.off", "OFF\nthree faces, perhaps\n"),
    };
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Scene(aiImportFile(path.c_str(), 0)), nullptr);
        EXPECT_EQ(Scene(importIsolated(path)), nullptr);
    }
}

// The importer would wait on the pipe for a writer that never comes.
TEST_F(ImportHelper, RefusesWhatIsNotARegularFile) {
    const std::string pipe = namedPipe("pipe.obj");
    const std::string folder = std::filesystem::path(pipe).parent_path();
    for (const std::string& path : {pipe, folder}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Scene(importIsolated(path)), nullptr);
    }
}

// Each of these crashes an import in this process or takes gigabytes before it ends.
TEST_F(ImportHelper, RefusesWhatCrashesTheImporterOrExceedsItsMemory) {
    const char* names[] = {
        "crash_deep_objects.ac", "crash_deep_nodes.dae", "crash_deep_nodes.gltf", "crash_face_index_past_vertices.ase",
        "bomb_faces.off",        "bomb_vertices.ply",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(kCorpus + "scene/" + name));
        EXPECT_EQ(Scene(importIsolated(kCorpus + "scene/" + name)), nullptr);
    }
}
