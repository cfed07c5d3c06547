// Texture loading from PNG and JPEG bytes, and the image steps behind it.
#include "d3dx9_test_support.h"

#include <d3d9/mip_chain.h>
#include <epoxy/gl.h>
#include <texture/image.h>
#include <texture/image_layout.h>
#include <trace_capture.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <vector>

namespace {

using d3dx9test::DeviceTest;

// stb's write-to-function callback: each encoded piece is appended to the byte vector passed as
// context, so the whole file ends up in memory.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// An image file of width × height with `channels` channels; pixel i has value 40 + i in every channel.
std::vector<uint8_t> encoded(bool jpeg, int width, int height, int channels) {
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    // The value is cut to 8 bits, so it wraps to 0 at pixel 216 (40 + 216 = 256); the 33 × 8 JPEG
    // case has 264 pixels and so wraps.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(40 + i / channels);
    std::vector<uint8_t> file;
    // PNG rows are passed packed, with a stride of width × channels bytes; the JPEG is written at
    // quality 95.
    if (jpeg)
        stbi_write_jpg_to_func(appendBytes, &file, width, height, channels, pixels.data(), 95);
    else
        stbi_write_png_to_func(appendBytes, &file, width, height, channels, pixels.data(), width * channels);
    return file;
}

class TextureLoadTest : public DeviceTest {
protected:
    // Loads with default sizes and 0 mip levels, which gives the full chain, as the level counts
    // below show. The format is left unknown so the image decides it, with triangle filtering and
    // dither for the image and box filtering for the mips. An empty vector passes a null pointer
    // rather than whatever data() returns.
    HRESULT load(const std::vector<uint8_t>& bytes, IDirect3DTexture9** texture, D3DXIMAGE_INFO* info) {
        return D3DXCreateTextureFromFileInMemoryEx(device, bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()),
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                   D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, D3DX_FILTER_BOX, 0,
                                                   info, nullptr, texture);
    }

    // Copies level `index` row by row, taking Width × bytesPerTexel bytes from each Pitch-spaced
    // row so any padding past a row is dropped; bytesPerTexel must match the level's format.
    std::vector<uint8_t> level(IDirect3DTexture9* texture, UINT index, size_t bytesPerTexel) {
        D3DSURFACE_DESC desc{};
        EXPECT_EQ(texture->GetLevelDesc(index, &desc), D3D_OK);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(index, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint8_t> bytes;
        for (UINT row = 0; row < desc.Height; ++row) {
            const auto* start = static_cast<const uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch;
            bytes.insert(bytes.end(), start, start + desc.Width * bytesPerTexel);
        }
        EXPECT_EQ(texture->UnlockRect(index), D3D_OK);
        return bytes;
    }
};

TEST_F(TextureLoadTest, FormatAndSizeFollowTheImage) {
    // Each side rounds up to a power of two and the chain runs until both sides are 1. For
    // example, 5 × 3 becomes 8 × 4, then 4 × 2, 2 × 1 and 1 × 1, four levels, while 33 × 8 becomes
    // 64 × 8 with seven levels, set by the longer side.
    const struct {
        const char* what;
        bool jpeg;
        int width, height, channels;
        D3DFORMAT format;
        UINT textureWidth, textureHeight, levels;
    } cases[] = {
        {"grey PNG", false, 5, 3, 1, D3DFMT_L8, 8, 4, 4},
        {"grey and alpha PNG", false, 4, 4, 2, D3DFMT_A8R8G8B8, 4, 4, 3},
        {"RGB PNG", false, 16, 9, 3, D3DFMT_X8R8G8B8, 16, 16, 5},
        {"RGBA PNG", false, 1, 1, 4, D3DFMT_A8R8G8B8, 1, 1, 1},
        {"JPEG", true, 33, 8, 3, D3DFMT_X8R8G8B8, 64, 8, 7},
    };
    for (const auto& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(load(encoded(c.jpeg, c.width, c.height, c.channels), &texture, &info), D3D_OK) << c.what;
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, c.format) << c.what;
        EXPECT_EQ(desc.Width, c.textureWidth) << c.what;
        EXPECT_EQ(desc.Height, c.textureHeight) << c.what;
        EXPECT_EQ(texture->GetLevelCount(), c.levels) << c.what;
        // info reports the image as stored in the file, not the rounded texture size.
        EXPECT_EQ(info.Width, UINT(c.width)) << c.what;
        EXPECT_EQ(info.Height, UINT(c.height)) << c.what;
        EXPECT_EQ(info.Format, c.format) << c.what;
        EXPECT_EQ(info.ImageFileFormat, c.jpeg ? D3DXIFF_JPG : D3DXIFF_PNG) << c.what;
        texture->Release();
    }
}

