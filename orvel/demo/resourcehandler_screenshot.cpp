// The screenshot: render target 0 written as an uncompressed 32-bit TGA file.
#include "demo/resourcehandler.h"

#include "demo/d3dwindow.h"

#include <wincrt.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kHeaderSize = 18;

// No identification field, no colour map, uncompressed true colour, 32 bits a pixel,
// 8 alpha bits and the origin at the top left.
void writeHeader(FILE* file, int32_t width, int32_t height) {
    unsigned char header[kHeaderSize] = {};
    header[2] = 2;
    header[12] = static_cast<unsigned char>(width & 0xFF);
    header[13] = static_cast<unsigned char>((width >> 8) & 0xFF);
    header[14] = static_cast<unsigned char>(height & 0xFF);
    header[15] = static_cast<unsigned char>((height >> 8) & 0xFF);
    header[16] = 32;
    header[17] = 0x28;
    fwrite(header, 1, kHeaderSize, file);
}

}  // namespace

void ResourceHandler::saveScreenshot(const char* fileName) {
    IDirect3DDevice9* device = getDevice();
    const InitOptions& options = activeWindow->getImpl()->options;

    IDirect3DSurface9* renderTarget = nullptr;
    device->GetRenderTarget(0, &renderTarget);
    if (!renderTarget) {
        return;
    }
    D3DSURFACE_DESC description{};
    renderTarget->GetDesc(&description);
    IDirect3DSurface9* copy = nullptr;
    device->CreateOffscreenPlainSurface(description.Width, description.Height, description.Format,
                                        D3DPOOL_SYSTEMMEM, &copy, NULL);
    if (copy) {
        device->GetRenderTargetData(renderTarget, copy);
        saveSurfaceTGA(fileName, copy, options.width, options.height);
        copy->Release();
    }
    renderTarget->Release();
}

// Four bytes a pixel as stored (blue, green, red, alpha), top row first. A size beyond the
// surface's is cut to the surface.
void ResourceHandler::saveSurfaceTGA(const char* fileName, IDirect3DSurface9* surface, int32_t width, int32_t height) {
    D3DSURFACE_DESC description{};
    if (FAILED(surface->GetDesc(&description))) {
        return;
    }
    width = std::clamp<int32_t>(width, 0, static_cast<int32_t>(description.Width));
    height = std::clamp<int32_t>(height, 0, static_cast<int32_t>(description.Height));

    D3DLOCKED_RECT locked{};
    if (FAILED(surface->LockRect(&locked, NULL, 0)) || !locked.pBits) {
        return;
    }
    const auto* bits = static_cast<const uint32_t*>(locked.pBits);
    const int32_t rowStep = locked.Pitch / 4;

    if (FILE* file = win_fopen(fileName, "wb")) {
        writeHeader(file, width, height);
        for (int32_t row = 0; row < height; ++row) {
            fwrite(bits + static_cast<ptrdiff_t>(row) * rowStep, 4, static_cast<size_t>(width), file);
        }
        fclose(file);
    }
    surface->UnlockRect();
}
