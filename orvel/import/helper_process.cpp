/*
 * Starts the import helper with posix_spawn, watches its processor and wall time, and ends it
 * together with its process group. startHelper fills a HelperProcess with the pid and the read end
 * of a pipe that carries the helper's standard output. A HelperWatch built from that pid is then
 * polled through mustEnd. endHelper comes last for a started helper: it waits, kills the group and
 * reaps the helper.
 */
#include "helper_process.h"

#include "import_limits.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvel {

namespace {

using namespace importlimits;
using namespace std::chrono;

// The program's own environment, except under AddressSanitizer: its shadow memory leaves the
// helper no address-space limit to set, so the sanitizer bounds the helper's resident size.
class HelperEnvironment {
public:
    HelperEnvironment() {
        if (!kAddressSanitizer) return;
        // The size is given in MiB, so 1 << 30 bytes shifted right by 20 gives
        // hard_rss_limit_mb=1024.
        std::string options = "hard_rss_limit_mb=" + std::to_string(kMemoryBytes >> 20);
        for (char** entry = environ; *entry != nullptr; ++entry) {
            // 13 is the length of "ASAN_OPTIONS=". An existing entry is left out of the copy, and
            // its value goes in front of the limit, so the child gets a single ASAN_OPTIONS entry.
            if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) == 0)
                options = std::string(*entry + 13) + ":" + options;
            else
                entries_.emplace_back(*entry);
        }
        entries_.push_back("ASAN_OPTIONS=" + options);
        // The pointers are taken only after entries_ stops growing, because a reallocation could
        // move the strings' characters.
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    // The returned array points into this object, so the object must outlive posix_spawn.
    char** get() { return kAddressSanitizer ? pointers_.data() : environ; }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

void pause(long nanoseconds) {
    const timespec pause{0, nanoseconds};
    nanosleep(&pause, nullptr);
}

}  // namespace

int startHelper(const std::string& program, const std::string& modelPath, HelperProcess* helper) {
    int pipeEnds[2];
    // With O_CLOEXEC, neither end reaches the child except through the dup2 action, whose copy on
    // standard output does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Closes every descriptor above standard error in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    // An empty mask and every signal at its default keep this program's blocked or ignored signals
    // (an ignored SIGCHLD) from reaching the helper. Group 0 makes the helper the leader of a new
    // group whose id is its pid, which the kill(-pid) calls rely on.
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    char* arguments[] = {const_cast<char*>(kHelperName), const_cast<char*>(modelPath.c_str()), nullptr};
    HelperEnvironment environment;
    const int failed = posix_spawn(&helper->pid, program.c_str(), &actions, &attributes, arguments,
                                   environment.get());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The write end is closed in this process, so reads on the other end see end of file once the
    // helper's side closes.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        helper->pid = -1;
        return failed;
    }
    helper->output = pipeEnds[0];
    return 0;
}

HelperWatch::HelperWatch(pid_t pid, StopRequest stopRequested)
    : stopRequested_(stopRequested),
      hasCpuClock_(clock_getcpuclockid(pid, &cpuClock_) == 0),
      start_(Clock::now()),
      windowStart_(start_) {}

// The helper's processor time; zero once it cannot be read (the helper has exited).
nanoseconds HelperWatch::cpuTime() const {
    timespec time{};
    if (!hasCpuClock_ || clock_gettime(cpuClock_, &time) != 0) return {};
    return seconds(time.tv_sec) + nanoseconds(time.tv_nsec);
}

bool HelperWatch::mustEnd() {
    if (stopRequested_ != nullptr && stopRequested_()) return true;
    const Clock::time_point now = Clock::now();
    const nanoseconds cpu = cpuTime();
    if (cpu > seconds(kCpuSeconds) || now - start_ > milliseconds(kWallMilliseconds)) return true;
    // The window restarts each time 10 ms more processor time has been used since it began. If
    // 3000 ms pass without that, the helper counts as stuck. After exit, cpuTime reads zero, so
    // the window no longer restarts.
    if (cpu - windowCpu_ >= milliseconds(kStuckCpuMilliseconds)) {
        windowStart_ = now;
        windowCpu_ = cpu;
    }
    return now - windowStart_ > milliseconds(kStuckMilliseconds);
}

HelperExit endHelper(const HelperProcess& helper, HelperWatch& watch, bool killNow) {
    // A negative pid sends the signal to the helper's whole group.
    if (killNow) kill(-helper.pid, SIGKILL);
    HelperExit exit = HelperExit::Failed;
    bool reapedAlready = false;
    for (;;) {
        siginfo_t info{};
        // Seen, not reaped: its process group cannot be taken by another until it is.
        if (waitid(P_PID, id_t(helper.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            // ECHILD means the helper has already been reaped elsewhere. The result is Unknown
            // only when it was not killed here.
            reapedAlready = errno == ECHILD;
            exit = reapedAlready && !killNow ? HelperExit::Unknown : HelperExit::Failed;
            break;
        }
        if (info.si_pid == helper.pid) {
            // Clean needs exit status 0 from a helper that was never killed here.
            const bool clean = !killNow && info.si_code == CLD_EXITED && info.si_status == 0;
            exit = clean ? HelperExit::Clean : HelperExit::Failed;
            break;
        }
        if (!killNow && watch.mustEnd()) {
            killNow = true;
            kill(-helper.pid, SIGKILL);
        }
        // Polls every 1 ms.
        pause(1000000);
    }
    // Kills whatever remains of the group. The leader is still unreaped because of WNOWAIT, so the
    // group id cannot have gone to another process.
    kill(-helper.pid, SIGKILL);
    // Reaps the helper, retrying when a signal interrupts the wait.
    if (!reapedAlready)
        while (waitpid(helper.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    return exit;
}

}  // namespace orvel
