// The loader's side of the import helper: finds and starts it, reads the scene stream it writes
// while watching it, ends it with its group, and reads the stream with its own checked reader.
#include "isolated_import.h"

#include "helper_process.h"
#include "import_limits.h"
#include "scene_stream_reader.h"

#include <layer/report.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace orvel {

namespace {

using namespace importlimits;

// The helper beside the running program; empty, with errno set, when that program is unknown.
std::string helperPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string program(self, size_t(length));
    return program.substr(0, program.rfind('/') + 1) + kHelperName;
}

// Once for each helper and reason: every model after it is refused the same way.
void reportUnstartable(const std::string& program, const char* reason) {
    static std::string reported;
    const std::string text = "model import: the helper \"" + program + "\" cannot be started: " + reason;
    if (text == reported) return;
    reported = text;
    layer::report("%s", text.c_str());
}

// Reads the helper's output to its end, within the length its header announces and the limits;
// false when the watch ends it first or it is longer than that.
bool readOutput(int fd, HelperWatch& watch, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> chunk(1 << 16);
    std::size_t expected = 0;
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, 100);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) {
            if (watch.mustEnd()) return false;
            continue;
        }
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (bytes.size() + std::size_t(got) > (expected != 0 ? expected : kMaxSceneBytes)) return false;
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
        if (expected == 0 && bytes.size() >= sceneStreamHeaderBytes()) {
            expected = announcedSceneStreamBytes(bytes.data());
            if (expected == 0 || bytes.size() > expected) return false;
            bytes.reserve(expected);
        }
        if (watch.mustEnd()) return false;
    }
}

}  // namespace

const aiScene* importIsolated(const std::string& path, StopRequest stopRequested) {
    const std::string program = helperPath();
    if (program.empty()) {
        const std::string reason = std::string("the running program is unknown (/proc/self/exe: ") +
                                   std::strerror(errno) + ")";
        reportUnstartable(kHelperName, reason.c_str());
        return nullptr;
    }
    return importWithHelper(program, path, stopRequested);
}

const aiScene* importWithHelper(const std::string& program, const std::string& path, StopRequest stopRequested) {
    HelperProcess helper;
    const int failed = startHelper(program, path, &helper);
    if (failed != 0) {
        reportUnstartable(program, std::strerror(failed));
        return nullptr;
    }
    HelperWatch watch(helper.pid, stopRequested);
    std::vector<std::uint8_t> stream;
    const bool complete = readOutput(helper.output, watch, stream);
    close(helper.output);
    // The stream is whole or not whatever became of the helper's exit status.
    const HelperExit exit = endHelper(helper, watch, !complete);
    if (!complete || exit == HelperExit::Failed) return nullptr;
    return readSceneStream(stream.data(), stream.size());
}

}  // namespace orvel
