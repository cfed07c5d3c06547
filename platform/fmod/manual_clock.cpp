/*
 * Keeps the process-wide state shared by all systems: the list of live FmodSystem objects, the
 * most recently started channel with its owner, and the manual clock flag. registryLock guards all
 * of it except the atomic flag.
 */
#include "registry.h"
#include "system.h"

#include <layer/fmod_testing.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace layer::music {
namespace {

std::mutex registryLock;
std::vector<FmodSystem*> systems;
FmodSystem* latestOwner = nullptr;
FMOD::Channel* latest = nullptr;
std::atomic<bool> manualClock{false};

}  // namespace

void registerSystem(FmodSystem* system) {
    std::lock_guard guard(registryLock);
    systems.push_back(system);
}

void unregisterSystem(FmodSystem* system) {
    std::lock_guard guard(registryLock);
    std::erase(systems, system);
    // The remembered channel belongs to the system being removed, so latestChannel() returns null
    // from here on.
    if (latestOwner == system) latestOwner = nullptr, latest = nullptr;
}

void noteLatestChannel(FmodSystem* system, FMOD::Channel* channel) {
    std::lock_guard guard(registryLock);
    latestOwner = system;
    latest = channel;
}

bool manualClockOn() { return manualClock.load(); }

}  // namespace layer::music

namespace layer {

void setManualMusicClock(bool on) {
    using namespace music;
    std::lock_guard guard(registryLock);
    // Takes every system's mix lock while holding registryLock, so no mix runs while all channels
    // record their positions at one shared instant and the flag flips.
    std::vector<std::unique_lock<std::mutex>> held;
    for (FmodSystem* system : systems) held.emplace_back(system->mixLock());
    auto now = MusicChannel::Clock::now();
    for (FmodSystem* system : systems) system->holdChannels(now);
    manualClock = on;
}

bool manualMusicClock() { return music::manualClockOn(); }

FMOD_RESULT setManualPosition(FMOD::Channel* channel, unsigned int ms) {
    if (!channel) return FMOD_ERR_INVALID_HANDLE;
    return channel->setPosition(ms, FMOD_TIMEUNIT_MS);
}

FMOD::Channel* latestChannel() {
    std::lock_guard guard(music::registryLock);
    return music::latest;
}

}  // namespace layer
