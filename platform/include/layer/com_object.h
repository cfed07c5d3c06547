// Reference counting of every COM object of the layer, with one rule: AddRef and Release
// count atomically; a Release below zero is ignored (it returns 0 and changes nothing
// while the object still exists); when the count reaches zero, lastReleased() runs once
// per drop to zero (ComObject deletes the object there).
#pragma once

#include <windows.h>

#include <atomic>

namespace layer {

class RefCount {
public:
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    ULONG references() const { return count_.load(); }

protected:
    explicit RefCount(ULONG initial) : count_(initial) {}
    virtual ~RefCount() = default;

    ULONG addReference() {
        const ULONG now = ++count_;
        if (now == 1) revived();
        return now;
    }

    ULONG releaseReference() {
        ULONG current = count_.load();
        do {
            if (current == 0) return 0;
        } while (!count_.compare_exchange_weak(current, current - 1));
        if (current == 1) lastReleased();
        return current - 1;
    }

private:
    // The count went from 0 to 1 (an object made with no references, then handed out).
    virtual void revived() {}
    // The count reached 0; the object may be deleted here.
    virtual void lastReleased() = 0;

    std::atomic<ULONG> count_;
};

// An interface with the counting above; starts with one reference and is deleted at zero.
template <class Interface>
class ComObject : public Interface, public RefCount {
public:
    ULONG AddRef() override { return addReference(); }
    ULONG Release() override { return releaseReference(); }

protected:
    ComObject() : RefCount(1) {}
    ~ComObject() override = default;

private:
    void lastReleased() override { delete this; }
};

}  // namespace layer
