// The engine's service for graphics resources: holds the one Direct3D device and releases it at shutdown.
#pragma once

#include <d3d9.h>

#include <cstdint>

struct ResourceHandlerImpl;

namespace orvel {
class Mesh;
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

    // Shutdown: cleans up, then logs the end.
    void destroy();

    // Owned meshes: made here, deleted here or at the clean-up.
    orvel::Mesh* createMesh(int32_t maxVert, int32_t maxTri);
    orvel::Mesh* createMesh();
    void deleteMesh(orvel::Mesh* mesh);

private:
    ResourceHandler();
    ResourceHandler(const ResourceHandler&) = delete;
    ResourceHandler& operator=(const ResourceHandler&) = delete;

    void cleanup();
    void cleanupMeshes();

    ResourceHandlerImpl* impl;
};

// Size of the active window's default viewport, the default size of render targets.
int32_t getDefaultWidth();
int32_t getDefaultHeight();
