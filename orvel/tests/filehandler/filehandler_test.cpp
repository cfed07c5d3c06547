#include "core/filehandler.h"
#include "core/logger.h"

#include <captured_output.h>
#include <layer/win32_testing.h>
#include <scratch_directory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvel;
using enginetest::Output;
using enginetest::outputOf;
namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh folder with a "data" folder; the cache lives for the whole process,
// so every test uses names of its own.
class FileHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace();
        fs::create_directory("data");
        Logger::log("file cache test");  // the log is open before any line is counted
        layer::captureMessageBoxes(true);
        layer::clearCapturedMessageBoxes();
        layer::resetAssertionCount();
    }

    void TearDown() override {
        layer::captureMessageBoxes(false);
        scratch.reset();
    }

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string bytesOf(const unsigned char* data, std::uint32_t size) {
        return std::string(reinterpret_cast<const char*>(data), size);
    }

    std::optional<enginetest::ScratchDirectory> scratch;
};

TEST_F(FileHandlerTest, EachNameIsReadOnceAndKept) {
    write("once.bin", "abc");
    const FileName first("once.bin");
    write("once.bin", "changed on disk");

    const Output out = outputOf([&] {
        const FileName second(std::string("once.bin"));
        EXPECT_EQ(second.getData(), first.getData());
        EXPECT_EQ(bytesOf(second.getData(), second.getSize()), "abc");
    });
    EXPECT_TRUE(out.log.empty());
    EXPECT_EQ(first.toString(), "once.bin");
}

TEST_F(FileHandlerTest, DataFolderComesFirstAndNamesAreKeptAsGiven) {
    write("data/both.txt", "in data");
    write("both.txt", "in the working folder");
    write("data/Case.bin", "x");

    const FileName plain("both.txt");
    EXPECT_EQ(bytesOf(plain.getData(), plain.getSize()), "in data");

    // The same file under another name is another entry.
    const FileName prefixed("data/both.txt");
    EXPECT_EQ(bytesOf(prefixed.getData(), prefixed.getSize()), "in data");
    EXPECT_NE(prefixed.getData(), plain.getData());

    // Backslash separators open on this platform too.
    const FileName windowsStyle("data\\Case.bin");
    EXPECT_EQ(windowsStyle.getSize(), 1u);

    const FileName caseSensitive("Case.bin");
    EXPECT_EQ(FileHandler::instance()->find("case.bin"), nullptr);
    EXPECT_NE(FileHandler::instance()->find("Case.bin"), nullptr);
    EXPECT_EQ(layer::assertionCount(), 0);
}

TEST_F(FileHandlerTest, EmptyFileIsCachedWithAValidArray) {
    write("data/empty.bin", "");
    const FileName empty("empty.bin");
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_NE(empty.getData(), nullptr);
    EXPECT_NE(FileHandler::instance()->find("empty.bin"), nullptr);
}

// Only regular files no larger than the largest decodable image are read: anything else fails as
// a missing file does, with the layer's report naming it, before any byte is read or kept, and
// nothing waits on a FIFO, a device or standard input.
TEST_F(FileHandlerTest, OnlyRegularFilesWithinTheLimitAreRead) {
    ASSERT_EQ(mkfifo("data/pipe.bin", 0600), 0);  // no writer
    fs::create_symlink("loop.bin", "data/loop.bin");
    write("data/big.jpg", std::string("\xFF\xD8\xFF\xE0", 4));  // an image's start, then 2000 MB of nothing
    fs::resize_file("data/big.jpg", std::uint64_t(2000) << 20);   // sparse: costs no disk
    // Standard input as a pipe that stays open and empty, as a terminal would be.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const int savedInput = dup(STDIN_FILENO);
    dup2(input[0], STDIN_FILENO);

    const struct {
        const char* name;
        std::string report;
    } cases[] = {
        {"pipe.bin", "data file \"data/pipe.bin\": not a regular file; not read"},
        {"big.jpg", "data file \"data/big.jpg\": 2097152000 bytes, more than the limit of 272629760; not read"},
        {"/dev/zero", "data file \"/dev/zero\": not a regular file; not read"},
        {"/dev/stdin", "data file \"/dev/stdin\": not a regular file; not read"},
        {"loop.bin", "data file \"data/loop.bin\": cannot open: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = outputOf([&] {
            const FileName name(c.name);
            EXPECT_EQ(name.getData(), nullptr);
            EXPECT_EQ(name.getSize(), 0u);
        });
        EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\tCouldn't open file \"" + std::string(c.name) + "\"!",
                                                     "ERROR:\tCouldn't open file!"}));
        EXPECT_NE(out.errors.find(c.report + "\n"), std::string::npos) << out.errors;
        EXPECT_EQ(FileHandler::instance()->find(c.name), nullptr);
    }
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    close(input[0]);
    close(input[1]);

    // A link to a regular file is read through.
    write("data/target.bin", "linked");
    fs::create_symlink("target.bin", "data/link.bin");
    const FileName link("link.bin");
    EXPECT_EQ(bytesOf(link.getData(), link.getSize()), "linked");
}

