// Texture loading from PNG and JPEG bytes, and the image steps behind it.
#include "d3dx9_test_support.h"

#include <texture/image.h>
#include <trace_capture.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <vector>

namespace {

using d3dx9test::DeviceTest;

// Callback for the stb writers, which hand over the encoded file in chunks; each chunk is appended
// to the byte vector passed as context.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// An image file of width × height with `channels` channels; pixel i has value 40 + i in every channel.
std::vector<uint8_t> encoded(bool jpeg, int width, int height, int channels) {
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    // i / channels is the pixel index, so every channel of a pixel gets the same value: 3
    // grey-and-alpha pixels give 40, 40, 41, 41, 42, 42; from pixel 216 on the uint8_t wraps back
    // to 0.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(40 + i / channels);
    std::vector<uint8_t> file;
    // JPEG at quality 95 is lossy, so only PNG keeps the exact values; the PNG row stride is width
    // × channels with no padding.
    if (jpeg)
        stbi_write_jpg_to_func(appendBytes, &file, width, height, channels, pixels.data(), 95);
    else
        stbi_write_png_to_func(appendBytes, &file, width, height, channels, pixels.data(), width * channels);
    return file;
}

class TextureLoadTest : public DeviceTest {
protected:
    // Default width and height, 0 mip levels for a full chain, the format taken from the file,
    // triangle filtering with dither for the top level and a box filter for the mips.
    HRESULT load(const std::vector<uint8_t>& bytes, IDirect3DTexture9** texture, D3DXIMAGE_INFO* info) {
        // Empty input passes a null pointer rather than the data of an empty vector.
        return D3DXCreateTextureFromFileInMemoryEx(device, bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()),
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                   D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, D3DX_FILTER_BOX, 0,
                                                   info, nullptr, texture);
    }

    // Copies one level row by row, dropping any padding between Width × bytesPerTexel and Pitch,
    // so the result is tightly packed; bytesPerTexel must match the level's format.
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
    // Texture sides are the image sides rounded up to powers of two, with a full chain down to 1 ×
    // 1: 33 × 8 becomes 64 × 8 with 7 levels (64, 32, 16, 8, 4, 2, 1), and 5 × 3 becomes 8 × 4
    // with 4 levels.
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
        EXPECT_EQ(info.Width, UINT(c.width)) << c.what;
        EXPECT_EQ(info.Height, UINT(c.height)) << c.what;
        // info describes the file, so it keeps the unrounded image size while reporting the same
        // format as the texture.
        EXPECT_EQ(info.Format, c.format) << c.what;
        EXPECT_EQ(info.ImageFileFormat, c.jpeg ? D3DXIFF_JPG : D3DXIFF_PNG) << c.what;
        texture->Release();
    }
}

TEST_F(TextureLoadTest, TexelsAndMipsHoldTheImage) {
    // 2 × 2 RGBA, values 40..43 per pixel: stored as B, G, R, A; level 1 is their mean.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(load(encoded(false, 2, 2, 4), &texture, nullptr), D3D_OK);
    EXPECT_EQ(level(texture, 0, 4), (std::vector<uint8_t>{40, 40, 40, 40, 41, 41, 41, 41, 42, 42, 42, 42, 43, 43, 43, 43}));
    EXPECT_EQ(level(texture, 1, 4), (std::vector<uint8_t>{42, 42, 42, 42}));  // (40+41+42+43+2)/4
    texture->Release();

    // A 3 × 1 grey image stretched to 4 × 1 keeps its end values at the ends.
    ASSERT_EQ(load(encoded(false, 3, 1, 1), &texture, nullptr), D3D_OK);
    // Only the ends are pinned; the filtered middle values need only keep the rising order of the
    // source 40, 41, 42.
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
    const std::vector<std::vector<uint8_t>> cases = {
        damaged, {}, std::vector<uint8_t>(100, 0x5A), {0xFF, 0xD8, 0xFF, 0x00, 0x01}};
    for (const auto& bytes : cases) {
        // Starts as a non-null sentinel, so the next check shows that a failed load clears the out
        // pointer.
        auto* texture = reinterpret_cast<IDirect3DTexture9*>(0x1);
        EXPECT_EQ(load(bytes, &texture, nullptr), D3DXERR_INVALIDDATA) << bytes.size();
        EXPECT_EQ(texture, nullptr);
    }
}

// Unlike the file loads above, an explicit 100 × 60 request is kept as given, not rounded to
// powers of two.
TEST_F(DeviceTest, CreateTextureMakesADeviceTexture) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(device, 100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Height, 60u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    texture->Release();
}

TEST_F(DeviceTest, D3DXAndTheDeviceTraceArgumentsAlike) {
    IDirect3DTexture9* texture = nullptr;
    // traceOf collects the trace lines of calls made inside the lambda; the D3DX call and the
    // device call it leads to must spell their shared arguments alike.
    const std::vector<std::string> trace = layertest::traceOf([&] {
        D3DXCreateTexture(device, 100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture);
    });
    const std::vector<std::string> expected = {
        "D3DXCreateTexture(100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT)",
        "CreateTexture(100, 60, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, ptr, NULL)",
    };
    EXPECT_EQ(trace, expected);
    // Released only if created, since the result of the traced call is not checked.
    if (texture != nullptr) texture->Release();
}

TEST(TextureImage, HalvingAveragesBlocksAndStopsAtOne) {
    const d3dx::Image row{4, 1, 1, {0, 100, 200, 255}};
    const d3dx::Image half = d3dx::halved(row);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    // Each output is the rounded mean of a pair: (0 + 100) / 2 = 50, and (200 + 255) / 2 = 227.5
    // rounds to 228.
    EXPECT_EQ(half.pixels, (std::vector<uint8_t>{50, 228}));
    EXPECT_EQ(d3dx::fullMipCount(1, 1), 1u);
    // The chain halves the larger side down to 1: 1024, 512, … 1 makes 11 levels, whatever the
    // smaller side is.
    EXPECT_EQ(d3dx::fullMipCount(1024, 4), 11u);
    // Rounds up to the next power of two and leaves a power of two as it is.
    EXPECT_EQ(d3dx::roundUpToPowerOfTwo(1366), 2048u);
    EXPECT_EQ(d3dx::roundUpToPowerOfTwo(512), 512u);
}

}  // namespace