TEST_F(TextureLoadTest, TexelsAndMipsHoldTheImage) {
    // 2 × 2 RGBA, values 40..43 per pixel: stored as B, G, R, A; level 1 is their mean.
    IDirect3DTexture9* texture = nullptr;
    // All four channels of a pixel share one value, so the B, G, R, A storage order cannot change
    // the bytes.
    ASSERT_EQ(load(encoded(false, 2, 2, 4), &texture, nullptr), D3D_OK);
    EXPECT_EQ(level(texture, 0, 4), (std::vector<uint8_t>{40, 40, 40, 40, 41, 41, 41, 41, 42, 42, 42, 42, 43, 43, 43, 43}));
    EXPECT_EQ(level(texture, 1, 4), (std::vector<uint8_t>{42, 42, 42, 42}));  // (40+41+42+43+2)/4
    texture->Release();

    // A 3 × 1 grey image stretched to 4 × 1 keeps its end values at the ends.
    ASSERT_EQ(load(encoded(false, 3, 1, 1), &texture, nullptr), D3D_OK);
    // Only the ends and the non-decreasing order are checked, since the inner values depend on the
    // stretch filter.
    const std::vector<uint8_t> stretched = level(texture, 0, 1);
    ASSERT_EQ(stretched.size(), 4u);
    EXPECT_EQ(stretched.front(), 40);
    EXPECT_EQ(stretched.back(), 42);
    EXPECT_LE(stretched[1], stretched[2]);
    texture->Release();
}

TEST_F(TextureLoadTest, DataThatIsNoImageFails) {
    std::vector<uint8_t> damaged = encoded(false, 8, 8, 3);
    damaged.resize(40);  // the PNG signature and a cut-off header
    // A PNG cut to 40 bytes, no bytes at all, 100 bytes of one repeated value, and five bytes that
    // open like a JPEG and stop.
    const std::vector<std::vector<uint8_t>> cases = {
        damaged, {}, std::vector<uint8_t>(100, 0x5A), {0xFF, 0xD8, 0xFF, 0x00, 0x01}};
    for (const auto& bytes : cases) {
        // A non-null placeholder, so the check below shows that the failing call wrote null to the
        // out-pointer.
        auto* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
        // The size labels each failure, as these cases have no names.
        EXPECT_EQ(load(bytes, &texture, nullptr), D3DXERR_INVALIDDATA) << bytes.size();
        EXPECT_EQ(texture, nullptr);
    }
}

void appendBigEndian(std::vector<uint8_t>* out, uint32_t value, int bytes) {
    // Writes the low `bytes` bytes of value, most significant first: 0x1234 with bytes 2 gives
    // 0x12, 0x34.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out->push_back(uint8_t(value >> shift));
}

// A PNG that declares width × height (8-bit RGB) and holds no pixels; stb_image skips CRCs.
std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    // The eight signature bytes come first, then the header chunk's length 13 and its type; width
    // and height follow big-endian.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    appendBigEndian(&png, width, 4);
    appendBigEndian(&png, height, 4);
    // Bit depth 8 and colour type 2, three zero method bytes, a zero CRC, then an IEND chunk of
    // length 0 with a zero CRC.
    png.insert(png.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0});
    return png;
}

// A baseline JPEG up to its frame header: width × height, three components, no tables or scan.
std::vector<uint8_t> jpegHeader(uint16_t width, uint16_t height) {
    // The segment length 17 counts its own two bytes, the precision byte, the two-byte height and
    // width, the component count and three bytes for each of three components: 2 + 1 + 2 + 2 + 1 +
    // 9.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8};
    // A JPEG frame header stores height before width.
    appendBigEndian(&jpeg, height, 2);
    appendBigEndian(&jpeg, width, 2);
    jpeg.insert(jpeg.end(), {3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 0xFF, 0xD9});
    return jpeg;
}

// The size limit is judged from the header, before any pixel is decoded: a 389 KB PNG of
// 20000 × 20000 is refused at once instead of decoding 1.6 GB.
TEST_F(TextureLoadTest, ImagesBeyondTheDecodeLimitAreRefusedFromTheirHeader) {
    // 16384 × 4097 is one row over the pixel limit that 16384 × 4096 meets; the latter is refused
    // for the memory its decoding would need instead.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        d3dx::DecodeResult result;
    } cases[] = {
        {"PNG 20000 x 20000", pngHeader(20000, 20000), d3dx::DecodeResult::tooLarge},
        {"PNG side over the limit", pngHeader(d3dx::kMaxImageSide + 1, 1), d3dx::DecodeResult::tooLarge},
        {"PNG with too many pixels", pngHeader(16384, 4097), d3dx::DecodeResult::tooLarge},
        {"JPEG 20000 x 20000", jpegHeader(20000, 20000), d3dx::DecodeResult::tooLarge},
        {"PNG at the pixel limit, its decoding beyond the memory limit", pngHeader(16384, 4096),
         d3dx::DecodeResult::tooLarge},
    };
    for (const auto& c : cases) {
        d3dx::DecodedImage decoded;
        // The decoder alone and the full load must both refuse, and the decoder must leave no
        // pixels behind.
        EXPECT_EQ(d3dx::decodeImage(c.bytes.data(), c.bytes.size(), &decoded), c.result) << c.what;
        EXPECT_TRUE(decoded.image.pixels.empty()) << c.what;
        auto* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
        EXPECT_EQ(load(c.bytes, &texture, nullptr), D3DXERR_INVALIDDATA) << c.what;
        EXPECT_EQ(texture, nullptr) << c.what;
    }
}

