// The resource handler's private record.
#pragma once

#include <d3d9.h>

struct ResourceHandlerImpl {
    IDirect3DDevice9* device = nullptr;
    // Later fields, in this order: the tweak record (a DDataHandler held by value), the texture,
    // mesh and render-target counts, the owned meshes, textures and render targets, and the
    // free render targets.
};
