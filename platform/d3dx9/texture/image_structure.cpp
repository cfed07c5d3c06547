#include "image_structure.h"

#include <algorithm>
#include <cstring>

namespace d3dx {

namespace {

constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr size_t kMaxHuffmanCodes = 256;

bool isRestart(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Walks the tables of a DHT segment whose length field is at `at`, reading them as the
// decoder does: one after another while the segment's length lasts (zeros past the file's end).
bool huffmanSegmentFits(const uint8_t* bytes, size_t size, size_t at) {
    auto byteAt = [&](size_t i) { return i < size ? bytes[i] : uint8_t(0); };
    long remaining = long(byteAt(at) << 8 | byteAt(at + 1)) - 2;
    size_t table = at + 2;
    while (remaining > 0) {
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i) codes += byteAt(table + i);
        if (codes > kMaxHuffmanCodes) return false;
        table += 17 + codes;
        remaining -= long(17 + codes);
    }
    return true;
}

// The position of the marker that ends the entropy-coded data starting at `at` (its 0xFF), or
// `size`. Inside the data 0xFF is followed by 0 (a stuffed byte), a restart marker or more 0xFF.
size_t endOfScanData(const uint8_t* bytes, size_t size, size_t at) {
    while (at < size) {
        const uint8_t* found = static_cast<const uint8_t*>(std::memchr(bytes + at, 0xFF, size - at));
        if (found == nullptr) return size;
        const size_t mark = size_t(found - bytes);
        size_t next = mark + 1;
        while (next < size && bytes[next] == 0xFF) ++next;
        if (next >= size) return size;
        if (bytes[next] != 0 && !isRestart(bytes[next])) return next - 1;
        at = next + 1;
    }
    return size;
}

// Calls visit(marker, at) for each segment with a length field, in file order (at: its 0xFF),
// walking as the decoder does, until visit returns false or the image ends.
template <typename Visit>
void forEachJpegSegment(const uint8_t* bytes, size_t size, Visit visit) {
    size_t at = 2;  // past the start-of-image marker
    while (at + 1 < size) {
        if (bytes[at] != 0xFF) {  // the decoder skips stray bytes between segments
            ++at;
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == kEndOfImage) return;
        if (marker == 0x01 || marker == 0 || isRestart(marker) || marker == 0xD8) {  // no length follows
            at += 2;
            continue;
        }
        if (at + 4 > size || !visit(marker, at)) return;
        at += 2 + bigEndian(bytes + at + 2, 2);
        if (marker == kStartOfScan) at = endOfScanData(bytes, size, at);
    }
}

}  // namespace

bool isJpegFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != kHuffmanTables && marker != 0xC8 && marker != 0xCC;
}

bool pngChunksFitTheFile(const uint8_t* bytes, size_t size) {
    size_t at = 8;  // past the signature
    while (at < size) {
        if (size - at < 12) return false;  // length, type and CRC
        const uint32_t length = bigEndian(bytes + at, 4);
        if (length > size - at - 12) return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;  // no IEND
}

bool jpegHuffmanTablesFit(const uint8_t* bytes, size_t size) {
    bool fit = true;
    forEachJpegSegment(bytes, size, [&](uint8_t marker, size_t at) {
        if (marker == kHuffmanTables) fit = huffmanSegmentFits(bytes, size, at + 2);
        return fit;
    });
    return fit;
}

std::string jpegScanProblem(const uint8_t* bytes, size_t size) {
    int components = 1, scans = 0;
    forEachJpegSegment(bytes, size, [&](uint8_t marker, size_t at) {
        if (isJpegFrameHeader(marker) && at + 9 < size) components = std::clamp(int(bytes[at + 9]), 1, 4);
        if (marker == kStartOfScan) ++scans;
        return true;
    });
    const int allowed = kMaxJpegScansPerComponent * components;
    if (scans <= allowed) return {};
    return std::to_string(scans) + " scans, more than the " + std::to_string(allowed) + " allowed for " +
           std::to_string(components) + (components == 1 ? " component" : " components");
}

}  // namespace d3dx
