// .x files of any content: read and assembled into one mesh, which must then be consistent.
#include "x_import.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    d3dx::MeshData mesh;
    if (FAILED(d3dx::meshFromXFile(data, size, &mesh)))
        return 0;
    if (mesh.vertices.size() != size_t(mesh.vertexCount) * mesh.stride || mesh.indices.empty() ||
        mesh.indices.size() != mesh.attributes.size() * 3)
        std::abort();
    for (uint32_t index : mesh.indices)
        if (index >= mesh.vertexCount)
            std::abort();
    return 0;
}
