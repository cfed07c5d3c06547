/*
 * Counts the decoder's heap use on each thread against a byte limit. Each block keeps its size in
 * a kHeader-byte prefix before the pointer handed out, so reallocate and free can adjust the
 * count; a refusal by the system, unlike one by the limit, sets a flag.
 */
#include "decoder_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace d3dx {

namespace {

// Each block starts with its size, padded so that what follows keeps malloc's alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

thread_local size_t limit = SIZE_MAX;
thread_local size_t inUse = 0;
thread_local bool systemRefused = false;

size_t sizeOf(void* block) {
    size_t size;
    std::memcpy(&size, static_cast<char*>(block) - kHeader, sizeof size);
    return size;
}

// Written as a subtraction so inUse + more cannot wrap: with limit 100, inUse 60 and more 50 the
// test is 60 <= 50, so the request is refused.
bool fits(size_t more) { return more <= limit && inUse <= limit - more; }

void* payload(void* raw, size_t size) {
    std::memcpy(raw, &size, sizeof size);
    return static_cast<char*>(raw) + kHeader;
}

}  // namespace

DecoderMemoryLimit::DecoderMemoryLimit(size_t bytes) {
    limit = bytes;
    inUse = 0;
    systemRefused = false;
}

DecoderMemoryLimit::~DecoderMemoryLimit() { limit = SIZE_MAX; }

bool decoderRanOutOfMemory() { return systemRefused; }

void* decoderAllocate(size_t size) {
    if (size > SIZE_MAX - kHeader || !fits(size)) return nullptr;
    void* raw = std::malloc(kHeader + size);
    if (raw == nullptr) {
        systemRefused = true;
        return nullptr;
    }
    inUse += size;
    return payload(raw, size);
}

void* decoderReallocate(void* block, size_t size) {
    if (block == nullptr) return decoderAllocate(size);
    const size_t old = sizeOf(block);
    // Only growth is checked against the limit, and only by the difference; shrinking always
    // proceeds.
    if (size > SIZE_MAX - kHeader || (size > old && !fits(size - old))) return nullptr;
    void* raw = std::realloc(static_cast<char*>(block) - kHeader, kHeader + size);
    if (raw == nullptr) {
        systemRefused = true;
        return nullptr;
    }
    inUse = inUse - old + size;
    return payload(raw, size);
}

void decoderFree(void* block) {
    if (block == nullptr) return;
    const size_t size = sizeOf(block);
    // The constructor zeroes the count, so a block allocated before it can exceed inUse; clamping
    // keeps the count from wrapping.
    inUse = size <= inUse ? inUse - size : 0;
    std::free(static_cast<char*>(block) - kHeader);
}

}  // namespace d3dx
