// The loader's reader of the helper's scene stream (scene_stream.h). It trusts nothing in it:
// every count is held to its limit (import_limits.h) and to the bytes left before anything is
// sized by it, every index to its array, every string property to its length, and the node tree
// is read without recursion, no deeper than its limit.
#pragma once

#include <cstddef>
#include <cstdint>

struct aiScene;

namespace orvel {

// The scene the stream holds, to be released with aiReleaseImport; null when the stream is not
// exactly one well-formed scene within the limits.
aiScene* readSceneStream(const std::uint8_t* data, std::size_t size);

// The bytes of a stream's header, and the whole length it announces (header included): 0 when
// the header is not a stream's or announces more than the limit.
std::size_t sceneStreamHeaderBytes();
std::size_t announcedSceneStreamBytes(const std::uint8_t* header);

}  // namespace orvel
