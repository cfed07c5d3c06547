#include "quit_signals.h"

#include <layer/quit_request.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <unistd.h>

namespace layer::win32 {
namespace {

// Set by the handlers on whichever thread the signal strikes, read by the message pump.
std::atomic<long long> firstSignalTime{0};
std::atomic<int> firstSignal{0};
std::atomic<bool> quitPending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<long long>::is_always_lock_free);

// Only async-signal-safe calls from here on.
void endWith(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);  // blocked while its own handler runs, so it strikes when that returns
}

// Monotonic nanoseconds, never 0; clock_gettime may be called from a signal handler.
long long now() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec + 1;
}

// The first signal's time claims the request, so that two signals striking two threads at once
// make one request. firstSignal is 0 only while the first is still being recorded.
void onQuitSignal(int signal) {
    const long long time = now();
    long long firstTime = 0;
    if (firstSignalTime.compare_exchange_strong(firstTime, time)) {
        firstSignal = signal;
        quitPending = true;
        alarm(kQuitGraceSeconds);
        return;
    }
    const int first = firstSignal.load();
    const bool repeat = (first == signal || first == 0) && time - firstTime < kRepeatWindowNanoseconds;
    if (!repeat) endWith(signal);
}

void onGraceOver(int) {
    const int first = firstSignal.load();
    endWith(first != 0 ? first : SIGTERM);
}

void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGHUP);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installQuitSignals() {
    handle(SIGTERM, onQuitSignal);
    handle(SIGINT, onQuitSignal);
    handle(SIGHUP, onQuitSignal);
    handle(SIGALRM, onGraceOver);
}

bool takeQuitSignal() { return quitPending.exchange(false); }

}  // namespace layer::win32

bool layer::quitRequested() { return layer::win32::firstSignal.load() != 0; }
