// The D3DX functions that open files by name: only regular files within their kind's size are
// read, nothing waits on a FIFO or a device, and a file refused or (for effects) missing is
// reported on standard error by name.
#include "d3dx9_test_support.h"

#include <layer/xfile.h>

#include <sys/stat.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test starts with kFolder empty and leaves nothing of it behind, even when an earlier run
// stopped before TearDown.
class FileNames : public d3dx9test::DeviceTest {
protected:
    void SetUp() override {
        d3dx9test::DeviceTest::SetUp();
        // Clears anything an interrupted run left in the folder, so each test sees only the files
        // it makes itself.
        fs::remove_all(kFolder);
        fs::create_directory(kFolder);
    }
    void TearDown() override {
        fs::remove_all(kFolder);
        d3dx9test::DeviceTest::TearDown();
    }

    // A relative path, so the folder is made under the working directory; the effect test below
    // writes the same name with a backslash.
    static constexpr const char* kFolder = "d3dx9_file_names";
};

// Widens each char by its value, which is right only for ASCII names like the ones used here.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST_F(FileNames, OnlyRegularFilesWithinTheirSizeAreRead) {
    const std::string folder = kFolder;
    // With no writer, a blocking open of this FIFO for reading never returns, so the test hangs
    // unless every loader refuses it before opening it.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);  // no writer
    std::ofstream(folder + "/huge");
    // 1536 << 20 is 1610612736 bytes, the number the expected reason below starts with.
    fs::resize_file(folder + "/huge", uint64_t(1536) << 20);  // sparse: costs no disk
    fs::create_directory(folder + "/folder");

    // kind is the word each report must begin with; load returns the call's HRESULT for a given
    // path.
    const struct {
        const char* kind;
        std::function<HRESULT(const std::string&)> load;
    } loaders[] = {
        {"effect", [&](const std::string& name) {
             ID3DXEffect* effect = nullptr;
             const HRESULT hr = D3DXCreateEffectFromFileW(device, wide(name).c_str(), nullptr, nullptr, 0, nullptr,
                                                         &effect, nullptr);
             EXPECT_EQ(effect, nullptr);
             return hr;
         }},
        {"effect", [&](const std::string& name) {
             ID3DXEffect* effect = nullptr;
             return D3DXCreateEffectFromFileA(device, name.c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr);
         }},
        {".x file", [&](const std::string& name) {
             ID3DXMesh* mesh = nullptr;
             const HRESULT hr = D3DXLoadMeshFromXW(wide(name).c_str(), 0, device, nullptr, nullptr, nullptr, nullptr,
                                                   &mesh);
             EXPECT_EQ(mesh, nullptr);
             return hr;
         }},
        {".x file", [](const std::string& name) { return layer::checkXFile(name.c_str()); }},
    };
    // Each path comes with the start of its expected reason; the huge file's reason stops before
    // the limit's value, so the test does not depend on that value.
    const struct {
        std::string name;
        std::string reason;
    } files[] = {
        {folder + "/fifo", "not a regular file; not read"},
        {folder + "/folder", "not a regular file; not read"},
        {"/dev/zero", "not a regular file; not read"},
        {folder + "/huge", "1610612736 bytes, more than the limit of "},
    };
    // Four loaders by four files gives 16 cases, each traced by kind and path.
    for (const auto& loader : loaders) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(loader.kind) + " " + file.name);
            // Capturing per case lets each refusal's report be checked on its own.
            testing::internal::CaptureStderr();
            EXPECT_EQ(loader.load(file.name), D3DERR_NOTFOUND);
            const std::string reported = testing::internal::GetCapturedStderr();
            // rfind(..., 0) == 0 means the report starts with kind, the quoted name, a colon and
            // the reason.
            EXPECT_EQ(reported.rfind(std::string(loader.kind) + " \"" + file.name + "\": " + file.reason, 0), 0u)
                << reported;
            // Exactly one newline: each refusal writes one report line, not one per layer that saw
            // it.
            EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
        }
    }
}

TEST_F(FileNames, AnEffectThatDoesNotOpenIsReportedWithTheReason) {
    testing::internal::CaptureStderr();
    ID3DXEffect* effect = nullptr;
    // The name is passed with a backslash, and the expected report below shows it with a slash.
    EXPECT_EQ(D3DXCreateEffectFromFileW(device, L"d3dx9_file_names\\kookos.fx", nullptr, nullptr, 0, nullptr, &effect,
                                        nullptr),
              D3DERR_NOTFOUND);
    // After "cannot open:" comes the system's message for the failed open, here that the file does
    // not exist.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "effect \"d3dx9_file_names/kookos.fx\": cannot open: No such file or directory\n");

    // A .x file that is not there stays the caller's to report, as it is the scene loader's.
    testing::internal::CaptureStderr();
    EXPECT_EQ(layer::checkXFile("d3dx9_file_names/donut.x"), D3DERR_NOTFOUND);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
