// The layer's .x reader for callers outside D3DX, which hand .x files to other importers.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace layer {

// D3D_OK for a well-formed .x file, text or binary, compressed or not; D3DERR_NOTFOUND when it
// cannot be read (only a regular file of at most 256 MiB is read); D3DXERR_INVALIDDATA when it is
// malformed, inflates to more than 256 MiB, or holds a name or texture file name longer than
// 1023 bytes, the longest Assimp's strings hold (D3DX's own limit is 255). '\\' separates folders
// like '/'. The file must also hold every material its material lists count, as importers need.
HRESULT checkXFile(const char* path);
// The same check on a file's bytes.
HRESULT checkXData(const uint8_t* data, size_t size);

}  // namespace layer
