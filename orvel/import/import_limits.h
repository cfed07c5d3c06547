// What the import helper may use, shared by the helper and the loader that starts it.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ORVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_ADDRESS_SANITIZER 1
#endif
#endif

namespace orvel::importlimits {

// The helper's program file, looked for in the folder of the running program.
inline constexpr const char* kHelperName = "orvel_import";

// Address space of the helper; the demo's models import within 32 MiB of it. Under
// AddressSanitizer, whose shadow memory needs terabytes of address space, the same figure bounds
// the helper's resident size instead.
inline constexpr std::size_t kMemoryBytes = std::size_t(1) << 30;
// Processor time of the helper; the kernel stops it beyond this.
inline constexpr unsigned kCpuSeconds = 5;
// Time from start to exit, as the loader counts it; the loader kills a helper that takes longer.
inline constexpr int kWallMilliseconds = 10000;
// The largest imported scene the loader reads back, as large as the largest .x file the layer
// reads. A few bytes of model can make a scene this large (an OFF header claiming a million
// vertices gives 12 MB); reading it back holds about three times its size at the peak.
inline constexpr std::size_t kMaxSceneBytes = std::size_t(256) << 20;

#if ORVEL_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace orvel::importlimits
