/*
 * Exercises the engine's Logger through its macros and calls. Each case reads back log.txt in a
 * scratch directory and the message boxes the layer records instead of showing them. Each case
 * starts from a released log, so its first log call writes a fresh file beginning with the banner
 * and "Log opened.". The cases cover line prefixes, which lines tick the loading screen, failed
 * and succeeded DirectX calls, cutting at the buffer, a log file that cannot be opened or is a
 * symbolic link, close-on-exec, lines that do not fit, and a standard output nobody reads.
 */
#include <gtest/gtest.h>
#include <layer/win32_testing.h>

#include <d3d9.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/logger.h"
#include "spine_fixture.h"

namespace {

// Counts calls of the loadingScreenTick hook below, which the logger makes. SetUp resets it so
// each case counts only its own.
int loadingTicks = 0;

}  // namespace

// Given at global scope so the logger's calls to this hook land in loadingTicks.
void loadingScreenTick() {
    loadingTicks++;
}

namespace {

using spine::readLines;

class LoggerTest : public testing::Test {
protected:
    void SetUp() override {
        // Release first so no log is open, and the next log call creates log.txt in this case's
        // scratch directory.
        Logger::release();
        // Boxes are recorded instead of shown, and both the record and the assertion count start
        // empty, so each case counts only what it caused.
        layer::captureMessageBoxes(true);
        layer::clearCapturedMessageBoxes();
        layer::resetAssertionCount();
        // Off unless a case turns it on, so logging elsewhere leaves loadingTicks at zero.
        loadingScreenActive = false;
        loadingTicks = 0;
    }
    void TearDown() override {
        // Releasing here closes log.txt before the scratch member is destroyed, since members are
        // destroyed only after TearDown returns.
        Logger::release();
        layer::captureMessageBoxes(false);
        loadingScreenActive = true;
    }

    spine::ScratchDirectory scratch;
};

// Has just the Clear that SAFE_DX_CALL calls here. It counts its calls and returns result, so each
// case picks success or failure.
struct FakeDevice {
    HRESULT Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) {
        calls++;
        return result;
    }
    HRESULT result = D3D_OK;
    int calls = 0;
};

TEST_F(LoggerTest, EachLogStartsWithBannerAndIsTruncatedAfterRelease) {
    ORVEL_LOG("first %d", 1);
    Logger::error("broken");
    Logger::warning("odd");
    // Every line is on disk before the call returns.
    EXPECT_EQ(readLines("log.txt"), (std::vector<std::string>{" --- Orvel Graphics & Demo Engine --- ", "Log opened.",
                                                             "Log:\tfirst 1", "ERROR:\tbroken", "Warning:\todd"}));

    // Release appends the closing line and closes the file. The next call then starts the file
    // over with only the banner, "Log opened." and the new line.
    Logger::release();
    EXPECT_EQ(readLines("log.txt").back(), "Closing the log...");

    ORVEL_LOG("again");
    EXPECT_EQ(readLines("log.txt"),
              (std::vector<std::string>{" --- Orvel Graphics & Demo Engine --- ", "Log opened.", "Log:\tagain"}));
}

TEST_F(LoggerTest, OnlyInformationalLinesTickTheLoadingScreen) {
    // E_FAIL makes the SAFE_DX_CALL below fail, which shows that its error report does not tick
    // the screen either.
    FakeDevice fake{E_FAIL};
    FakeDevice* device = &fake;
    // Ticks happen only while this flag is on. Once it is turned off below, the same kind of log
    // call leaves the count at 2.
    loadingScreenActive = true;

    ORVEL_LOG("loading");
    EXPECT_EQ(loadingTicks, 1);
    ORVEL_ERROR("error");
    ORVEL_WARNING("warning");
    ORVEL_DEBUG_ERROR("debug error");
    SAFE_DX_CALL(device->Clear(0, NULL, 0, 0, 1.0f, 0));
    EXPECT_EQ(loadingTicks, 1);
    ORVEL_LOG("loading %s", "more");
    EXPECT_EQ(loadingTicks, 2);

    loadingScreenActive = false;
    ORVEL_LOG("loaded");
    EXPECT_EQ(loadingTicks, 2);
}

TEST_F(LoggerTest, FailedDxCallWritesFiveLineEntryWithoutBox) {
    // D3DERR_INVALIDCALL is a failure code, so the macro runs the call once and then writes its
    // report.
    FakeDevice fake{D3DERR_INVALIDCALL};
    FakeDevice* device = &fake;
    SAFE_DX_CALL(device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB( 128,0,0,0), 1.0f, 0));

    EXPECT_EQ(fake.calls, 1);
    const std::vector<std::string> lines = readLines("log.txt");
    // Seven lines: the two opening lines plus a five-line entry. The entry holds the error prefix,
    // the macro name, the call quoted exactly as written in source, the error's name and its
    // description.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{
                  "ERROR:\t",
                  "SAFE_DX_CALL: ",
                  "\"device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB( 128,0,0,0), 1.0f, 0)\"",
                  " DXGetErrorString: \"D3DERR_INVALIDCALL\"",
                  std::string(" DXGetErrorDescription: \"") + DXGetErrorDescription(D3DERR_INVALIDCALL) + "\""}));
    // A failed DirectX call counts one assertion but opens no box, unlike the ORVEL_ERROR family
    // checked below.
    EXPECT_TRUE(layer::capturedMessageBoxes().empty());
    EXPECT_EQ(layer::assertionCount(), 1);
}

