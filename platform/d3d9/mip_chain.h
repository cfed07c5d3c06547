// Mip-chain length: the device's textures and the D3DX loaders count levels the same way.
#pragma once

#include <d3d9.h>

namespace d3d9gl {

// Full mip chain length for a width × height level 0: halvings until both sides are 1.
inline UINT fullChainLength(UINT width, UINT height) {
    UINT length = 1;
    for (UINT size = width > height ? width : height; size > 1; size >>= 1) ++length;
    return length;
}

}  // namespace d3d9gl
