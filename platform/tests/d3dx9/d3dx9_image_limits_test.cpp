// Hostile image files: PNG image data judged against its header, the scans of a progressive
// JPEG, the memory one decode may hold, and the report of an image that cannot be decoded.
#include "d3dx9_image_files.h"
#include "d3dx9_test_support.h"

#include <address_space_limit.h>
#include <layer/file_reading.h>
#include <layer/load_limits.h>
#include <texture/decoder_memory.h>
#include <texture/image.h>
#include <texture/png_data.h>

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <vector>

namespace {

using d3dx9test::Bytes;
using d3dx9test::png;
using d3dx9test::zeros;

using d3dx9test::fileBytes;

Bytes corpusFile(const std::string& name) { return fileBytes(d3dx9test::dataPath("../../fuzz/corpus/image/" + name)); }

// The progressive JPEG with its last scan repeated until it has `scans` scans (it has 6).
Bytes progressiveGreyWithScans(int scans) {
    const Bytes jpeg = fileBytes(d3dx9test::dataPath("d3dx9_progressive_grey.jpg"));
    const uint8_t kScan[] = {0xFF, 0xDA};
    const auto last = std::find_end(jpeg.begin(), jpeg.end(), std::begin(kScan), std::end(kScan));
    Bytes file(jpeg.begin(), jpeg.end() - 2);
    for (int i = 6; i < scans; ++i) file.insert(file.end(), last, jpeg.end() - 2);
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

struct Case {
    const char* what;
    Bytes bytes;
    d3dx::DecodeResult result;
    const char* reason;  // the start of the reason, when refused
};

void expectDecodes(const Case& c) {
    SCOPED_TRACE(c.what);
    d3dx::DecodedImage decoded;
    std::string reason;
    EXPECT_EQ(d3dx::decodeImage(c.bytes.data(), c.bytes.size(), &decoded, &reason), c.result);
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    EXPECT_EQ(decoded.image.pixels.empty(), c.result != d3dx::DecodeResult::decoded);
}

TEST(PngImageData, TheHeaderAllowsAFilterByteAndThePackedSamplesOfEveryRow) {
    const struct {
        const char* what;
        Bytes file;
        uint64_t bytes;
    } cases[] = {
        {"1 x 1 RGB", png(1, 1, 8, 2, 0, {}), 4},
        {"3 x 2 one-bit grey", png(3, 2, 1, 0, 0, {}), 2 * 2},
        {"5 x 1 two-bit palette", png(5, 1, 2, 3, 0, {}), 1 + 2},
        {"16384 x 4096 16-bit RGBA", png(16384, 4096, 16, 6, 0, {}), 4096ull * (1 + 16384 * 8)},
        {"8 x 8 grey, interlaced: 64 samples in 15 rows", png(8, 8, 8, 0, 1, {}), 64 + 15},
        {"1 x 1 RGB, interlaced: the first pass only", png(1, 1, 8, 2, 1, {}), 4},
        {"unknown colour type", png(1, 1, 8, 5, 0, {}), 0},
    };
    for (const auto& c : cases) {
        d3dx::ImageLayout layout;
        ASSERT_TRUE(d3dx::describeImage(c.file.data(), c.file.size(), &layout)) << c.what;
        EXPECT_EQ(d3dx::pngImageDataBytes(layout), c.bytes) << c.what;
    }
}

// The one inflation, in place of the decoder's, takes exactly what the header allows.
TEST(PngImageData, DataBeyondTheHeaderDamagedOrShortIsRefusedBeforeAnyPixel) {
    const Bytes rows = zeros(8 * (1 + 8 * 3));
    const d3dx::DecodeResult decoded = d3dx::DecodeResult::decoded, damaged = d3dx::DecodeResult::damaged;
    const Case cases[] = {
        {"8 x 8 RGB", png(8, 8, 8, 2, 0, rows), decoded, ""},
        {"8 x 8 RGB in three data chunks", png(8, 8, 8, 2, 0, rows, 3), decoded, ""},
        {"8 x 8 grey, interlaced", png(8, 8, 8, 0, 1, zeros(64 + 15)), decoded, ""},
        {"8 x 8 RGB and one byte more", png(8, 8, 8, 2, 0, zeros(8 * 25 + 1)), damaged,
         "the image data inflates to more than the 200 bytes its header allows"},
        {"1 x 1 RGB inflating to 16 MiB", png(1, 1, 8, 2, 0, zeros(uint64_t(1) << 24)), damaged,
         "the image data inflates to more than the 4 bytes"},
        {"invalid deflate block", png(8, 8, 8, 2, 0, {0x78, 0x9C, 0x07, 0x00}), damaged, "damaged image data"},
        {"stream cut in half", png(8, 8, 8, 2, 0, Bytes(rows.begin(), rows.begin() + long(rows.size() / 2))), damaged,
         "the image data ends before its stream"},
        {"no image data", png(8, 8, 8, 2, 0, {}), damaged, "damaged (no IDAT)"},
        {"corpus: 1 MiB for 1 x 1", corpusFile("png_data_inflates_1mib_for_1x1.png"), damaged, "the image data"},
    };
    for (const auto& c : cases) expectDecodes(c);
}

// libjpeg writes 6 scans for a grey progressive image; the limit is 20 per component.
TEST(JpegScans, AProgressiveImageHasAtMostTwentyScansPerComponent) {
    const Case cases[] = {
        {"6 scans", progressiveGreyWithScans(6), d3dx::DecodeResult::decoded, ""},
        {"20 scans", progressiveGreyWithScans(20), d3dx::DecodeResult::decoded, ""},
        {"21 scans", progressiveGreyWithScans(21), d3dx::DecodeResult::damaged,
         "21 scans, more than the 20 allowed for 1 component"},
        {"one scan repeated 600 times", corpusFile("jpeg_progressive_scan_repeated_600.jpg"),
         d3dx::DecodeResult::damaged, "606 scans"},
    };
    for (const auto& c : cases) expectDecodes(c);
}

// Within the side and pixel limits, what decoding holds at its peak decides.
TEST(DecodeMemory, ImagesWhoseDecodingNeedsMoreThanTheLimitAreRefused) {
    const d3dx::DecodeResult tooLarge = d3dx::DecodeResult::tooLarge;
    const Case cases[] = {
        {"16-bit RGBA 16384 x 4096: 512 MiB of image data", png(16384, 4096, 16, 6, 0, zeros(4)), tooLarge,
         "decoding needs 513 MiB, more than the limit of 256 MiB"},
        {"RGB 16384 x 4096: 256 MiB of pixels, twice", png(16384, 4096, 8, 2, 0, zeros(4)), tooLarge,
         "decoding needs 512 MiB"},
        {"CMYK progressive 8192 x 8192", corpusFile("jpeg_cmyk_progressive_8192x8192.jpg"), tooLarge,
         "decoding needs 512 MiB"},
        // 8 bytes of coefficients and 4 of samples per pixel, taken at the frame header.
        {"CMYK progressive 5000 x 5000", corpusFile("jpeg_cmyk_progressive_5000x5000.jpg"), tooLarge,
         "decoding needs more than the limit of 256 MiB"},
        // 130 MiB of image data pass; the 16-bit pixels beside them do not.
        {"16-bit RGBA 4096 x 4160", png(4096, 4160, 16, 6, 0, zeros(4160ull * (1 + 4096 * 8))), tooLarge,
         "decoding needs more than the limit of 256 MiB"},
        {"16-bit RGBA 512 x 512", png(512, 512, 16, 6, 0, zeros(512 * (1 + 512 * 8))), d3dx::DecodeResult::decoded,
         ""},
    };
    for (const auto& c : cases) expectDecodes(c);
}

TEST(DecodeMemory, AllocationsBeyondTheLimitFailAndFreedBytesCountAgain) {
    d3dx::DecoderMemoryLimit limit(100);
    void* first = d3dx::decoderAllocate(60);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(d3dx::decoderAllocate(41), nullptr);
    void* grown = d3dx::decoderReallocate(first, 100);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(d3dx::decoderReallocate(grown, 101), nullptr);  // the block stays as it was
    EXPECT_EQ(d3dx::decoderAllocate(1), nullptr);
    void* shrunk = d3dx::decoderReallocate(grown, 10);
    ASSERT_NE(shrunk, nullptr);
    void* second = d3dx::decoderAllocate(90);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(d3dx::decoderAllocate(SIZE_MAX), nullptr);
    d3dx::decoderFree(shrunk);
    d3dx::decoderFree(second);
    void* whole = d3dx::decoderAllocate(100);
    EXPECT_NE(whole, nullptr);
    d3dx::decoderFree(whole);
}

// A file is never larger than image data within the decode limit and its containers make it.
TEST(DecodeMemory, AFileLargerThanAnyDecodableImageIsRefusedUnread) {
    const size_t size = size_t(layer::kMaxImageFileBytes) + 1;
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const Bytes start = png(8, 8, 8, 2, 0, zeros(8 * 25));  // a whole image, then zeros: only the size is wrong
    std::copy(start.begin(), start.end(), static_cast<uint8_t*>(mapped));
    d3dx::DecodedImage decoded;
    std::string reason;
    EXPECT_EQ(d3dx::decodeImage(mapped, size, &decoded, &reason), d3dx::DecodeResult::tooLarge);
    EXPECT_EQ(reason, "272629761 bytes, more than an image within the decode limit can be");
    munmap(mapped, size);
}

// 8192 x 8192 one-bit grey: 8 MiB of image data, then 64 MiB of pixels, within the decode limit
// and beyond the few MiB the tests leave the process (blocks that large are always new mappings).
const Bytes& largeBlackPng() {
    static const Bytes file = png(8192, 8192, 1, 0, 0, zeros(8192ull * (1 + 8192 / 8)));
    return file;
}

constexpr uint64_t kHeadroom = uint64_t(4) << 20;

// Memory the system does not give is told apart from a damaged file and from the decode limit.
TEST(DecodeMemory, MemoryTheSystemRefusesIsOutOfMemory) {
    if (!layertest::kAddressSpaceCanBeLimited) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    const Bytes& file = largeBlackPng();
    d3dx::DecodedImage decoded;
    std::string reason;
    d3dx::DecodeResult result;
    {
        layertest::AddressSpaceLimit limit(kHeadroom);
        result = d3dx::decodeImage(file.data(), file.size(), &decoded, &reason);
    }
    EXPECT_EQ(result, d3dx::DecodeResult::outOfMemory);
    EXPECT_EQ(reason, "not enough memory");
    EXPECT_EQ(d3dx::decodeImage(file.data(), file.size(), &decoded, &reason), d3dx::DecodeResult::decoded);
}

// Decoding keeps its buffers off the stack: it runs on a thread with a 64 KiB stack.
TEST(DecodeMemory, DecodingFitsASmallStack) {
    if (!layertest::kAddressSpaceCanBeLimited) GTEST_SKIP() << "stack frames are larger under AddressSanitizer";
    struct Job {
        Bytes file = png(8, 8, 8, 2, 0, zeros(8 * (1 + 8 * 3)));
        d3dx::DecodeResult result = d3dx::DecodeResult::damaged;
    } job;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 64 << 10);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                      auto* job = static_cast<Job*>(argument);
                      d3dx::DecodedImage decoded;
                      job->result = d3dx::decodeImage(job->file.data(), job->file.size(), &decoded);
                      return nullptr;
                  },
                  &job),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.result, d3dx::DecodeResult::decoded);
}

