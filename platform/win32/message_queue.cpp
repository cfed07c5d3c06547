/*
 * Holds posted messages in one FIFO per thread, keyed by thread ID under a single mutex. Posting
 * creates a thread's queue on first use. Taking reads the calling thread's queue only, and
 * dropping a window's messages clears them from every queue.
 */
#include "message_queue.h"

#include <deque>
#include <map>
#include <mutex>

namespace layer::win32 {
namespace {

std::mutex queueMutex;
std::map<std::thread::id, std::deque<MSG>> queues;

bool matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd != nullptr && msg.hwnd != hwnd) return false;
    // Zero for both bounds disables number filtering. Any other pair is an inclusive range.
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

}  // namespace

void postToThread(std::thread::id thread, const MSG& msg) {
    std::lock_guard lock(queueMutex);
    // operator[] creates the queue the first time a thread is posted to.
    queues[thread].push_back(msg);
}

bool takeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard lock(queueMutex);
    auto found = queues.find(std::this_thread::get_id());
    if (found == queues.end()) return false;
    std::deque<MSG>& queue = found->second;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!matches(*it, hwnd, filterMin, filterMax)) continue;
        *msg = *it;
        // The loop returns right after the erase, so the invalidated iterator is never advanced.
        if (remove) queue.erase(it);
        return true;
    }
    return false;
}

bool isQueued(std::thread::id thread, HWND hwnd, UINT message) {
    std::lock_guard lock(queueMutex);
    auto found = queues.find(thread);
    if (found == queues.end()) return false;
    for (const MSG& msg : found->second)
        if (msg.hwnd == hwnd && msg.message == message) return true;
    return false;
}

void dropMessagesFor(HWND hwnd) {
    std::lock_guard lock(queueMutex);
    // Every thread's queue is searched, since the window's owner is not known here.
    for (auto& [thread, queue] : queues) std::erase_if(queue, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
}

}  // namespace layer::win32
