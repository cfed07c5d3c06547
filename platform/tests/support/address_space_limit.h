// A lower address-space limit for the life of the object, so that allocations beyond what the
// process maps now plus a headroom fail as they would on a machine out of memory. Not available
// under AddressSanitizer, whose shadow memory needs terabytes of address space.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define LAYERTEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAYERTEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace layertest {

#if LAYERTEST_ADDRESS_SANITIZER
inline constexpr bool kAddressSpaceCanBeLimited = false;
#else
inline constexpr bool kAddressSpaceCanBeLimited = true;
#endif

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(uint64_t headroom) {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = mappedBytes() + headroom;
        setrlimit(RLIMIT_AS, &lowered);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    static uint64_t mappedBytes() {
        std::ifstream statm("/proc/self/statm");
        uint64_t pages = 0;
        statm >> pages;
        return pages * uint64_t(sysconf(_SC_PAGESIZE));
    }

    rlimit saved_{};
};

}  // namespace layertest
