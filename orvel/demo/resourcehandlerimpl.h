// The resource handler's private record.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <map>

namespace orvel {
class Mesh;
}

struct ResourceHandlerImpl {
    IDirect3DDevice9* device = nullptr;
    // Meshes created minus meshes deleted since the last clean-up.
    int32_t meshCount = 0;
    // True: owned and alive; false: deleted here, or asked for without being owned.
    std::map<orvel::Mesh*, bool> ownedMeshes;
    // Later fields, in this order: the tweak record (a DDataHandler held by value), the texture,
    // mesh and render-target counts, the owned meshes, textures and render targets, and the
    // free render targets.
};
