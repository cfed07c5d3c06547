// What the import helper may use and hand back, shared by the helper and the loader that starts it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layer/load_limits.h"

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
// Processor time of the helper: the kernel stops it beyond this, and the loader kills it then
// too. A one-million-triangle OBJ imports and is written in about 4 s of it.
inline constexpr unsigned kCpuSeconds = 20;
// A helper whose output has not ended and that used less than kStuckCpuMilliseconds of processor
// time in the last kStuckMilliseconds waits on something (a pipe, a lock): the loader kills it.
inline constexpr int kStuckMilliseconds = 3000;
inline constexpr int kStuckCpuMilliseconds = 10;
// The last resort against a helper that uses a trickle of processor time: time from start to
// exit, however busy the machine.
inline constexpr int kWallMilliseconds = 120000;

// The scene the helper writes and the loader reads back (scene_stream.h). The helper refuses a
// scene beyond any of these, the loader a stream beyond any of them.
// All bytes of the stream, as large as the largest .x file the layer reads; a few bytes of model
// can make a scene this large (an OFF header claiming a million vertices gives 12 MB).
inline constexpr std::size_t kMaxSceneBytes = std::size_t(layer::kMaxLoadBytes);
// Nodes from the root down to the deepest, the root counting as 1.
inline constexpr std::uint32_t kMaxNodeDepth = 256;
// Names and material keys, as Assimp's own strings hold them.
inline constexpr std::uint32_t kMaxNameBytes = 1023;
inline constexpr std::uint32_t kMaxNodes = 1 << 16;
inline constexpr std::uint32_t kMaxMeshes = 1 << 14;
inline constexpr std::uint32_t kMaxMaterials = 1 << 12;
// Material properties of all materials together, and of those the texture file names.
inline constexpr std::uint32_t kMaxMaterialProperties = 1 << 16;
inline constexpr std::uint32_t kMaxTextureReferences = 1 << 12;
// Vertices and faces of all meshes together, and the indices of one face. A one-million-triangle
// OBJ gives 3 million vertices, with which the demo peaks at 1.1 GB.
inline constexpr std::uint32_t kMaxVertices = 1 << 22;
inline constexpr std::uint32_t kMaxFaces = 1 << 22;
inline constexpr std::uint32_t kMaxFaceIndices = 0x7fff;

#if ORVEL_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace orvel::importlimits
