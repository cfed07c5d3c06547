// The engine's service for graphics resources: holds the one Direct3D device and releases it at shutdown.
#pragma once

#include "core/filehandler.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

struct ResourceHandlerImpl;

namespace orvel {
class DDataHandler;
class Mesh;
class RenderTarget;
class Texture;
}

class ResourceHandler {
public:
    // The singleton, created on the first call; never deleted.
    static ResourceHandler* instance();
    static ResourceHandler* get();

    // Null before the device exists and after the clean-up.
    IDirect3DDevice9* getDevice();
    // The device slot that device creation fills.
    IDirect3DDevice9** getDevicePointer();
    // The tweak window's record, held here.
    orvel::DDataHandler* getDDataHandler();

    // Shutdown: cleans up, then logs the end.
    void destroy();

    // Owned meshes: made here, deleted here or at the clean-up.
    orvel::Mesh* createMesh(int32_t maxVert, int32_t maxTri);
    orvel::Mesh* createMesh();
    void deleteMesh(orvel::Mesh* mesh);

    // Owned textures: kept until the clean-up, whether or not their file loaded.
    orvel::Texture* loadTexture(orvel::FileName name);
    orvel::Texture* createTexture(int32_t width, int32_t height);

    // The render-target pool. A width or height of 0 is the default size; a locked target is the
    // caller's until it is unlocked. lockRenderTargets takes default-size A8R8G8B8 targets.
    orvel::RenderTarget* lockRenderTarget(D3DFORMAT format);
    orvel::RenderTarget* lockRenderTarget(int32_t width, int32_t height, D3DFORMAT format);
    void lockRenderTargets(int32_t count, std::vector<orvel::RenderTarget*>& targets);
    void unlockRenderTarget(orvel::RenderTarget* target);
    void unlockRenderTargets(const std::vector<orvel::RenderTarget*>& targets);

    // Render target 0 as a TGA file of the window's size.
    void saveScreenshot(const char* fileName);
    void saveSurfaceTGA(const char* fileName, IDirect3DSurface9* surface, int32_t width, int32_t height);

private:
    ResourceHandler();
    ResourceHandler(const ResourceHandler&) = delete;
    ResourceHandler& operator=(const ResourceHandler&) = delete;

    void cleanup();
    void cleanupMeshes();
    void cleanupTextures();
    void cleanupRenderTargets();
    void lockPooledRenderTargets(int32_t width, int32_t height, D3DFORMAT format, int32_t count,
                                 std::vector<orvel::RenderTarget*>& targets);
    orvel::RenderTarget* createRenderTarget(int32_t width, int32_t height, D3DFORMAT format);

    ResourceHandlerImpl* impl;
};

// Size of the active window's default viewport, the default size of render targets.
int32_t getDefaultWidth();
int32_t getDefaultHeight();
