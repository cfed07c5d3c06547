// The import helper gives the scene that an import in this process gives, and contains the files
// that would take this process down.
#include "scene_digest.h"

#include <checked_file_system.h>
#include <import_limits.h>
#include <isolated_import.h>
#include <scratch_directory.h>

#include <assimp/Importer.hpp>
#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>
#include <layer/file_reading.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using orvel::importIsolated;
using orvel::importWithHelper;
using Clock = std::chrono::steady_clock;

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

    // A stand-in for the helper: a shell script, run as the helper is.
    std::string script(const std::string& name, const std::string& text) const {
        const std::string path = fixture(name, "#!/bin/sh\n" + text);
        chmod(path.c_str(), 0700);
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

// The kernel reaps the helper itself then: the stream alone tells that the import is whole.
TEST_F(ImportHelper, GivesTheSceneWithSigchldIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGCHLD, &ignore, &previous);
    const Scene scene(importIsolated(kDemoData + "donut.x"));
    sigaction(SIGCHLD, &previous, nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->mNumMeshes, 0u);
}

TEST_F(ImportHelper, ReportsAHelperThatCannotBeStartedOnceWithTheReason) {
    const std::string missing = (std::filesystem::current_path() / "orvel_import").string();
    const std::string notExecutable = fixture("orvel_import_plain", "#!/bin/sh\nexit 0\n");
    const struct {
        std::string program;
        std::string reason;
    } cases[] = {{missing, "No such file or directory"}, {notExecutable, "Permission denied"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Scene(importWithHelper(c.program, kDemoData + "donut.x")), nullptr);
        EXPECT_EQ(Scene(importWithHelper(c.program, kDemoData + "paski.x")), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "model import: the helper \"" + c.program + "\" cannot be started: " + c.reason + "\n");
    }
}

namespace {

// True once the process is gone or only waits to be reaped.
bool ended(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string skip, state;
        if (!(stat >> skip >> skip >> state) || state == "Z") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

pid_t pidIn(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        pid_t pid = 0;
        if (std::ifstream(path) >> pid) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

bool always() { return true; }

}  // namespace

// A helper that waits (here on a child it started, which holds its output open) uses no processor
// time: it is killed a few seconds on, with everything in its process group.
TEST_F(ImportHelper, KillsAStuckHelperWithWhatItStarted) {
    const std::string helper = script("stuck", "sleep 600 &\necho $! > \"$1\"\nwait\n");
    const std::string pidFile = (std::filesystem::current_path() / "child.pid").string();
    const auto start = Clock::now();
    EXPECT_EQ(Scene(importWithHelper(helper, pidFile)), nullptr);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(orvel::importlimits::kStuckMilliseconds));
    EXPECT_LT(took, std::chrono::milliseconds(orvel::importlimits::kStuckMilliseconds + 2000));
    const pid_t child = pidIn(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(ended(child));
}

// The program's quit request ends a running import at once, and its whole group with it.
TEST_F(ImportHelper, EndsTheHelperWhenAStopIsRequested) {
    const std::string helper = script("slow", "sleep 600 &\necho $! > \"$1\"\nwhile :; do :; done\n");
    const std::string pidFile = (std::filesystem::current_path() / "child.pid").string();
    const auto start = Clock::now();
    EXPECT_EQ(Scene(importWithHelper(helper, pidFile, always)), nullptr);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
    const pid_t child = pidIn(pidFile);
    if (child > 0) {
        EXPECT_TRUE(ended(child));
    }
}

// Only standard input, output and error reach the helper, however the program opened the rest.
TEST_F(ImportHelper, PassesTheHelperNoOtherDescriptor) {
    const int inherited = open(".", O_RDONLY);  // without O_CLOEXEC
    ASSERT_GE(inherited, 3);
    const std::string helper =
        script("descriptors", "for fd in 0 1 2 \"$1\"; do [ -e /proc/$$/fd/$fd ] && echo $fd; done > \"$0.seen\"\n");
    EXPECT_EQ(Scene(importWithHelper(helper, std::to_string(inherited))), nullptr);
    close(inherited);
    std::ifstream seen(helper + ".seen");
    const std::string lines{std::istreambuf_iterator<char>(seen), std::istreambuf_iterator<char>()};
    EXPECT_EQ(lines, "0\n1\n2\n");
}

// The importer reads the descriptor the helper opened and checked, never the name again: a named
// pipe put in the file's place afterwards is not waited on.
TEST_F(ImportHelper, ImporterReadsTheCheckedDescriptorNotTheName) {
    const std::string pipe = namedPipe("swapped.obj");
    const std::string model = kCorpus + "scene/quad.obj";
    std::uint64_t size = 0;
    FILE* checked = layer::openForReading(model.c_str(), {"model", UINT64_MAX, false}, &size);
    ASSERT_NE(checked, nullptr);
    Assimp::Importer importer;
    importer.SetIOHandler(new orvel::CheckedFileSystem(pipe, checked, size));
    const aiScene* scene = importer.ReadFile(pipe, 0);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->mNumMeshes, 1u);
    EXPECT_EQ(scene->mMeshes[0]->mNumFaces, 1u);
    importer.FreeScene();
    std::fclose(checked);
}