// Fields the decoder trusts too far: a chunk longer than the rest of the file (it would reserve
// that much first) and a Huffman table of more than 256 codes (it would write past its arrays).
TEST(ImageStructure, ChunksBeyondTheFileAndOverfullHuffmanTablesAreDamage) {
    const std::vector<uint8_t> png = encoded(false, 8, 8, 3);
    const std::vector<uint8_t> jpeg = encoded(true, 8, 8, 3);
    auto find = [](const std::vector<uint8_t>& file, std::vector<uint8_t> bytes) {
        const auto found = std::search(file.begin(), file.end(), bytes.begin(), bytes.end());
        EXPECT_NE(found, file.end());
        return size_t(found - file.begin());
    };
    const size_t idat = find(png, {'I', 'D', 'A', 'T'}) - 4;  // its length field
    // dht + 5 skips the two marker bytes, the two length bytes and the table's class byte to land
    // on its 16 code counts.
    const size_t dht = find(jpeg, {0xFF, 0xC4});
    // Overwrites bytes in place in a copy, keeping the file's length.
    auto withBytes = [](std::vector<uint8_t> file, size_t at, std::vector<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
        return file;
    };
    // A whole DHT segment of one AC table with these code counts, after the scan.
    auto withTableAfterTheScan = [&](const std::vector<uint8_t>& counts) {
        size_t codes = 0;
        for (uint8_t count : counts) codes += count;
        std::vector<uint8_t> file(jpeg.begin(), jpeg.end() - 2);  // before the end-of-image marker
        file.insert(file.end(), {0xFF, 0xC4});
        // The length counts its own 2 bytes, 17 for the class byte and 16 counts, then one value
        // per code: 256 codes give 275.
        appendBigEndian(&file, uint32_t(2 + 17 + codes), 2);
        file.push_back(0x10);
        file.insert(file.end(), counts.begin(), counts.end());
        file.insert(file.end(), codes, 0x01);
        file.insert(file.end(), {0xFF, 0xD9});
        return file;
    };
    const std::vector<uint8_t> codeCounts(16, 255);  // 4080 codes
    std::vector<uint8_t> exactly256(16, 0);
    // One code of length 15 and 255 of length 16 make exactly 256.
    exactly256[14] = 1;
    exactly256[15] = 255;

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool fits;
    } cases[] = {
        {"PNG", png, true},
        {"PNG data chunk claiming 743 MB", withBytes(png, idat, {0x2C, 0x49, 0x44, 0x41}), false},
        {"PNG cut inside its data", std::vector<uint8_t>(png.begin(), png.begin() + long(idat) + 20), false},
        {"PNG without IEND", std::vector<uint8_t>(png.begin(), png.end() - 12), false},
        {"JPEG", jpeg, true},
        {"JPEG table of 4080 codes", withBytes(jpeg, dht + 5, codeCounts), false},
        {"JPEG table of 256 codes after the scan", withTableAfterTheScan(exactly256), true},
        {"JPEG table of 4080 codes after the scan", withTableAfterTheScan(codeCounts), false},
    };
    for (const auto& c : cases) {
        d3dx::ImageLayout layout;
        // describeImage must succeed on every case; the damage shows only in the fit flags.
        ASSERT_TRUE(d3dx::describeImage(c.bytes.data(), c.bytes.size(), &layout)) << c.what;
        // PNG files report whether every chunk fits in the file, and JPEG files whether every
        // Huffman table fits.
        const bool fits = layout.fileFormat == D3DXIFF_PNG ? layout.png.chunksFit : layout.jpeg.huffmanTablesFit;
        EXPECT_EQ(fits, c.fits) << c.what;
        d3dx::DecodedImage decoded;
        if (!c.fits) {
            EXPECT_EQ(d3dx::decodeImage(c.bytes.data(), c.bytes.size(), &decoded), d3dx::DecodeResult::damaged)
                << c.what;
        }
    }
}

