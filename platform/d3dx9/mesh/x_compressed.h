// Compressed .x files ("tzip", "bzip"): after the 16-byte header, the size of the whole file
// once inflated (header included), then blocks of MSZIP data. Each block is a 2-byte inflated
// size, a 2-byte compressed size that counts the "CK" signature after it, and one raw deflate
// stream that may refer back to the previous block's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// An MSZIP block inflates to at most this many bytes.
constexpr size_t kMaxMszipBlock = 32768;

// The file's content after its header, inflated: false when the blocks are damaged, a block does
// not inflate to exactly its declared size, or the blocks do not add up to the declared size.
// A declared size above `limit` is refused before anything is inflated.
bool inflateXFile(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>* content);

}  // namespace d3dx
