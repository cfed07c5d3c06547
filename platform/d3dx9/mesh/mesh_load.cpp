// D3DXLoadMeshFromXW: a .x file as one mesh in the device's buffers.
#include <services/call_text.h>
#include "../file_access.h"
#include "d3dx_mesh.h"
#include "x_import.h"

#include <new>

// Loads a .x file into a Mesh: the file name becomes a local path, importXFile turns the file into
// one vertex layout, index list and per-face attributes, and Mesh::create puts them in the
// device's buffers.
HRESULT WINAPI D3DXLoadMeshFromXW(LPCWSTR fileName, DWORD options, IDirect3DDevice9* device,
                                  LPD3DXBUFFER* adjacency, LPD3DXBUFFER* materials, LPD3DXBUFFER* effectInstances,
                                  DWORD* numMaterials, LPD3DXMESH* mesh) try {
    const std::string path = d3dx::localPath(fileName);
    LAYER_ENTRY("D3DXLoadMeshFromXW", "%s, %u", layer::quoted(path.c_str()).c_str(), options);
    // Adjacency, materials and effect instances are not produced.
    for (LPD3DXBUFFER* unused : {adjacency, materials, effectInstances})
        if (unused != nullptr) *unused = nullptr;
    // Every out parameter given is cleared before the device and file name are checked, so those
    // failures leave them null or zero.
    if (numMaterials != nullptr) *numMaterials = 0;
    if (mesh == nullptr) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    if (device == nullptr || fileName == nullptr) return D3DERR_INVALIDCALL;

    d3dx::MeshData data;
    const HRESULT hr = d3dx::importXFile(path, &data);
    if (FAILED(hr)) return hr;
    return d3dx::Mesh::create(device, options, data.declaration, data.vertices, data.indices, data.attributes,
                              mesh);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}
