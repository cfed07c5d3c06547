// The layer's .x reader for callers outside D3DX, which hand .x files to other importers.
#pragma once

#include <windows.h>

namespace layer {

// D3D_OK for a well-formed .x file, D3DERR_NOTFOUND when it cannot be read,
// D3DXERR_INVALIDDATA when it is malformed or compressed. '\\' separates folders like '/'.
HRESULT checkXFile(const char* path);

}  // namespace layer