TEST_F(FileHandlerTest, MissingFileIsReportedOnEveryAttempt) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const Output out = outputOf([] {
            const FileName missing("nothere.bin");
            EXPECT_EQ(missing.getData(), nullptr);
            EXPECT_EQ(missing.getSize(), 0u);
        });
        EXPECT_EQ(out.log, (std::vector<std::string>{"Log:\tCouldn't open file \"nothere.bin\"!",
                                                     "ERROR:\tCouldn't open file!"}));
        ASSERT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(out.boxes[0].caption, "Orvel debug message");
        EXPECT_NE(out.boxes[0].text.find("line "), std::string::npos);
        EXPECT_NE(out.boxes[0].text.find(":\tCouldn't open file!"), std::string::npos);
        EXPECT_EQ(out.assertions, 1);
    }
    EXPECT_EQ(FileHandler::instance()->find("nothere.bin"), nullptr);

    // A folder is not a file, under either path.
    fs::create_directory("data/folder");
    const Output out = outputOf([] { EXPECT_EQ(FileName("folder").getData(), nullptr); });
    EXPECT_EQ(out.log.front(), "Log:\tCouldn't open file \"folder\"!");
    EXPECT_EQ(FileHandler::instance()->find("folder"), nullptr);
}

TEST_F(FileHandlerTest, CopyingANameDoesNotLoad) {
    write("copy.bin", "12345");
    const FileName original("copy.bin");
    FileHandler::instance()->unload("copy.bin");

    const FileName copy = original;
    auto byValue = [](FileName name) { return name.toString(); };
    EXPECT_EQ(byValue(original), "copy.bin");
    EXPECT_EQ(copy, original);
    EXPECT_EQ(FileHandler::instance()->find("copy.bin"), nullptr);
}

TEST_F(FileHandlerTest, UnloadThenReloadReadsAgainAndKeepsOldBytes) {
    write("reload.bin", "first");
    const FileName before("reload.bin");
    const unsigned char* oldBytes = before.getData();

    write("reload.bin", "second!");
    FileHandler::instance()->unload("reload.bin");
    EXPECT_EQ(before.getData(), nullptr);

    const FileName after("reload.bin");
    EXPECT_EQ(bytesOf(after.getData(), after.getSize()), "second!");
    EXPECT_EQ(bytesOf(oldBytes, 5), "first");  // still allocated

    FileHandler::instance()->unload("never.loaded");  // no entry: nothing happens
    EXPECT_NE(FileHandler::instance()->find("reload.bin"), nullptr);
}

TEST_F(FileHandlerTest, ExtractWritesTheBytesLoadingFirstWhenNeeded) {
    const std::string binary("a\0b\xff\n", 5);
    write("data/extract.bin", binary);

    FileHandler::instance()->extract("extract.bin", "out.bin");
    std::ifstream out("out.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), binary);
    EXPECT_NE(FileHandler::instance()->find("extract.bin"), nullptr);

    FileHandler::instance()->extract("extract.bin", "no/such/folder/out.bin");  // cannot create: nothing written
    EXPECT_FALSE(fs::exists("no/such/folder/out.bin"));

    const Output absent = outputOf([] { FileHandler::instance()->extract("absent.bin", "absent.out"); });
    EXPECT_FALSE(fs::exists("absent.out"));
    EXPECT_EQ(absent.assertions, 1);
}

}  // namespace
