#include "image_layout.h"

#include <algorithm>
#include <cstring>

namespace d3dx {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isChunk(const uint8_t* chunk, const char* type) { return std::memcmp(chunk + 4, type, 4) == 0; }

// The first chunk, IHDR: the size and the sample layout, then every chunk up to IEND.
void describePng(const uint8_t* bytes, size_t size, ImageLayout* layout) {
    constexpr size_t kHeader = sizeof kPngSignature;
    if (size >= kHeader + 8 + 13 && isChunk(bytes + kHeader, "IHDR")) {
        const uint8_t* header = bytes + kHeader + 8;
        layout->declaresSize = true;
        layout->width = bigEndian(header, 4);
        layout->height = bigEndian(header + 4, 4);
        layout->png.bitDepth = header[8];
        layout->png.colourType = header[9];
        layout->png.interlace = header[12];
    }
    for (size_t at = kHeader; at < size;) {
        if (size - at < 12) return;  // length, type and CRC
        const uint32_t length = bigEndian(bytes + at, 4);
        if (length > size - at - 12) return;
        if (isChunk(bytes + at, "IEND")) {
            layout->png.chunksFit = true;
            return;
        }
        at += 12 + size_t(length);
    }
}

constexpr uint8_t kHuffmanTables = 0xC4;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kNumberOfLines = 0xDC;
constexpr size_t kMaxHuffmanCodes = 256;

bool isRestart(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// The frame headers the decoder reads: baseline, extended and progressive.
bool isFrameHeader(uint8_t marker) { return marker >= 0xC0 && marker <= 0xC2; }

// The segments the decoder takes before and after the frame header, skipped by their length:
// quantisation and Huffman tables, the restart interval, application data and comments.
bool isTableOrData(uint8_t marker) {
    return marker == 0xDB || marker == kHuffmanTables || marker == 0xDD || (marker >= 0xE0 && marker <= 0xEF) ||
           marker == 0xFE;
}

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

// The segments after the start-of-image marker, as the decoder reads them. A marker is 0xFF, any
// number of fill bytes 0xFF, then its code. Up to the frame header, stray bytes between segments
// are skipped (not before the first); from it on, a marker must follow each segment at once. The
// walk ends where the decoder stops: at the end of the image, or at what it refuses.
void describeJpeg(const uint8_t* bytes, size_t size, ImageLayout* layout) {
    JpegLayout& jpeg = layout->jpeg;
    bool inHeader = true;
    bool strayBytesSkipped = false;
    for (size_t at = 2; at < size;) {
        if (bytes[at] != 0xFF) {
            if (!strayBytesSkipped) return;
            ++at;
            continue;
        }
        size_t code = at + 1;
        while (code < size && bytes[code] == 0xFF) ++code;
        if (code + 2 >= size) return;  // no length follows
        const uint8_t marker = bytes[code];
        const size_t field = code + 1;  // the segment's length field
        const uint32_t length = bigEndian(bytes + field, 2);
        if (marker == kEndOfImage || length < 2) return;
        if (inHeader && isFrameHeader(marker)) {
            if (field + 8 > size) return;  // length, precision, height, width, components
            layout->declaresSize = true;
            layout->height = bigEndian(bytes + field + 3, 2);
            layout->width = bigEndian(bytes + field + 5, 2);
            jpeg.components = std::clamp(int(bytes[field + 7]), 1, 4);
            inHeader = false;
            strayBytesSkipped = false;
        } else if (!inHeader && marker == kStartOfScan) {
            ++jpeg.scans;
            at = endOfScanData(bytes, size, field + length);
            continue;
        } else if (inHeader || marker != kNumberOfLines) {
            if (!isTableOrData(marker)) return;
            if (marker == kHuffmanTables && !huffmanSegmentFits(bytes, size, field)) {
                jpeg.huffmanTablesFit = false;
                return;
            }
            strayBytesSkipped = inHeader;
        }
        at = field + length;
    }
}

}  // namespace

bool describeImage(const uint8_t* bytes, size_t size, ImageLayout* layout) {
    *layout = ImageLayout{};
    if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) {
        layout->fileFormat = D3DXIFF_PNG;
        describePng(bytes, size, layout);
        return true;
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        layout->fileFormat = D3DXIFF_JPG;
        describeJpeg(bytes, size, layout);
        return true;
    }
    return false;
}

}  // namespace d3dx