// Explicit sizes go to the device, which refuses what GL cannot hold; nothing is scaled first.
TEST_F(TextureLoadTest, ExplicitSizesBeyondTheDeviceLimitFail) {
    // GL_MAX_TEXTURE_SIZE from the current GL context gives the largest side the device takes.
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    const std::vector<uint8_t> image = encoded(false, 2, 2, 3);
    // The two fixed widths are 2^31 and 2^32 − 2; rounding the latter up to a power of two would
    // need 2^32, beyond a 32-bit UINT.
    for (UINT width : {UINT(limit) + 1, 0x80000000u, 0xFFFFFFFEu}) {
        auto* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, image.data(), UINT(image.size()), width, 4, 1, 0,
                                                      D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_FILTER_TRIANGLE,
                                                      D3DX_FILTER_BOX, 0, nullptr, nullptr, &texture),
                  D3DERR_INVALIDCALL)
            << width;
        EXPECT_EQ(texture, nullptr);
    }
}

TEST_F(DeviceTest, CreateTextureMakesADeviceTexture) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    // The asked 100 × 60 is kept, with no rounding to powers of two.
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Height, 60u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    texture->Release();
}

TEST_F(DeviceTest, D3DXAndTheDeviceTraceArgumentsAlike) {
    IDirect3DTexture9* texture = nullptr;
    // traceOf returns the calls made while the lambda runs: the D3DX call first, then the device
    // call with the same arguments plus its out-pointer and a null share handle.
    const std::vector<std::string> trace = layertest::traceOf([&] {
        D3DXCreateTexture(device, 100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture);
    });
    const std::vector<std::string> expected = {
        "D3DXCreateTexture(100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT)",
        "CreateTexture(100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, ptr, NULL)",
    };
    EXPECT_EQ(trace, expected);
    // Released only if the traced call produced a texture, as its result is not checked.
    if (texture != nullptr) texture->Release();
}

TEST(TextureImage, HalvingAveragesBlocksAndStopsAtOne) {
    const d3dx::Image row{4, 1, 1, {0, 100, 200, 255}};
    // Each pair is averaged with rounding: (0 + 100) / 2 = 50, and (200 + 255) / 2 = 227.5 rounds
    // to 228.
    const d3dx::Image half = d3dx::halved(row);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    EXPECT_EQ(half.pixels, (std::vector<uint8_t>{50, 228}));
    EXPECT_EQ(d3d9gl::fullChainLength(1, 1), 1u);
    // 1024 × 4 halves until both sides are 1: ten halvings take 1024 to 1, giving eleven levels,
    // while the shorter side stays at 1 once there.
    EXPECT_EQ(d3d9gl::fullChainLength(1024, 4), 11u);
    // 1366 lies between 1024 and 2048, so it rounds to 2048; 512 is already a power of two and
    // stays.
    EXPECT_EQ(d3dx::roundUpToPowerOfTwo(1366), 2048u);
    EXPECT_EQ(d3dx::roundUpToPowerOfTwo(512), 512u);
}

d3dx::Image transposed(const d3dx::Image& image) {
    // Swaps width and height, moving texel (x, y) to (y, x); a 3 × 5 image becomes 5 × 3 with each
    // texel's channels kept in order.
    d3dx::Image out{image.height, image.width, image.channels, std::vector<uint8_t>(image.pixels.size())};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < image.channels; ++c)
                out.pixels[(size_t(x) * out.width + y) * image.channels + c] =
                    image.pixels[(size_t(y) * image.width + x) * image.channels + c];
    return out;
}

TEST(TextureImage, StretchingBlendsNeighboursAlikeAlongEitherSide) {
    // Two grey rows stretched to four: the ends stay, the inner rows sit a quarter in.
    const d3dx::Image column{1, 2, 1, {0, 200}};
    // From 0 to 200 over four rows, the inner ones get 0 + 200 / 4 = 50 and 200 − 50 = 150.
    EXPECT_EQ(d3dx::resized(column, 1, 4).pixels, (std::vector<uint8_t>{0, 50, 150, 200}));
    // A stretch of the height alone gives the same texels as that stretch of the width.
    for (int channels : {1, 4}) {
        d3dx::Image image{3, 5, channels, std::vector<uint8_t>(size_t(15) * channels)};
        // i × 37 mod 251 fills the image with varied values rather than a flat one.
        for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 37 % 251);
        const d3dx::Image taller = d3dx::resized(image, 3, 8);
        const d3dx::Image wider = d3dx::resized(transposed(image), 8, 3);
        // Stretching the height must give the same bytes as stretching the width of the transposed
        // image and transposing back, for 1 and for 4 channels.
        EXPECT_EQ(taller.pixels, transposed(wider).pixels) << channels << " channels";
    }
}

}  // namespace
