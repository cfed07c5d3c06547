// Running the import helper: started without a shell, in a process group of its own, with no
// descriptor but standard input, output and error; watched while it runs; ended with its whole
// group, so that nothing it started outlives the import.
#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>
#include <time.h>

namespace orvel {

// Asked while the helper runs; true gives the import up.
using StopRequest = bool (*)();

struct HelperProcess {
    pid_t pid = -1;
    int output = -1;  // the read end of the helper's standard output
};

// Starts `program` on the model file, standard input and error on /dev/null, standard output on a
// pipe, every signal at its default. 0, or the errno value of the failure.
int startHelper(const std::string& program, const std::string& modelPath, HelperProcess* helper);

// Tells when a running helper is to be killed (import_limits.h): when it is stuck (less than a
// trickle of processor time over a few seconds), beyond its processor time or the last-resort
// wall time, or when the stop was requested. Wall time spent waiting for a processor counts for
// none of the first two.
class HelperWatch {
public:
    HelperWatch(pid_t pid, StopRequest stopRequested);
    bool mustEnd();

private:
    using Clock = std::chrono::steady_clock;
    std::chrono::nanoseconds cpuTime() const;

    StopRequest stopRequested_;
    clockid_t cpuClock_{};
    bool hasCpuClock_ = false;
    Clock::time_point start_;
    Clock::time_point windowStart_;
    std::chrono::nanoseconds windowCpu_{};
};

enum class HelperExit { Clean, Failed, Unknown };

// Waits for the helper to exit, killing its group when the watch says so (or at once with
// `killNow`), then kills whatever is left in its group and reaps it. Unknown when the kernel has
// reaped it already (the program's SIGCHLD is ignored).
HelperExit endHelper(const HelperProcess& helper, HelperWatch& watch, bool killNow);

}  // namespace orvel
