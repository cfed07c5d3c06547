#include "quit_signals.h"

#include <layer/quit_request.h>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace layer::win32 {
namespace {

// Set by the handlers on whichever thread the signal strikes, read by the message pump.
std::atomic<int> firstSignal{0};
std::atomic<bool> quitPending{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Only async-signal-safe calls from here on.
void endWith(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);  // blocked while its own handler runs, so it strikes when that returns
}

void onQuitSignal(int signal) {
    int none = 0;
    if (!firstSignal.compare_exchange_strong(none, signal)) {
        endWith(signal);
        return;
    }
    quitPending = true;
    alarm(kQuitGraceSeconds);
}

void onGraceOver(int) { endWith(firstSignal.load()); }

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
