#include <layer/xfile.h>

#include "../file_access.h"
#include "x_reader.h"

#include <d3d9.h>

HRESULT layer::checkXFile(const char* path) {
    std::string bytes;
    if (!d3dx::readFile(d3dx::localPath(path), &bytes)) return D3DERR_NOTFOUND;
    d3dx::XScene scene;
    return d3dx::readXFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &scene);
}
