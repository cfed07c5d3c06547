// A GPU image that shaders and drawing code can bind: textures and render targets.
#pragma once

#include <d3d9.h>

namespace orvel {

class ID3dSurface {
public:
    // The Direct3D texture behind the surface, or null.
    virtual IDirect3DTexture9* getD3DInstance() = 0;
};

}  // namespace orvel
