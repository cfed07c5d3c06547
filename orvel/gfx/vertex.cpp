/*
 * Copies a vertex's data block, the members behind the VertexBase part, out as raw bytes or as
 * whole float words. It also maps UV slots 0 and 1 to uv0 and uv1.
 */
#include "gfx/vertex.h"

#include <cstring>

namespace orvel {

void VertexBase::writeData(void* destination) const { std::memcpy(destination, dataBlock(), getDataSize()); }

void VertexBase::appendData(std::vector<float>& out) const {
    // For Vertex, 80 bytes give 20 words.
    const std::size_t words = getDataSize() / sizeof(float);
    const std::size_t start = out.size();
    out.resize(start + words);
    std::memcpy(out.data() + start, dataBlock(), words * sizeof(float));
}

Vector2* Vertex::getUV(int index) {
    if (index == 0) return &uv0;
    if (index == 1) return &uv1;
    return nullptr;
}

void Vertex::setUV(int index, const Vector2& v) {
    if (index == 0) uv0 = v;
    else if (index == 1) uv1 = v;
}

}  // namespace orvel
