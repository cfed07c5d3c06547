// The resource handler's render-target pool, its owned textures' clean-up and the screenshot.
#include "textures_support.h"

#include "demo/resourcehandler.h"
#include "gfx/rendertarget.h"
#include "gfx/renderutils.h"
#include "gfx/texture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

using namespace orvel;
using textest::EngineTest;
using textest::kHeight;
using textest::kWidth;

namespace {

ResourceHandler* handler() { return ResourceHandler::instance(); }

// Counts log lines that begin with the creation message (rfind from position 0 is a prefix test),
// so the result is the number of targets newly made inside the captured call, whatever their size.
int creationLines(const textest::Output& output) {
    return int(std::count_if(output.log.begin(), output.log.end(), [](const std::string& line) {
        return line.rfind("Log:\tCreating a render target of size", 0) == 0;
    }));
}

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty vector, so the
// comparison fails instead of the test crashing.
std::vector<unsigned char> fileBytes(const char* name) {
    std::ifstream file(name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// Locking by format alone gives a kWidth x kHeight target; unlocking it and locking the same
// format again hands back the same object, with only one creation logged.
TEST_F(EngineTest, PoolReusesTheOldestUnlockedMatchingTarget) {
    RenderTarget* first = nullptr;
    RenderTarget* again = nullptr;
    textest::Output output = textest::outputOf([&] {
        first = handler()->lockRenderTarget(D3DFMT_A8R8G8B8);
        handler()->unlockRenderTarget(first);
        again = handler()->lockRenderTarget(D3DFMT_A8R8G8B8);
    });
    EXPECT_EQ(again, first);
    EXPECT_TRUE(output.logged("Creating a render target of size 1366x768."));
    EXPECT_EQ(creationLines(output), 1);
    EXPECT_EQ(first->getWidth(), kWidth);
    EXPECT_EQ(first->getHeight(), kHeight);

    // second is new because first is still locked. Unlocking second before first makes second the
    // older unlocked entry, so the lock with size 0 x 0, which matches these default-size targets,
    // returns second rather than first.
    RenderTarget* second = handler()->lockRenderTarget(kWidth, kHeight, D3DFMT_A8R8G8B8);
    handler()->unlockRenderTarget(second);
    handler()->unlockRenderTarget(first);
    EXPECT_EQ(handler()->lockRenderTarget(0, 0, D3DFMT_A8R8G8B8), second);
    handler()->unlockRenderTarget(second);

    // Both pooled targets, oldest unlock first, then a new one.
    std::vector<RenderTarget*> three;
    // first has stayed unlocked longer than second, which was locked and released again, so the
    // order follows unlock time and the third target has to be created.
    output = textest::outputOf([&] { handler()->lockRenderTargets(3, three); });
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], first);
    EXPECT_EQ(three[1], second);
    EXPECT_NE(three[2], first);
    EXPECT_NE(three[2], second);
    EXPECT_EQ(creationLines(output), 1);
}

// Three targets per round: the first round creates them and the later rounds take all three back
// from the pool, so there are three creations in all and destroy counts three surfaces.
TEST_F(EngineTest, PoolOnlyGrows) {
    std::vector<RenderTarget*> targets;
    textest::Output output = textest::outputOf([&] {
        for (int round = 0; round < 3; ++round) {
            handler()->lockRenderTargets(3, targets);
            handler()->unlockRenderTargets(targets);
        }
    });
    EXPECT_EQ(creationLines(output), 3);
    output = textest::outputOf([&] { handler()->destroy(); });
    EXPECT_TRUE(output.logged("Cleaning up RenderTargets. 3 surfaces were allocated."));
}

TEST_F(EngineTest, PoolMatchesSizeAndFormat) {
    RenderTarget* argb = handler()->lockRenderTarget(D3DFMT_A8R8G8B8);
    handler()->unlockRenderTarget(argb);
    RenderTarget* xrgb = handler()->lockRenderTarget(D3DFMT_X8R8G8B8);
    RenderTarget* small = handler()->lockRenderTarget(64, 32, D3DFMT_A8R8G8B8);
    EXPECT_NE(xrgb, argb);
    EXPECT_EQ(xrgb->getFormat(), D3DFMT_X8R8G8B8);
    EXPECT_NE(small, argb);
    EXPECT_EQ(small->getWidth(), 64);
    EXPECT_EQ(handler()->lockRenderTarget(D3DFMT_A8R8G8B8), argb);
}

// The second unlock is reported by one assertion; had it queued the target twice, the two-target
// lock below would return it in both slots.
TEST_F(EngineTest, DoubleUnlockIsReportedOnceAndPoolsTheTargetOnce) {
    RenderTarget* target = handler()->lockRenderTarget(D3DFMT_A8R8G8B8);
    const textest::Output output = textest::outputOf([&] {
        handler()->unlockRenderTarget(target);
        handler()->unlockRenderTarget(target);
    });
    EXPECT_TRUE(output.reported("ResourceHandler::unlockRenderTarget - RenderTarget already unlocked."));
    EXPECT_EQ(output.assertions, 1);

    std::vector<RenderTarget*> two;
    handler()->lockRenderTargets(2, two);
    EXPECT_EQ(two[0], target);
    EXPECT_NE(two[1], target);
}

// Cleanup deletes textures before render targets and counts every target the handler made, the
// pooled one and the one still locked, hence 2 surfaces.
TEST_F(EngineTest, CleanupDeletesAndCountsTexturesThenRenderTargets) {
    handler()->createTexture(8, 8);
    handler()->createTexture(100, 60);
    RenderTarget* pooled = handler()->lockRenderTarget(D3DFMT_A8R8G8B8);
    handler()->unlockRenderTarget(pooled);
    handler()->lockRenderTarget(32, 32, D3DFMT_A8R8G8B8);

    textest::Output output = textest::outputOf([&] { handler()->destroy(); });
    const std::vector<std::string> expected = {
        "Log:\tResourceHandler::cleanup",
        "Log:\tCleaning up meshes. 0 meshes were allocated.",
        "Log:\tCleaning up textures. 2 textures were allocated.",
        "Log:\tCleaning up RenderTargets. 2 surfaces were allocated.",
        "Log:\tReleasing D3D device.",
        "Log:\tResourceHandler destroyed."};
    EXPECT_EQ(output.log, expected);

    // A second destroy finds both lists empty, so the first one emptied them as well as deleting
    // their entries.
    output = textest::outputOf([&] { handler()->destroy(); });
    EXPECT_TRUE(output.logged("Cleaning up textures. 0 textures were allocated."));
    EXPECT_TRUE(output.logged("Cleaning up RenderTargets. 0 surfaces were allocated."));
}

// TGA image type 2 is uncompressed true-colour; width 2 and height 1 are little-endian at bytes 12
// and 14, 32 bits per pixel follow, and descriptor 0x28 means eight alpha bits with the origin at
// the top left.
TEST_F(EngineTest, SurfaceTgaIsHeaderThenRowsAsStored) {
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(2, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    // Two four-byte pixels fill the single row; the file must carry them in this memory order with
    // no reordering of components.
    const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(std::begin(pixels), std::end(pixels), static_cast<unsigned char*>(locked.pBits));
    surface->UnlockRect();

    handler()->saveSurfaceTGA("two.tga", surface, 2, 1);
    surface->Release();
    const std::vector<unsigned char> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28,
                                                 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(fileBytes("two.tga"), expected);
    std::remove("two.tga");
}

TEST_F(EngineTest, ScreenshotIsTheBackBufferTopRowFirst) {
    // Blue over the whole back buffer, then red through a 1 x 1 viewport, so only the top-left
    // pixel is red.
    clearBuffers(255, 0, 0, 255);
    const D3DVIEWPORT9 corner = {0, 0, 1, 1, 0.0f, 1.0f};
    device->SetViewport(&corner);
    clearBuffers(255, 255, 0, 0);

    handler()->saveScreenshot("shot.tga");
    const std::vector<unsigned char> bytes = fileBytes("shot.tga");
    std::remove("shot.tga");
    // Header plus four bytes per pixel with no row padding. The first stored pixel, in
    // blue-green-red order, is red and the last is blue, so the top row comes first.
    ASSERT_EQ(bytes.size(), 18u + size_t(kWidth) * kHeight * 4);
    EXPECT_EQ(bytes[12] | bytes[13] << 8, kWidth);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, kHeight);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 18, bytes.begin() + 21), (std::vector<unsigned char>{0, 0, 255}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.end() - 4, bytes.end() - 1), (std::vector<unsigned char>{255, 0, 0}));
}
