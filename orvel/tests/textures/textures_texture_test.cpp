// Textures: creation at power-of-two sizes, loading from image files, the pixel stores, and
// what failed loads and failed locks leave behind.
#include "textures_support.h"

#include "demo/resourcehandler.h"
#include "gfx/renderutils.h"
#include "gfx/texture.h"

#include <layer/trace.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>

using namespace orvel;
using textest::EngineTest;

namespace {

// Reads level 0's description from the Direct3D texture itself, so tests check the size and format
// the device holds rather than the wrapper's own fields.
D3DSURFACE_DESC levelZeroDesc(Texture& texture) {
    D3DSURFACE_DESC desc{};
    texture.getD3DInstance()->GetLevelDesc(0, &desc);
    return desc;
}

// Level 0's bytes, allocated width x height texels of `texelSize` bytes.
std::vector<unsigned char> levelZeroBytes(Texture& texture, size_t texelSize) {
    // The size comes from the level description, so the copy covers the whole allocated area,
    // padding included.
    const D3DSURFACE_DESC desc = levelZeroDesc(texture);
    D3DLOCKED_RECT locked{};
    // A failed read-only lock gives an empty vector, which compares unequal to any expected bytes,
    // so a lock failure shows up as a mismatch.
    if (FAILED(texture.getD3DInstance()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return {};
    const auto* bits = static_cast<const unsigned char*>(locked.pBits);
    // Copies allocated Width x Height x texelSize bytes from pBits, one row after another; for the
    // 100 x 60 texture that is 128 x 64 x 4 = 32768 bytes.
    std::vector<unsigned char> bytes(bits, bits + size_t(desc.Width) * desc.Height * texelSize);
    texture.getD3DInstance()->UnlockRect(0);
    return bytes;
}

// Sets every allocated byte of level 0 to one value (0xAB in the tests), so any texel a store
// leaves untouched still holds that byte. A failed ASSERT_EQ here returns only from this helper,
// so the test itself goes on.
void fillLevelZero(Texture& texture, size_t texelSize, unsigned char value) {
    const D3DSURFACE_DESC desc = levelZeroDesc(texture);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture.getD3DInstance()->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::memset(locked.pBits, value, size_t(desc.Width) * desc.Height * texelSize);
    texture.getD3DInstance()->UnlockRect(0);
}

// Writes raw bytes for the loader to read; an empty string gives an empty file.
void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

}  // namespace

// One creation case: the requested size and format, the power-of-two size expected, the scales
// (requested over allocated) and the format level 0 should have.
struct SizeCase {
    const char* name;
    int32_t width, height, format;
    int32_t allocatedWidth, allocatedHeight;
    float uScale, vScale;
    D3DFORMAT d3dFormat;
};

// Names each case in gtest's output by its name field.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class CreatedTexture : public EngineTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(CreatedTexture, IsAllocatedAtPowersOfTwo) {
    const SizeCase& c = GetParam();
    Texture* texture = nullptr;
    // The texture is made inside the captured block, so only its creation's log is checked.
    const textest::Output output = textest::outputOf([&] { texture = new Texture(c.width, c.height, c.format); });
    EXPECT_TRUE(output.logged("Texture initialized. Requested size: " + std::to_string(c.width) + "x" +
                              std::to_string(c.height) + ", allocated size: " + std::to_string(c.allocatedWidth) +
                              "x" + std::to_string(c.allocatedHeight)));
    EXPECT_EQ(texture->getWidth(), c.width);
    EXPECT_EQ(texture->getHeight(), c.height);
    EXPECT_EQ(texture->getAllocatedWidth(), c.allocatedWidth);
    EXPECT_EQ(texture->getAllocatedHeight(), c.allocatedHeight);
    // The scales are compared exactly; each is requested over allocated, e.g. 100 / 128 = 0.78125,
    // which float holds exactly.
    EXPECT_EQ(texture->getUScale(), c.uScale);
    EXPECT_EQ(texture->getVScale(), c.vScale);
    const D3DSURFACE_DESC desc = levelZeroDesc(*texture);
    EXPECT_EQ(desc.Width, UINT(c.allocatedWidth));
    EXPECT_EQ(desc.Height, UINT(c.allocatedHeight));
    EXPECT_EQ(desc.Format, c.d3dFormat);
    delete texture;
}

// In emptyIsOne, 0 x -3 is still allocated as 1 x 1 and the scales are 0 / 1 and -3 / 1. In
// grayscaleIsA8, format 1 gives D3DFMT_A8, the width 3 pads to 4 and the height 2 is kept.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CreatedTexture,
    testing::Values(SizeCase{"padded", 100, 60, 0, 128, 64, 0.78125f, 0.9375f, D3DFMT_A8R8G8B8},
                    SizeCase{"exact", 64, 64, 0, 64, 64, 1.0f, 1.0f, D3DFMT_A8R8G8B8},
                    SizeCase{"single", 1, 1, 0, 1, 1, 1.0f, 1.0f, D3DFMT_A8R8G8B8},
                    SizeCase{"emptyIsOne", 0, -3, 0, 1, 1, 0.0f, -3.0f, D3DFMT_A8R8G8B8},
                    SizeCase{"grayscaleIsA8", 3, 2, 1, 4, 2, 0.75f, 1.0f, D3DFMT_A8}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Once a texture is made, a later init or load does nothing: no log, the same Direct3D object and
// the first size.
TEST_F(EngineTest, TextureIsMadeOnlyOnce) {
    Texture texture(16, 8, 0);
    IDirect3DTexture9* first = texture.getD3DInstance();
    // The file holds no image; since nothing is logged, the load does not report on it at all.
    writeFile("once.png", "not read");
    const textest::Output output = textest::outputOf([&] {
        texture.init(32, 32, 1);
        texture.load(FileName("once.png"));
    });
    EXPECT_TRUE(output.log.empty());
    EXPECT_EQ(texture.getD3DInstance(), first);
    EXPECT_EQ(texture.getWidth(), 16);
    EXPECT_EQ(texture.getAllocatedHeight(), 8);
    std::remove("once.png");
}

// A side above 2^30 has no power of two in 32 bits: refused with a report, nothing made, and
// the texture can still be made at a size that fits.
TEST_F(EngineTest, TextureRefusesSidesAboveTwoToTheThirty) {
    // 2^30 + 1 and INT32_MAX would both round up past the largest power of two int32_t holds;
    // there is one case for each side.
    const std::pair<int32_t, int32_t> sizes[] = {{(1 << 30) + 1, 1}, {1, INT32_MAX}};
    for (const auto& [width, height] : sizes) {
        Texture texture;
        const textest::Output output = textest::outputOf([&] { texture.init(width, height, 0); });
        EXPECT_TRUE(output.reported("Texture::init - Requested size too large.")) << width << "x" << height;
        // One assertion and one log line, the error report, with no creation line after it.
        EXPECT_EQ(output.assertions, 1);
        EXPECT_EQ(output.log.size(), 1u);  // no "Texture initialized." line
        EXPECT_EQ(texture.getD3DInstance(), nullptr);
        EXPECT_EQ(texture.getAllocatedWidth(), 0);

        // A refused init leaves the texture unmade, so a later init at a size that fits, 4 x 2,
        // succeeds.
        texture.init(4, 2, 0);
        EXPECT_NE(texture.getD3DInstance(), nullptr);
        EXPECT_EQ(texture.getAllocatedWidth(), 4);
    }
}

TEST_F(EngineTest, RgbaStoreClampsAndTruncates) {
    Texture texture(1, 1, 0);
    const Vector4 value(-0.5f, 0.5f, 1.5f, 1.0f);
    texture.storeRgba(&value);
    EXPECT_EQ(levelZeroBytes(texture, 4), (std::vector<unsigned char>{0, 127, 255, 255}));
}

// Rows of `width` texels start `allocated width` texels apart; the padding keeps its bytes.
TEST_F(EngineTest, StoresAddressTexelsOverTheAllocatedWidth) {
    // Each texel's first two channels hold its column and row as (c + 0.5) / 255, which truncates
    // back to c and r, so a misplaced texel carries its wrong coordinates.
    Texture rgba(100, 60, 0);
    fillLevelZero(rgba, 4, 0xAB);
    std::vector<Vector4> texels;
    for (int r = 0; r < 60; ++r) {
        for (int c = 0; c < 100; ++c) texels.emplace_back((c + 0.5f) / 255.0f, (r + 0.5f) / 255.0f, 0.0f, 1.0f);
    }
    // store reads a flat float array, four floats per texel, starting at the first texel's x.
    rgba.store(&texels[0].x);
    const std::vector<unsigned char> bytes = levelZeroBytes(rgba, 4);
    // The size is checked first so that the indexing below stays inside the vector.
    ASSERT_EQ(bytes.size(), 128u * 64u * 4u);
    int mismatches = 0;
    for (int r = 0; r < 64; ++r) {
        for (int c = 0; c < 128; ++c) {
            const unsigned char* texel = &bytes[(size_t(r) * 128 + c) * 4];
            // Texels inside 100 x 60 must hold their coordinates; the 28 padding columns and 4
            // padding rows must still be 0xAB.
            const bool stored = r < 60 && c < 100;
            const std::vector<unsigned char> expected =
                stored ? std::vector<unsigned char>{(unsigned char)c, (unsigned char)r, 0, 255}
                       : std::vector<unsigned char>{0xAB, 0xAB, 0xAB, 0xAB};
            // Mismatches are counted rather than asserted texel by texel, so a failure gives one
            // message instead of up to 8192.
            mismatches += std::vector<unsigned char>(texel, texel + 4) != expected;
        }
    }
    EXPECT_EQ(mismatches, 0);

    // The grayscale store writes one byte per texel with the same clamp and truncation: 2.0 gives
    // 255, -1.0 gives 0 and 0.25 gives 63. The fourth byte of each allocated 4-texel row is
    // padding and keeps 0xAB.
    Texture gray(3, 2, 1);
    fillLevelZero(gray, 1, 0xAB);
    const float values[6] = {0.0f, 0.5f, 1.0f, 2.0f, -1.0f, 0.25f};
    gray.store(values);
    EXPECT_EQ(levelZeroBytes(gray, 1), (std::vector<unsigned char>{0, 127, 255, 0xAB, 255, 0, 63, 0xAB}));
}

// storeRgba on a grayscale texture is reported once and leaves all four bytes at 0xAB.
TEST_F(EngineTest, StoreOfTheWrongKindWritesNothing) {
    Texture gray(2, 2, 1);
    fillLevelZero(gray, 1, 0xAB);
    const Vector4 texels[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    const textest::Output output = textest::outputOf([&] { gray.storeRgba(texels); });
    EXPECT_TRUE(output.reported("Attempted to store rgba data to a grayscale texture."));
    EXPECT_EQ(output.assertions, 1);
    EXPECT_EQ(levelZeroBytes(gray, 1), std::vector<unsigned char>(4, 0xAB));
}

TEST_F(EngineTest, StoreFailuresAreReported) {
    Texture texture(2, 2, 0);
    fillLevelZero(texture, 4, 0xAB);
    const std::vector<Vector4> texels(4, Vector4(1.0f, 1.0f, 1.0f, 1.0f));

    // A failed lock leaves nothing to write into: the store stops there.
    layer::injectFault("LockRect", D3DERR_INVALIDCALL);
    // The layer fails the named call; the captured output records each failed call by its source
    // text.
    std::vector<std::string> calls;
    textest::Output output = textest::outputOf([&] { calls = textest::traceOf([&] { texture.storeRgba(texels.data()); }); });
    EXPECT_EQ(output.failedCalls, (std::vector<std::string>{"d3d_instance->LockRect ( 0, &lockedRect, NULL, 0 )"}));
    // An empty trace means no device call was made after the failed lock.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(levelZeroBytes(texture, 4), std::vector<unsigned char>(16, 0xAB));

    // With unlock and the filter setting failing, the store still carries on: both failures are
    // recorded and mipmap generation is still the last call.
    layer::injectFault("UnlockRect", D3DERR_INVALIDCALL);
    layer::injectFault("SetAutoGenFilterType", D3DERR_INVALIDCALL);
    output = textest::outputOf([&] { calls = textest::traceOf([&] { texture.storeRgba(texels.data()); }); });
    // Faults are cleared first so that this UnlockRect reaches the device and releases the lock
    // that the faulted unlock did not.
    layer::clearFaults();
    texture.getD3DInstance()->UnlockRect(0);
    EXPECT_EQ(output.failedCalls, (std::vector<std::string>{"d3d_instance->UnlockRect ( 0 )",
                                                            "d3d_instance->SetAutoGenFilterType ( D3DTEXF_ANISOTROPIC )"}));
    EXPECT_EQ(calls.back(), "GenerateMipSubLevels()");
}

// 8-bit grey, grey with alpha, RGB and RGBA images of 5 x 3 pixels.
struct ImageCase {
    const char* name;
    int channels;
    // Kept as an int so that it compares with the number in the log and with the level
    // description's format cast to int.
    int d3dFormat;
    // Whether storeRgba is expected to refuse the loaded texture.
    bool grayscale;
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class LoadedTexture : public EngineTest, public testing::WithParamInterface<ImageCase> {};

TEST_P(LoadedTexture, TakesTheImagesSizeAndFormat) {
    const ImageCase& c = GetParam();
    const std::string name = std::string("load_") + c.name + ".png";
    const std::vector<unsigned char> pixels(5 * 3 * c.channels, 200);
    // The stride is 5 * channels, so rows are packed with no gap.
    ASSERT_NE(stbi_write_png(name.c_str(), 5, 3, c.channels, pixels.data(), 5 * c.channels), 0);

    Texture* texture = nullptr;
    textest::Output output = textest::outputOf([&] { texture = ResourceHandler::instance()->loadTexture(name); });
    // The file is removed straight after loading, before any check can end the test.
    std::remove(name.c_str());
    // The image pads to 8 x 4, yet both scales stay 1, unlike created textures, whose scales are
    // requested over allocated.
    EXPECT_TRUE(output.logged("Texture loaded from " + name + ". Image size 5x3, texture of size 8x4 allocated. " +
                              "Format of texture " + std::to_string(c.d3dFormat) + "."));
    EXPECT_EQ(texture->getWidth(), 5);
    EXPECT_EQ(texture->getHeight(), 3);
    EXPECT_EQ(texture->getAllocatedWidth(), 8);
    EXPECT_EQ(texture->getAllocatedHeight(), 4);
    EXPECT_EQ(texture->getUScale(), 1.0f);
    EXPECT_EQ(texture->getVScale(), 1.0f);
    EXPECT_EQ(int(levelZeroDesc(*texture).Format), c.d3dFormat);

    // The format code shows in which store the texture accepts.
    const std::vector<Vector4> texels(15, Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    output = textest::outputOf([&] { texture->storeRgba(texels.data()); });
    // Only L8 counts as grayscale: grey with alpha loads as A8R8G8B8 and accepts rgba stores.
    EXPECT_EQ(output.reported("Attempted to store rgba data to a grayscale texture."), c.grayscale);
}

// Two-channel grey with alpha gets A8R8G8B8 and three-channel RGB gets X8R8G8B8; only one-channel
// grey gets L8.
INSTANTIATE_TEST_SUITE_P(Images, LoadedTexture,
                         testing::Values(ImageCase{"grey", 1, D3DFMT_L8, true},
                                         ImageCase{"greyAlpha", 2, D3DFMT_A8R8G8B8, false},
                                         ImageCase{"rgb", 3, D3DFMT_X8R8G8B8, false},
                                         ImageCase{"rgba", 4, D3DFMT_A8R8G8B8, false}),
                         [](const testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// An image that cannot be decoded leaves a texture without a Direct3D object, logged with sizes
// and format 0; the texture is still owned, and drawing or storing into it does no harm.
struct BadImageCase {
    const char* name;
    std::string bytes;
    const char* reason;  // reported by the layer on standard error
};

void PrintTo(const BadImageCase& c, std::ostream* os) { *os << c.name; }

class UndecodableImage : public EngineTest, public testing::WithParamInterface<BadImageCase> {};

// loadTexture still returns a Texture for an undecodable file, with no Direct3D object, zero sizes
// and format 0, and no assertion is raised.
TEST_P(UndecodableImage, LeavesAnEmptyTextureThatIsSafeToUse) {
    const std::string name = std::string("bad_") + GetParam().name + ".png";
    writeFile(name, GetParam().bytes);
    Texture* texture = nullptr;
    textest::Output output = textest::outputOf([&] { texture = ResourceHandler::instance()->loadTexture(name); });
    std::remove(name.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getD3DInstance(), nullptr);
    EXPECT_TRUE(output.logged("Texture loaded from " + name +
                              ". Image size 0x0, texture of size 0x0 allocated. Format of texture 0."));
    EXPECT_EQ(output.assertions, 0);
    // errors holds standard error exactly: one line naming the file and the reason.
    EXPECT_EQ(output.errors, "image \"" + name + "\": cannot be decoded: " + GetParam().reason + "\n");

    std::vector<std::string> calls;
    // Drawing binds no texture, SetTexture(0, NULL), and still ends its scene; neither the draw
    // nor the store makes a failing call.
    output = textest::outputOf([&] {
        calls = textest::traceOf([&] {
            drawFullscreenTexture(texture, 1.0f, 0.0f, D3DBLENDOP_ADD, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA, true);
        });
        const Vector4 texel(1.0f, 1.0f, 1.0f, 1.0f);
        texture->storeRgba(&texel);
    });
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTexture(0, NULL)"), calls.end());
    EXPECT_EQ(calls.back(), "EndScene()");
    EXPECT_TRUE(output.failedCalls.empty());

    // destroy counts the empty texture among the allocated ones, so the handler owns it like any
    // other.
    output = textest::outputOf([&] { ResourceHandler::instance()->destroy(); });
    EXPECT_TRUE(output.logged("Cleaning up textures. 1 textures were allocated."));
}

// The corrupt file has a PNG signature followed by text, so decoding fails at the header; the
// empty file has no bytes.
INSTANTIATE_TEST_SUITE_P(Files, UndecodableImage,
                         testing::Values(BadImageCase{"corrupt", "\x89PNG\r\n\x1a\n but nothing after",
                                                      "no image header"},
                                         BadImageCase{"empty", "", "no bytes"}),
                         [](const testing::TestParamInfo<BadImageCase>& info) { return std::string(info.param.name); });
