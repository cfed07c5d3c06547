/*
 * Tests the layer's Windows runtime functions: message boxes captured or printed to stderr, debug
 * assertion reports and their count, the SIGTRAP switch, win_fopen with backslash paths, and
 * DirectX error names and descriptions.
 */
#include <crtdbg.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <dxerr.h>
#include <wincrt.h>
#include <windows.h>

#include <layer/win32_testing.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class Win32Runtime : public testing::Test {
protected:
    void SetUp() override {
        // Without a display, the layer prints message boxes instead of showing them.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        // Capture is global layer state, so each test leaves it off and empty.
        layer::captureMessageBoxes(false);
        layer::clearCapturedMessageBoxes();
    }
};

TEST_F(Win32Runtime, CapturedMessageBoxesAreRecordedNotPrinted) {
    // Captured boxes keep their text and caption byte for byte, print nothing and still answer
    // IDOK.
    layer::captureMessageBoxes(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(NULL, "Couldn't open log file for writing!", "Orvel Error", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(NULL, "a.cpp line 3:\tboom \"q\"\n", "Orvel debug message", MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    const auto boxes = layer::capturedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Orvel Error");
    EXPECT_EQ(boxes[0].text, "Couldn't open log file for writing!");
    EXPECT_EQ(boxes[1].caption, "Orvel debug message");
    EXPECT_EQ(boxes[1].text, "a.cpp line 3:\tboom \"q\"\n");
    layer::clearCapturedMessageBoxes();
    EXPECT_TRUE(layer::capturedMessageBoxes().empty());
}

TEST_F(Win32Runtime, MessageBoxWithoutDisplayPrintsAndAnswersOk) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(NULL, "text", "Orvel debug message", MB_OK), IDOK);
    // The box is printed as "caption: text" followed by a newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Orvel debug message: text\n");
}

TEST_F(Win32Runtime, FailedAssertionReportsCountsAndContinues) {
    // Unset, so failed assertions print and count but raise no SIGTRAP.
    unsetenv("ORVEL_TRAP_ASSERT");
    layer::resetAssertionCount();
    testing::internal::CaptureStderr();
    // Two failures are counted, the direct call and _ASSERT(1 + 1 == 3); the true _ASSERTE adds
    // none.
    _CrtDbgAssert("0", "orvel/core/logger.cpp", 42);
    _ASSERT(1 + 1 == 3);
    _ASSERTE(2 + 2 == 4);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(layer::assertionCount(), 2);
    // The first printed line has the form "file(line): Assertion failed: expression".
    EXPECT_EQ(printed.substr(0, printed.find('\n') + 1), "orvel/core/logger.cpp(42): Assertion failed: 0\n");
    EXPECT_NE(printed.find("): Assertion failed: 1 + 1 == 3\n"), std::string::npos);
    layer::resetAssertionCount();
    EXPECT_EQ(layer::assertionCount(), 0);
}

// ORVEL_TRAP_ASSERT is read as the other switches are: only "1" raises SIGTRAP.
int traps = 0;
TEST_F(Win32Runtime, OnlyTrapAssertOneRaisesSigtrap) {
    // The handler cannot capture, so it counts into the file-scope traps; the old handler is
    // restored afterwards.
    const auto previous = std::signal(SIGTRAP, [](int) { traps++; });
    // Only the exact value "1" traps; "0", an empty string and "yes" do not.
    const struct {
        const char* value;
        int traps;
    } cases[] = {{"0", 0}, {"", 0}, {"yes", 0}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("ORVEL_TRAP_ASSERT", c.value, 1);
        traps = 0;
        testing::internal::CaptureStderr();
        _CrtDbgAssert("0", "a.cpp", 1);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(traps, c.traps);
    }
    unsetenv("ORVEL_TRAP_ASSERT");
    std::signal(SIGTRAP, previous);
    // Every case counted an assertion, so the count is reset.
    layer::resetAssertionCount();
}

TEST_F(Win32Runtime, WinFopenTakesBackslashesAsSeparators) {
    namespace fs = std::filesystem;
    // The process id in the name keeps runs in parallel from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("win_fopen_" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "gravel.txt") << "stones";
    // The backslashes after the native directory stand for path separators.
    const std::string windowsName = dir.string() + "\\data\\gravel.txt";

    FILE* file = win_fopen(windowsName.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char text[16] = {};
    // The zeroed buffer holds the 6 bytes read plus a terminator for EXPECT_STREQ.
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 6u);
    std::fclose(file);
    EXPECT_STREQ(text, "stones");

    // Write mode with a backslash path creates the file under data.
    FILE* written = win_fopen((dir.string() + "\\data\\shot.tga").c_str(), "wb");
    ASSERT_NE(written, nullptr);
    std::fclose(written);
    EXPECT_TRUE(fs::exists(dir / "data" / "shot.tga"));
    // A missing file and a null name both give nullptr.
    EXPECT_EQ(win_fopen((dir.string() + "\\missing.txt").c_str(), "rb"), nullptr);
    EXPECT_EQ(win_fopen(nullptr, "rb"), nullptr);
    fs::remove_all(dir);
}

TEST_F(Win32Runtime, ErrorTextsNameAndDescribeTheLayersCodes) {
    const struct {
        HRESULT code;
        const char* name;
    } codes[] = {
        {D3D_OK, "S_OK"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
        {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
        {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
        {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
        {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA"},
        {D3DXERR_INVALIDMESH, "D3DXERR_INVALIDMESH"},
        {E_FAIL, "E_FAIL"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.name);
        // Each listed code names itself; D3D_OK reads as S_OK because the two are the same value.
        EXPECT_STREQ(DXGetErrorString(c.code), c.name);
        const char* description = DXGetErrorDescription(c.code);
        ASSERT_NE(description, nullptr);
        // Descriptions must be real text: between 6 and 99 characters long and not the
        // unknown-code fallback.
        EXPECT_GT(std::strlen(description), 5u);
        EXPECT_LT(std::strlen(description), 100u);
        EXPECT_STRNE(description, "Unknown error.");
    }
    // A code outside the table falls back to "Unknown" and "Unknown error.".
    EXPECT_STREQ(DXGetErrorString(static_cast<HRESULT>(0x80001234u)), "Unknown");
    EXPECT_STREQ(DXGetErrorDescription(static_cast<HRESULT>(0x80001234u)), "Unknown error.");
}

}  // namespace
