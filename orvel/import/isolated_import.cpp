// The loader's side of the import helper: starts it without a shell, reads the scene it writes
// within the size and time bounds, reaps it, and reads the scene back in this process.
#include "isolated_import.h"

#include "import_limits.h"

#include <assimp/cimport.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvel {

namespace {

using namespace importlimits;
using Clock = std::chrono::steady_clock;

std::string helperPath() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string program(self, size_t(length));
    return program.substr(0, program.rfind('/') + 1) + kHelperName;
}

// The program's own environment, except under AddressSanitizer: its shadow memory leaves the
// helper no address-space limit to set, so the sanitizer bounds the helper's resident size.
class HelperEnvironment {
public:
    HelperEnvironment() {
        if (!kAddressSanitizer) return;
        std::string options = "hard_rss_limit_mb=" + std::to_string(kMemoryBytes >> 20);
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) == 0)
                options = std::string(*entry + 13) + ":" + options;
            else
                entries_.emplace_back(*entry);
        }
        entries_.push_back("ASAN_OPTIONS=" + options);
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return kAddressSanitizer ? pointers_.data() : environ; }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

struct Helper {
    pid_t pid = -1;
    int output = -1;  // the read end of the helper's standard output
};

// Standard input and error on /dev/null, standard output on a pipe; default signal handling.
Helper startHelper(const std::string& path) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    sigaddset(&defaultSignals, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string program = helperPath();
    char* arguments[] = {const_cast<char*>(kHelperName), const_cast<char*>(path.c_str()), nullptr};
    HelperEnvironment environment;
    Helper helper;
    const int failed = posix_spawn(&helper.pid, program.c_str(), &actions, &attributes, arguments,
                                   environment.get());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return {};
    }
    helper.output = pipeEnds[0];
    return helper;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

// True once the output has ended within the size bound and the deadline.
bool readAll(int fd, Clock::time_point deadline, std::vector<char>& bytes) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (bytes.size() + size_t(got) > kMaxSceneBytes) return false;
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + got);
    }
}

// Reaps the helper, killing it at the deadline; true when it exited with status 0.
bool exitedCleanly(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

const aiScene* importIsolated(const std::string& path) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWallMilliseconds);
    const Helper helper = startHelper(path);
    if (helper.pid < 0) return nullptr;
    std::vector<char> scene;
    const bool complete = readAll(helper.output, deadline, scene);
    close(helper.output);
    if (!complete) kill(helper.pid, SIGKILL);
    if (!exitedCleanly(helper.pid, deadline) || !complete || scene.empty()) return nullptr;
    // Imported as the helper found it: no post-processing here either.
    return aiImportFileFromMemory(scene.data(), unsigned(scene.size()), 0, "assbin");
}

}  // namespace orvel
