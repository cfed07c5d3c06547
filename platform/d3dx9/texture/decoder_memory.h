// The image decoder's allocations, counted so that one decode stays within the decode limit.
#pragma once

#include <cstddef>

namespace d3dx {

// While one is in scope, the decoder's allocations on this thread may hold at most `bytes` at a
// time; an allocation beyond that fails, and the decoder gives up with "outofmem".
class DecoderMemoryLimit {
public:
    explicit DecoderMemoryLimit(size_t bytes);
    ~DecoderMemoryLimit();
    DecoderMemoryLimit(const DecoderMemoryLimit&) = delete;
    DecoderMemoryLimit& operator=(const DecoderMemoryLimit&) = delete;
};

// True when, since the limit in scope began, the system refused an allocation that the limit
// allowed: the decoder gave up for want of memory, not because of the file.
bool decoderRanOutOfMemory();

// malloc, realloc and free for the decoder; without a limit in scope they only count.
void* decoderAllocate(size_t size);
void* decoderReallocate(void* block, size_t size);
void decoderFree(void* block);

}  // namespace d3dx
