// Variants of a PNG's chunks and a JPEG's segments (fill bytes, stray bytes, order) are decoded or
// refused as the decoder itself (stb_image 2.27) takes them: the checks made before it read the
// file as it does.
#include "d3dx9_image_files.h"
#include "d3dx9_test_support.h"

#include <texture/image.h>

#include <algorithm>

namespace {

using d3dx9test::Bytes;

// One file variant and whether the decoder is expected to accept it.
struct Variant {
    const char* what;
    Bytes file;
    bool decodes;
};

// Only acceptance is compared with the expectation; on success the width must also be 512, the
// width every variant here is built from.
void expectAsTheDecoder(const Variant& variant) {
    SCOPED_TRACE(variant.what);
    d3dx::DecodedImage decoded;
    std::string reason;
    const d3dx::DecodeResult result = d3dx::decodeImage(variant.file.data(), variant.file.size(), &decoded, &reason);
    EXPECT_EQ(result == d3dx::DecodeResult::decoded, variant.decodes) << reason;
    if (variant.decodes) {
        EXPECT_EQ(decoded.image.width, 512);
    }
}

// The file is taken by value, so the caller's copy stays as it was.
Bytes inserted(Bytes file, size_t at, const Bytes& bytes) {
    file.insert(file.begin() + long(at), bytes.begin(), bytes.end());
    return file;
}

// The bytes [from, to) of the file moved to `at` (at <= from).
Bytes moved(const Bytes& file, size_t from, size_t to, size_t at) {
    // With from 158, to 177 and at 20, the result is bytes [0,20), then [158,177), then [20,158),
    // then [177,end): the frame header now comes before the quantisation tables.
    Bytes out(file.begin(), file.begin() + long(at));
    out.insert(out.end(), file.begin() + long(from), file.begin() + long(to));
    out.insert(out.end(), file.begin() + long(at), file.begin() + long(from));
    out.insert(out.end(), file.begin() + long(to), file.end());
    return out;
}

TEST(ImageHeader, JpegSegmentsAreWalkedAsTheDecoderWalksThem) {
    // The demo's gravel.jpg: SOI, APP0 (JFIF) at 2, two DQT at 20 and 89, SOF0 at 158, four DHT
    // from 177, SOS at 609.
    const Bytes jpeg = d3dx9test::fileBytes(std::string(VELMORA_DATA) + "/gravel.jpg");
    // Pins the exact file, so the offsets below still point at the segments the variants rely on.
    ASSERT_EQ(jpeg.size(), 109028u);
    // afterApp0 is where the first DQT starts and afterFrame where the first DHT starts; scan is
    // the SOS marker, and everything from it to the end is the scan.
    const size_t afterApp0 = 20, frame = 158, afterFrame = 177, scan = 609;
    const Variant variants[] = {
        {"as written", jpeg, true},
        {"fill bytes before a marker", inserted(jpeg, afterApp0, {0xFF, 0xFF}), true},
        {"a stray byte after APP0", inserted(jpeg, afterApp0, {0x00}), true},
        {"stray bytes before the frame header", inserted(jpeg, frame, {'a', 'b', 'c'}), true},
        {"fill bytes after the frame header", inserted(jpeg, afterFrame, {0xFF, 0xFF, 0xFF}), true},
        {"a comment after the frame header", inserted(jpeg, afterFrame, {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}), true},
        {"the quantisation tables after the frame header", moved(jpeg, frame, afterFrame, afterApp0), true},
        {"a stray byte right after SOI", inserted(jpeg, 2, {0x00}), false},
        {"a stray byte after the frame header", inserted(jpeg, afterFrame, {0x00}), false},
        {"the scan before the frame header", moved(jpeg, scan, jpeg.size(), afterApp0), false},
        {"end of image before the frame header", inserted(jpeg, afterApp0, {0xFF, 0xD9}), false},
        {"a restart marker before the frame header", inserted(jpeg, afterApp0, {0xFF, 0xD0}), false},
    };
    for (const Variant& variant : variants) expectAsTheDecoder(variant);
}

// A 512 x 8 RGB PNG made of these chunks after the signature.
Bytes pngOf(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Chunks are written in the given order with zero CRCs, so misordered or unknown chunks can be
    // built on purpose.
    for (const auto& [type, data] : chunks) d3dx9test::appendChunk(&file, type, data);
    return file;
}

TEST(ImageHeader, PngChunksAreWalkedAsTheDecoderWalksThem) {
    // 512 x 8, 8 bits per sample, colour type 2 (RGB), not interlaced.
    const Bytes header = d3dx9test::pngHeader(512, 8, 8, 2, 0);
    // 8 rows of one filter byte plus 512 x 3 samples: 8 x 1537 = 12296 zero bytes once inflated.
    const Bytes data = d3dx9test::zeros(8 * (1 + 512 * 3));
    // The split after 5 bytes falls inside the deflate data, so the decoder has to join the IDAT
    // chunks to read the stream.
    const Bytes first(data.begin(), data.begin() + 5), rest(data.begin() + 5, data.end());
    // A tEXt chunk's data: keyword "a", a zero separator, then the text "b".
    const Bytes text = {'a', 0, 'b'};
    Bytes trailing = pngOf({{"IHDR", header}, {"IDAT", data}, {"IEND", {}}});
    // Junk after IEND should be ignored, as the variant below expects.
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    const Variant variants[] = {
        {"as written", pngOf({{"IHDR", header}, {"IDAT", data}, {"IEND", {}}}), true},
        {"data in two chunks", pngOf({{"IHDR", header}, {"IDAT", first}, {"IDAT", rest}, {"IEND", {}}}), true},
        {"text between the data chunks",
         pngOf({{"IHDR", header}, {"IDAT", first}, {"tEXt", text}, {"IDAT", rest}, {"IEND", {}}}), true},
        {"bytes after IEND", trailing, true},
        {"text before IHDR", pngOf({{"tEXt", text}, {"IHDR", header}, {"IDAT", data}, {"IEND", {}}}), false},
        {"an unknown critical chunk", pngOf({{"IHDR", header}, {"ABCD", text}, {"IDAT", data}, {"IEND", {}}}), false},
        {"no IEND", pngOf({{"IHDR", header}, {"IDAT", data}}), false},
    };
    for (const Variant& variant : variants) expectAsTheDecoder(variant);
}

}  // namespace
