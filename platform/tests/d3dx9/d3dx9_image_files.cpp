/*
 * Builds the bytes the texture tests feed to the decoder: PNG files assembled chunk by chunk with
 * zero CRCs, zlib streams of zero bytes, and whole files read from disk. png writes the signature,
 * then passes pngHeader's bytes and each slice of the stream to appendChunk, which writes its
 * integers with appendBigEndian. zeros deflates a fixed 64 KiB block of zeros again and again, so
 * even a 16 MiB stream needs no 16 MiB input.
 */
#include "d3dx9_image_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace d3dx9test {

// Most significant byte first, as PNG stores integers: 0x0102 becomes 00 00 01 02.
void appendBigEndian(Bytes* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(value >> shift));
}

// type must point to at least 4 chars; only those 4 are copied.
void appendChunk(Bytes* png, const char* type, const Bytes& data) {
    appendBigEndian(png, uint32_t(data.size()));
    png->insert(png->end(), type, type + 4);
    png->insert(png->end(), data.begin(), data.end());
    appendBigEndian(png, 0);
}

Bytes pngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace) {
    Bytes header;
    appendBigEndian(&header, width);
    appendBigEndian(&header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, interlace});
    return header;
}

Bytes png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace, const Bytes& stream,
          size_t pieces) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(&file, "IHDR", pngHeader(width, height, depth, colourType, interlace));
    // Ceiling division: a 200-byte stream in 3 pieces gives a step of 67 and chunks of 67, 67 and
    // 66 bytes. pieces must not be 0, and an empty stream writes no IDAT chunk at all.
    const size_t step = (stream.size() + pieces - 1) / pieces;
    for (size_t at = 0; at < stream.size(); at += step) {
        const auto piece = stream.begin() + long(at);
        appendChunk(&file, "IDAT", Bytes(piece, piece + long(std::min(step, stream.size() - at))));
    }
    appendChunk(&file, "IEND", {});
    return file;
}

Bytes zeros(uint64_t count) {
    constexpr size_t kBlock = size_t(1) << 16;
    const std::unique_ptr<uint8_t[]> block(new uint8_t[kBlock]());
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBlock]);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    Bytes out;
    // do-while, so a count of 0 still runs once with Z_FINISH and yields a complete empty stream.
    do {
        const uint64_t take = std::min<uint64_t>(count, kBlock);
        count -= take;
        stream.next_in = block.get();
        stream.avail_in = uInt(take);
        do {
            stream.next_out = buffer.get();
            stream.avail_out = kBlock;
            deflate(&stream, count == 0 ? Z_FINISH : Z_NO_FLUSH);
            out.insert(out.end(), buffer.get(), buffer.get() + (kBlock - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (count > 0);
    deflateEnd(&stream);
    return out;
}

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT: the failure is recorded and an empty Bytes comes back.
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace d3dx9test