class ImageReport : public d3dx9test::DeviceTest {
protected:
    std::string reportOfLoading(const Bytes& bytes) {
        testing::internal::CaptureStderr();
        IDirect3DTexture9* texture = nullptr;
        const void* data = bytes.empty() ? nullptr : bytes.data();
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, data, UINT(bytes.size()), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_TRIANGLE,
                                                      D3DX_FILTER_BOX, 0, nullptr, nullptr, &texture),
                  D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(ImageReport, AnImageThatCannotBeDecodedIsReportedWithItsFileAndWhy) {
    const Bytes bomb = png(1, 1, 8, 2, 0, zeros(1000));
    EXPECT_EQ(reportOfLoading(bomb), "image of " + std::to_string(bomb.size()) +
                                         " bytes: cannot be decoded: the image data inflates to more than the 4 "
                                         "bytes its header allows\n");
    layer::nameFileBytes(bomb.data(), bomb.size(), "data/f.png");
    EXPECT_EQ(reportOfLoading(bomb),
              "image \"data/f.png\": cannot be decoded: the image data inflates to more than the 4 bytes its header "
              "allows\n");
    const Bytes text = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    layer::nameFileBytes(text.data(), text.size(), "data/notes.txt");
    EXPECT_EQ(reportOfLoading(text), "image \"data/notes.txt\": cannot be decoded: neither a PNG nor a JPEG file\n");
    EXPECT_EQ(reportOfLoading({}), "");  // a file that was not read: its reader has reported it
}

TEST_F(ImageReport, MemoryTheSystemRefusesIsTheCallsOutOfMemoryCode) {
    if (!layertest::kAddressSpaceCanBeLimited) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    const Bytes& file = largeBlackPng();
    IDirect3DTexture9* texture = nullptr;
    testing::internal::CaptureStderr();
    HRESULT hr = D3D_OK;
    {
        layertest::AddressSpaceLimit limit(kHeadroom);
        hr = D3DXCreateTextureFromFileInMemoryEx(device, file.data(), UINT(file.size()), D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_TRIANGLE,
                                                 D3DX_FILTER_BOX, 0, nullptr, nullptr, &texture);
    }
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "image of " + std::to_string(file.size()) + " bytes: cannot be decoded: not enough memory\n");
}

}  // namespace
