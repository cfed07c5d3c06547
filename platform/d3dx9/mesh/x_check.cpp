#include <layer/xfile.h>

#include "../file_access.h"
#include "x_reader.h"

#include <d3dx9.h>

HRESULT layer::checkXData(const uint8_t* data, size_t size) {
    d3dx::XScene scene;
    const HRESULT read = d3dx::readXFile(data, size, &scene, d3dx::kMaxImporterNameLength);
    if (FAILED(read)) return read;
    // Importers look a face's material up in the list's materials, so they must all be there
    // (D3DX itself only needs the indices); and they merge a mesh part given twice unlike D3DX.
    for (const d3dx::XMesh& mesh : scene.meshes)
        if ((!mesh.faceMaterials.empty() && mesh.materialsListed != mesh.materialCount) || mesh.repeatsAPart)
            return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

HRESULT layer::checkXFile(const char* path) {
    std::string bytes;
    if (!d3dx::readFile(d3dx::localPath(path), d3dx::kXFile, &bytes)) return D3DERR_NOTFOUND;
    return checkXData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
