// Opening files by name for reading: only regular files within their kind's size open, nothing
// waits on a FIFO or a device, and a refused file is reported by name.
#include <layer/file_reading.h>

#include <address_space_limit.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh mkdtemp folder, which TearDown removes with everything in it.
class FileReading : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "file-reading-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the pattern in place, so it needs the writable buffer of
        // the string.
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    fs::path folder;
};

// A kind named "test file" with a 10-byte limit. Its false flag means a file that does not open is
// not reported, as the effect kind at the end shows by contrast.
constexpr layer::FileKind kTenBytes{"test file", 10, false};

TEST_F(FileReading, OnlyRegularFilesWithinTheLimitOpen) {
    write("ten.bin", "0123456789");
    write("eleven.bin", "0123456789a");
    fs::create_symlink(folder / "ten.bin", folder / "link.bin");
    // A link to itself can never be resolved, so opening it fails with ELOOP.
    fs::create_symlink(folder / "loop.bin", folder / "loop.bin");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);  // no writer: opening it plainly would wait
    // Far beyond memory, so reading it before the size check could not go unnoticed.
    write("huge.bin", "");
    // 1 << 40 = 1099511627776 bytes, the number the expected report prints. The file is sparse, so
    // only its size is large.
    fs::resize_file(folder / "huge.bin", uint64_t(1) << 40);

    const struct {
        std::string name;
        int error;  // 0: opens
        std::string report;
    } cases[] = {
        {path("ten.bin"), 0, ""},
        {path("link.bin"), 0, ""},
        {folder.string() + "\\ten.bin", 0, ""},
        {path("eleven.bin"), EFBIG, "11 bytes, more than the limit of 10; not read"},
        {path("huge.bin"), EFBIG, "1099511627776 bytes, more than the limit of 10; not read"},
        {path("fifo"), EINVAL, "not a regular file; not read"},
        {path("folder"), EISDIR, "not a regular file; not read"},
        {"/dev/zero", EINVAL, "not a regular file; not read"},
        {path("missing.bin"), ENOENT, ""},  // not reported: this kind leaves that to its caller
        {path("ten.bin/inside"), ENOTDIR, ""},  // missing too
        {path("loop.bin"), ELOOP, "cannot open: Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "old" is a sentinel: a refused file must leave the output string as it was.
        std::string bytes = "old";
        testing::internal::CaptureStderr();
        // errno is reset so that a stale value cannot satisfy the check.
        errno = 0;
        const bool read = layer::readWholeFile(c.name.c_str(), kTenBytes, &bytes);
        const int error = errno;
        const std::string reported = testing::internal::GetCapturedStderr();
        if (c.error == 0) {
            EXPECT_TRUE(read);
            EXPECT_EQ(bytes, "0123456789");
            EXPECT_EQ(reported, "");
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytes, "old");
        // A non-empty report is expected as one line, e.g. test file "<name>": 11 bytes, more than
        // the limit of 10; not read.
        EXPECT_EQ(reported, c.report.empty() ? "" : "test file \"" + c.name + "\": " + c.report + "\n");
    }
}

TEST_F(FileReading, OpenStreamStartsAtTheBeginningAndKnowsItsSize) {
    // The embedded NUL shows that all 3 bytes are read, not a C string.
    write("data.bin", std::string("a\0b", 3));
    uint64_t size = 0;
    FILE* file = layer::openForReading(path("data.bin").c_str(), kTenBytes, &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 3u);
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 3u);
    EXPECT_EQ(std::string(bytes, 3), std::string("a\0b", 3));
    std::fclose(file);
    // A null name gives null rather than a crash.
    EXPECT_EQ(layer::openForReading(nullptr, kTenBytes, &size), nullptr);
}

// With every descriptor taken, the open fails and says so, naming the file.
TEST_F(FileReading, TooManyOpenFilesIsReportedByName) {
    write("ten.bin", "0123456789");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    // A soft limit of 64 keeps the loop below short.
    few.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    // Capturing redirects standard error through a descriptor of its own, so it must start while
    // descriptors are still free.
    testing::internal::CaptureStderr();  // before every descriptor is taken
    std::vector<int> taken;
    // dup returns the lowest free descriptor, so the loop takes every free one and stops when dup
    // fails.
    for (int fd; (fd = dup(STDERR_FILENO)) >= 0;) taken.push_back(fd);

    std::string bytes;
    errno = 0;
    const bool read = layer::readWholeFile(path("ten.bin").c_str(), kTenBytes, &bytes);
    const int error = errno;

    // Descriptors are freed and the limit restored before GetCapturedStderr, which needs
    // descriptors to read the capture back.
    for (int fd : taken) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(read);
    EXPECT_EQ(error, EMFILE);
    EXPECT_EQ(reported, "test file \"" + path("ten.bin") + "\": cannot open: Too many open files\n");
}

TEST_F(FileReading, KindsThatAskForItReportAFileThatDoesNotOpen) {
    const layer::FileKind effect{"effect", 10, true};
    uint64_t size = 0;
    testing::internal::CaptureStderr();
    // The reported name uses the slash form (path("missing.fx")), though the name was given with a
    // backslash.
    EXPECT_EQ(layer::openForReading((folder.string() + "\\missing.fx").c_str(), effect, &size), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "effect \"" + path("missing.fx") + "\": cannot open: No such file or directory\n");
}

// A file whose bytes memory cannot hold is a refusal like any other, not an exception.
TEST_F(FileReading, AFileMemoryCannotHoldIsRefused) {
    if (!layertest::kAddressSpaceCanBeLimited) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    write("large.bin", "");
    fs::resize_file(folder / "large.bin", uint64_t(1) << 30);  // sparse: costs no disk
    // With UINT64_MAX as the limit, the size check passes and only memory can refuse the file.
    const layer::FileKind anySize{"test file", UINT64_MAX, false};
    std::string bytes = "old";
    testing::internal::CaptureStderr();
    bool read = true;
    int error = 0;
    {
        // The limit is 64 MiB above what is mapped now, so holding the 1073741824 bytes (1 << 30)
        // must fail. The braces restore the limit before the checks.
        layertest::AddressSpaceLimit limit(uint64_t(64) << 20);
        read = layer::readWholeFile(path("large.bin").c_str(), anySize, &bytes);
        // errno is read while still inside the limit's scope, before the destructor's setrlimit
        // runs.
        error = errno;
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(error, ENOMEM);
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "test file \"" + path("large.bin") +
                  "\": 1073741824 bytes, not enough memory to hold them; not read\n");
}

}  // namespace
