// The resource handler's private record.
#pragma once

#include "demo/ddatahandler.h"

#include <d3d9.h>

#include <cstdint>
#include <list>
#include <map>

namespace orvel {
class Mesh;
class RenderTarget;
class Texture;
}

struct ResourceHandlerImpl {
    IDirect3DDevice9* device = nullptr;
    // The tweak window and its variables.
    orvel::DDataHandler tweak;
    // Textures created or loaded since the last clean-up.
    int32_t textureCount = 0;
    // Meshes created minus meshes deleted since the last clean-up.
    int32_t meshCount = 0;
    // Render targets created since the last clean-up.
    int32_t renderTargetCount = 0;
    // True: owned and alive; false: deleted here, or asked for without being owned.
    std::map<orvel::Mesh*, bool> ownedMeshes;
    // True for every texture and render target made here.
    std::map<orvel::Texture*, bool> ownedTextures;
    std::map<orvel::RenderTarget*, bool> ownedRenderTargets;
    // The pool: targets unlocked and not locked again, oldest unlock first.
    std::list<orvel::RenderTarget*> freeRenderTargets;
};