TEST_F(LoggerTest, SucceededDxCallReportsNothing) {
    // S_FALSE counts as success although it is not S_OK, so nothing is reported and the log still
    // ends with "before".
    FakeDevice fake{S_FALSE};
    FakeDevice* device = &fake;
    ORVEL_LOG("before");
    SAFE_DX_CALL(device->Clear(0, NULL, 0, 0, 1.0f, 0));
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(readLines("log.txt").back(), "Log:\tbefore");
    EXPECT_EQ(layer::assertionCount(), 0);
}

TEST_F(LoggerTest, ReportsLogBareTextAndBoxItWithSourceAndLine) {
    // Each box names the source file and the line of its macro, so each expected line number is
    // taken just above its call.
    const std::string file = __FILE__;
    const int errorLine = __LINE__ + 1;
    ORVEL_ERROR("Creating window failed.");
    const int warningLine = __LINE__ + 1;
    ORVEL_WARNING("Couldn't change display-settings, fallback to windowed.");
    const char* text = "ResourceHandler::unlockRenderTarget - RenderTarget already unlocked.";
    const int debugLine = __LINE__ + 1;
    ORVEL_DEBUG_ERROR(text);

    const std::vector<std::string> lines = readLines("log.txt");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"ERROR:\tCreating window failed.",
                                        "Warning:\tCouldn't change display-settings, fallback to windowed.",
                                        std::string("ERROR:\t") + text}));

    // The log holds the bare text, while each box prefixes the file and line. The
    // ORVEL_DEBUG_ERROR box also names the macro and quotes its argument on a new line.
    const auto boxes = layer::capturedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "Orvel debug message");
    }
    EXPECT_EQ(boxes[0].text, file + " line " + std::to_string(errorLine) + ":\tCreating window failed.");
    EXPECT_EQ(boxes[1].text,
              file + " line " + std::to_string(warningLine) + ":\tCouldn't change display-settings, fallback to windowed.");
    EXPECT_EQ(boxes[2].text,
              file + " line " + std::to_string(debugLine) + ":\tORVEL_DEBUG_ERROR:\n\"" + text + "\"");
    // One assertion for each of the three reporting macros.
    EXPECT_EQ(layer::assertionCount(), 3);
}

TEST_F(LoggerTest, LongMessagesAreCutAtTheBuffer) {
    // 3000 characters overflow logBuffer. The logged line keeps one character fewer than the
    // buffer's size, after its prefix.
    const std::string longText(3000, 'x');
    ORVEL_LOG("%s", longText.c_str());
    EXPECT_EQ(readLines("log.txt").back(), "Log:\t" + std::string(sizeof(logBuffer) - 1, 'x'));
}

TEST_F(LoggerTest, UnopenableLogFileGoesToStandardOutputOnly) {
    ASSERT_EQ(mkdir("log.txt", 0755), 0);  // a directory cannot be opened as the log
    // Captured to show that every line, including the closing one, still reaches standard output
    // when the file cannot be opened.
    testing::internal::CaptureStdout();
    ORVEL_LOG("still %s", "reported");
    Logger::release();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Log:\tstill reported\nClosing the log...\n");

    // The failed open raises one box with its own caption and counts one assertion.
    const auto boxes = layer::capturedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Orvel Error");
    EXPECT_EQ(boxes[0].text, "Couldn't open log file for writing!");
    EXPECT_EQ(layer::assertionCount(), 1);
}

// A log.txt that is a symbolic link is neither followed nor truncated: the log then goes to standard
// output only, as when it cannot be opened, and standard error says why.
TEST_F(LoggerTest, ALogThatIsASymbolicLinkIsNotFollowed) {
    { std::ofstream("elsewhere.txt") << "keep me\n"; }
    // The link points at a file that has content, so the check below shows the target was neither
    // written nor truncated.
    ASSERT_EQ(symlink("elsewhere.txt", "log.txt"), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ORVEL_LOG("first");
    Logger::release();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Log:\tfirst\nClosing the log...\n");
    EXPECT_EQ(readLines("elsewhere.txt"), std::vector<std::string>{"keep me"});
    // On failure, all of standard error is printed so the actual message can be seen.
    EXPECT_NE(errors.find("\"log.txt\": a symbolic link; not followed, not written\n"), std::string::npos) << errors;
    // The same box as for a log file that cannot be opened.
    ASSERT_EQ(layer::capturedMessageBoxes().size(), 1u);
    EXPECT_EQ(layer::capturedMessageBoxes()[0].text, "Couldn't open log file for writing!");
}

// The log's descriptor is not handed to programs the engine starts.
TEST_F(LoggerTest, TheLogIsClosedOnExec) {
    // The first log call opens the file. Its descriptor is then found by reading each
    // /proc/self/fd link and matching the target's name.
    ORVEL_LOG("open");
    int logDescriptor = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        // The error_code overload does not throw, so entries that are not readable links are just
        // skipped.
        if (!error && target.filename() == "log.txt") logDescriptor = std::stoi(entry.path().filename().string());
    }
    ASSERT_GE(logDescriptor, 0);
    // With FD_CLOEXEC set, the descriptor is closed in any program started through exec.
    EXPECT_NE(fcntl(logDescriptor, F_GETFD) & FD_CLOEXEC, 0);
}

