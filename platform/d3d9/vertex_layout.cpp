#include "vertex_layout.h"

#include "gl_bridge.h"

namespace d3d9gl {
namespace {

constexpr WORD kEndStream = 0xFF;
constexpr UINT kStreamCount = 16;

struct TypeFormat {
    GLint size;
    GLenum type;
    GLboolean normalized;
    WORD bytes;
};

// Direct3D's expansion: missing components read (0, 0, 0, 1); D3DCOLOR delivers bytes
// B, G, R, A as normalised (R, G, B, A); UBYTE4 and SHORTn give unnormalised integers.
bool typeFormat(BYTE type, TypeFormat* format) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1: *format = {1, GL_FLOAT, GL_FALSE, 4}; return true;
        case D3DDECLTYPE_FLOAT2: *format = {2, GL_FLOAT, GL_FALSE, 8}; return true;
        case D3DDECLTYPE_FLOAT3: *format = {3, GL_FLOAT, GL_FALSE, 12}; return true;
        case D3DDECLTYPE_FLOAT4: *format = {4, GL_FLOAT, GL_FALSE, 16}; return true;
        case D3DDECLTYPE_D3DCOLOR: *format = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
        case D3DDECLTYPE_UBYTE4: *format = {4, GL_UNSIGNED_BYTE, GL_FALSE, 4}; return true;
        case D3DDECLTYPE_UBYTE4N: *format = {4, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
        case D3DDECLTYPE_SHORT2: *format = {2, GL_SHORT, GL_FALSE, 4}; return true;
        case D3DDECLTYPE_SHORT4: *format = {4, GL_SHORT, GL_FALSE, 8}; return true;
        default: return false;
    }
}

// Bits 16 + 2i of an FVF code give the size of texture coordinate set i.
BYTE texCoordType(DWORD fvf, UINT set) {
    switch ((fvf >> (16 + 2 * set)) & 3) {
        case 1: return D3DDECLTYPE_FLOAT3;
        case 2: return D3DDECLTYPE_FLOAT4;
        case 3: return D3DDECLTYPE_FLOAT1;
        default: return D3DDECLTYPE_FLOAT2;
    }
}

}  // namespace

bool layoutFromElements(const D3DVERTEXELEMENT9* elements, VertexLayout* layout,
                        std::vector<D3DVERTEXELEMENT9>* copy) {
    if (elements == nullptr) return false;
    VertexLayout result;
    std::vector<D3DVERTEXELEMENT9> list;
    for (const D3DVERTEXELEMENT9* e = elements;; ++e) {
        list.push_back(*e);
        if (e->Stream == kEndStream) break;
        if (list.size() > MAXD3DDECLLENGTH) return false;
        TypeFormat format{};
        const int location = attributeLocation(e->Usage, e->UsageIndex);
        if (!typeFormat(e->Type, &format) || location < 0 || e->Stream >= kStreamCount) return false;
        for (const VertexAttribute& a : result.attributes)
            if (a.location == GLuint(location)) return false;
        result.attributes.push_back(
            {GLuint(location), e->Stream, format.size, format.type, format.normalized, e->Offset});
        result.streamMask |= 1u << e->Stream;
    }
    *layout = std::move(result);
    if (copy != nullptr) *copy = std::move(list);
    return true;
}

bool elementsFromFvf(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* elements) {
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    DWORD known = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEXCOUNT_MASK;
    for (UINT set = 0; set < texCount; ++set) known |= 3u << (16 + 2 * set);
    if ((fvf & ~known) != 0 || texCount > 8) return false;

    std::vector<D3DVERTEXELEMENT9> list;
    WORD offset = 0;
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        TypeFormat format{};
        typeFormat(type, &format);
        list.push_back({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
        offset = WORD(offset + format.bytes);
    };
    if (fvf & D3DFVF_XYZ) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    for (UINT set = 0; set < texCount; ++set) add(texCoordType(fvf, set), D3DDECLUSAGE_TEXCOORD, BYTE(set));
    list.push_back(D3DDECL_END());
    *elements = std::move(list);
    return true;
}

}  // namespace d3d9gl
