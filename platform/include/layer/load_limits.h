// What loading one file may cost, shared by the layer's readers and the engine's.
#pragma once

#include <cstdint>

namespace layer {

// The most one file's load may hold at its peak: an image's decoding (the decoder's buffers and
// the decoded pixels), a .x file's bytes and their inflated form, a model's imported scene.
inline constexpr uint64_t kMaxLoadBytes = uint64_t(256) << 20;

// The largest image file that can be decoded: image data within kMaxLoadBytes (a PNG's inflates
// to at most that, a JPEG's entropy-coded data is smaller than its samples) with 1/64 more for
// the containers around it (chunk and segment headers, stored deflate blocks, metadata). A
// larger file is refused before any byte of it is read.
inline constexpr uint64_t kMaxImageFileBytes = kMaxLoadBytes + (kMaxLoadBytes >> 6);

}  // namespace layer