// Lines that do not fit (here the file-size limit, with SIGXFSZ ignored as the layer's main()
// makes it; a full disk fails the same way) are left out whole, and standard error says which
// lines are missing and after which line of the file. Later lines are still written.
TEST_F(LoggerTest, LinesThatCannotBeWrittenAreNamedWithTheirPlaceInTheFile) {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with "File too large" instead of
    // ending the process. The previous action is restored at the end.
    const auto previousAction = std::signal(SIGXFSZ, SIG_IGN);
    // Standard error into a pipe and standard output away: both are no files the limit applies to.
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    // Both streams' descriptors are saved so they can be put back before the pipe is read.
    const int savedErrors = dup(STDERR_FILENO);
    const int savedOutput = dup(STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    rlimit saved{};
    // The original limit is kept so it can be lifted between the failing writes and again at the
    // end.
    getrlimit(RLIMIT_FSIZE, &saved);

    ORVEL_LOG("first\nand its second line");  // places count the file's lines
    rlimit tight = saved;
    tight.rlim_cur = std::filesystem::file_size("log.txt") + 10;  // part of the next line fits
    setrlimit(RLIMIT_FSIZE, &tight);
    ORVEL_LOG("second, longer than what fits");
    ORVEL_LOG("third");
    // With the limit lifted, "fourth" is written, and it triggers one summary naming the first and
    // last of the two missing lines.
    setrlimit(RLIMIT_FSIZE, &saved);
    ORVEL_LOG("fourth");
    setrlimit(RLIMIT_FSIZE, &tight);
    ORVEL_LOG("fifth");
    Logger::release();  // "Closing the log..." does not fit either
    setrlimit(RLIMIT_FSIZE, &saved);

    // Flushed while standard output still points at /dev/null, so nothing buffered leaks out after
    // the restore.
    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    dup2(savedErrors, STDERR_FILENO);
    // The restore above already replaced the copy on descriptor 2. Closing this last write end
    // lets the read loop see end of file.
    close(errors[1]);
    std::string reported;
    char chunk[4096];
    for (ssize_t n; (n = read(errors[0], chunk, sizeof chunk)) > 0;) reported.append(chunk, size_t(n));
    for (int fd : {errors[0], savedErrors, savedOutput, nowhere}) close(fd);
    std::signal(SIGXFSZ, previousAction);

    EXPECT_EQ(readLines("log.txt"), (std::vector<std::string>{" --- Orvel Graphics & Demo Engine --- ", "Log opened.",
                                                             "Log:\tfirst", "and its second line", "Log:\tfourth"}));
    EXPECT_EQ(reported,
              "log.txt: a line could not be written after line 4 (File too large): \"Log:\tsecond, longer than what "
              "fits\"\n"
              "log.txt: written again; 2 lines (\"Log:\tsecond, longer than what fits\" to \"Log:\tthird\") are "
              "missing after line 4\n"
              "log.txt: a line could not be written after line 5 (File too large): \"Log:\tfifth\"\n"
              "log.txt: 2 lines (\"Log:\tfifth\" to \"Closing the log...\") are missing at its end, after line 5\n");
    // Write failures go to standard error only and raise no box.
    EXPECT_TRUE(layer::capturedMessageBoxes().empty());
}

// Standard output into a pipe whose reader has gone (the program ignores SIGPIPE, as the layer's
// main() makes it): said once on standard error, and the log file still gets every line.
TEST_F(LoggerTest, AClosedStandardOutputIsReportedOnceAndTheLogGoesOn) {
    // Ignoring SIGPIPE turns a write to a pipe without a reader into a "Broken pipe" error instead
    // of ending the process.
    const auto previousAction = std::signal(SIGPIPE, SIG_IGN);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    // With the read end closed, the pipe has no reader left.
    close(output[0]);
    const int savedOutput = dup(STDOUT_FILENO);
    dup2(output[1], STDOUT_FILENO);
    testing::internal::CaptureStderr();
    ORVEL_LOG("first");
    ORVEL_LOG("second");
    Logger::release();
    const std::string errors = testing::internal::GetCapturedStderr();
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    close(output[1]);
    std::signal(SIGPIPE, previousAction);

    // Three lines went to standard output, yet only one report appears, and the file still gets
    // every line including the closing one.
    EXPECT_EQ(errors, "standard output: a line could not be written (Broken pipe); it misses lines from here on\n");
    EXPECT_EQ(readLines("log.txt"), (std::vector<std::string>{" --- Orvel Graphics & Demo Engine --- ", "Log opened.",
                                                              "Log:\tfirst", "Log:\tsecond", "Closing the log..."}));
}

}  // namespace
