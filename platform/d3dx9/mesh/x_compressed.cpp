/*
 * Inflates the MSZIP blocks of a compressed .x file into one buffer. inflateXFile reads the
 * declared size, then walks the blocks, checking each header against the data left and the bytes
 * still expected before passing the deflate bytes to one BlockInflater, which resets zlib for each
 * block and primes it with the previous block as dictionary.
 */
#include "x_compressed.h"

#include <zlib.h>

#include <cstring>

namespace d3dx {

namespace {

constexpr size_t kHeaderSize = 16;

uint32_t littleEndian(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    // Bytes are taken from last to first: {0x34, 0x12} gives 0x1234.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// One raw deflate stream for a whole file, reset for each block with the previous block as its
// dictionary.
class BlockInflater {
public:
    // Negative window bits select raw deflate with no zlib header; if initialisation fails, every
    // block is refused.
    BlockInflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~BlockInflater() {
        if (ready_) inflateEnd(&stream_);
    }
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // Inflates `in` into `out`, which must come out exactly full with the stream ended.
    bool block(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, const uint8_t* dictionary,
               size_t dictionarySize) {
        if (!ready_ || inflateReset(&stream_) != Z_OK) return false;
        if (dictionarySize > 0 && inflateSetDictionary(&stream_, dictionary, uInt(dictionarySize)) != Z_OK)
            return false;
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = uInt(inSize);
        stream_.next_out = out;
        stream_.avail_out = uInt(outSize);
        const int result = inflate(&stream_, Z_FINISH);
        return result == Z_STREAM_END && stream_.avail_out == 0;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

}  // namespace

bool inflateXFile(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>* content) {
    content->clear();
    if (size < 4) return false;
    const uint32_t declared = littleEndian(data, 4);
    if (declared < kHeaderSize || declared > limit) return false;
    // The declared size counts the 16-byte header: 116 declares 100 bytes of content.
    const size_t expected = declared - kHeaderSize;
    BlockInflater inflater;
    size_t pos = 4, previous = 0;  // `previous`: where the last block's bytes start in `content`
    while (pos < size) {
        if (size - pos < 6) return false;
        const size_t inflated = littleEndian(data + pos, 2);
        const size_t compressed = littleEndian(data + pos + 2, 2);
        // A block's inflated size must fit in what is still expected, so the content never grows
        // past the declared size.
        if (inflated == 0 || inflated > kMaxMszipBlock || inflated > expected - content->size()) return false;
        if (compressed < 2 || compressed > size - pos - 4 || std::memcmp(data + pos + 4, "CK", 2) != 0) return false;
        const size_t start = content->size();
        content->resize(start + inflated);
        // content->data() is taken after the resize, so the dictionary pointer stays valid even if
        // the resize moved the buffer.
        if (!inflater.block(data + pos + 6, compressed - 2, content->data() + start, inflated,
                            content->data() + previous, start - previous))
            return false;
        previous = start;
        // The compressed size includes "CK": 40 means 38 deflate bytes, and the next block header
        // starts 44 bytes on.
        pos += 4 + compressed;
    }
    return content->size() == expected;
}

}  // namespace d3dx
