/*
 * Translates Direct3D 9 vertex input descriptions into GL attribute formats. layoutFromElements
 * walks a declaration up to its end marker. It maps each element's type through typeFormat and its
 * usage to a fixed attribute location, and it records which streams are read. elementsFromFvf
 * expands an FVF code into a packed single-stream declaration. fvfFromElements goes the other way:
 * it reads usages in FVF order, then checks its guess by expanding it again. declTypeSize answers
 * from the same type table.
 */
#include "vertex_layout.h"

#include "gl_bridge.h"

#include <algorithm>
#include <iterator>

namespace d3d9gl {
namespace {

// A Stream of this value marks the end element of a declaration, as in D3DDECL_END.
constexpr WORD kEndStream = 0xFF;
// Streams 0 to 15 are accepted, so one bit per stream fits in streamMask.
constexpr UINT kStreamCount = 16;

// The GL arguments for one attribute (component count, component type, normalisation), plus the
// element's size in bytes, which elementsFromFvf uses to advance offsets.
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
        // GL_BGRA as the size makes GL read the bytes swapped into RGBA order. GL allows it only
        // with normalised unsigned bytes.
        case D3DDECLTYPE_D3DCOLOR: *format = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
        case D3DDECLTYPE_UBYTE4: *format = {4, GL_UNSIGNED_BYTE, GL_FALSE, 4}; return true;
        case D3DDECLTYPE_UBYTE4N: *format = {4, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
        case D3DDECLTYPE_SHORT2: *format = {2, GL_SHORT, GL_FALSE, 4}; return true;
        case D3DDECLTYPE_SHORT4: *format = {4, GL_SHORT, GL_FALSE, 8}; return true;
        // Other types make layoutFromElements refuse the whole declaration and make declTypeSize
        // return 0.
        default: return false;
    }
}

// Bits 16 + 2i of an FVF code give the size of texture coordinate set i: the index into this table.
constexpr BYTE kTexCoordTypes[4] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT1};

// Example: set 0 uses bits 16-17, set 3 uses bits 22-23, set 7 uses bits 30-31.
DWORD texCoordShift(UINT set) { return 16 + 2 * set; }

// Example: if bits 18-19 hold 1, set 1 is FLOAT3. A zero field, which D3DFVF_TEX1 alone leaves,
// gives FLOAT2.
BYTE texCoordType(DWORD fvf, UINT set) { return kTexCoordTypes[(fvf >> texCoordShift(set)) & 3]; }

// The size bits for set i; types without a code get FLOAT2's, which the caller's comparison rejects.
DWORD texCoordBits(BYTE type, UINT set) {
    const auto found = std::find(std::begin(kTexCoordTypes), std::end(kTexCoordTypes), type);
    // Example: FLOAT3 in set 2 is index 1 shifted by 20, giving 0x100000.
    return found == std::end(kTexCoordTypes) ? 0 : DWORD(found - std::begin(kTexCoordTypes)) << texCoordShift(set);
}

// Compares every field of the element, so fvfFromElements accepts only exact matches.
bool sameElement(const D3DVERTEXELEMENT9& a, const D3DVERTEXELEMENT9& b) {
    return a.Stream == b.Stream && a.Offset == b.Offset && a.Type == b.Type && a.Method == b.Method &&
           a.Usage == b.Usage && a.UsageIndex == b.UsageIndex;
}

}  // namespace

// Works on locals and writes layout and copy only on success, so a failed call leaves the caller's
// objects untouched.
bool layoutFromElements(const D3DVERTEXELEMENT9* elements, VertexLayout* layout,
                        std::vector<D3DVERTEXELEMENT9>* copy) {
    if (elements == nullptr) return false;
    VertexLayout result;
    std::vector<D3DVERTEXELEMENT9> list;
    for (const D3DVERTEXELEMENT9* e = elements;; ++e) {
        // The element is stored before the end test, so the copy keeps the end marker.
        list.push_back(*e);
        if (e->Stream == kEndStream) break;
        // Checked after the end test: up to MAXD3DDECLLENGTH real elements pass, and the next real
        // one fails.
        if (list.size() > MAXD3DDECLLENGTH) return false;
        TypeFormat format{};
        // The usage and index decide the GL location. A negative result is refused below, as is a
        // type without a format or a stream of 16 or more.
        const int location = attributeLocation(e->Usage, e->UsageIndex);
        if (!typeFormat(e->Type, &format) || location < 0 || e->Stream >= kStreamCount) return false;
        // Two elements mapping to one location are refused, because both would feed the same GL
        // attribute.
        for (const VertexAttribute& a : result.attributes)
            if (a.location == GLuint(location)) return false;
        result.attributes.push_back(
            {GLuint(location), e->Stream, format.size, format.type, format.normalized, e->Offset});
        // Example: elements in streams 0 and 2 leave streamMask at 0b101.
        result.streamMask |= 1u << e->Stream;
    }
    *layout = std::move(result);
    if (copy != nullptr) *copy = std::move(list);
    return true;
}

bool elementsFromFvf(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* elements) {
    // Example: D3DFVF_TEX2 gives texCount 2.
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // Only position, normal, diffuse, the texture count and the size bits of the sets in use are
    // accepted. Any other bit, such as a size bit of an unused set, fails below.
    DWORD known = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEXCOUNT_MASK;
    for (UINT set = 0; set < texCount; ++set) known |= 3u << texCoordShift(set);
    if ((fvf & ~known) != 0 || texCount > 8) return false;

    std::vector<D3DVERTEXELEMENT9> list;
    WORD offset = 0;
    // Appends one stream-0 element at the running offset and advances the offset by the type's
    // size, so elements are packed in order.
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        TypeFormat format{};
        typeFormat(type, &format);
        list.push_back({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
        offset = WORD(offset + format.bytes);
    };
    // FVF order fixes the element order. Example: XYZ | NORMAL | TEX1 gives offsets 0, 12 and 24,
    // and a 32-byte vertex.
    if (fvf & D3DFVF_XYZ) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    if (fvf & D3DFVF_NORMAL) add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_DIFFUSE) add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    for (UINT set = 0; set < texCount; ++set) add(texCoordType(fvf, set), D3DDECLUSAGE_TEXCOORD, BYTE(set));
    // Closes the list with the end marker that layoutFromElements stops at.
    list.push_back(D3DDECL_END());
    *elements = std::move(list);
    return true;
}

DWORD fvfFromElements(const D3DVERTEXELEMENT9* elements, size_t count) {
    // Read the code off the usages in FVF order, then keep it only if it decodes to these very elements.
    size_t i = 0;
    // True when the next unread element has this usage and index. It never reads past count.
    auto next = [&](BYTE usage, UINT index) {
        return i < count && elements[i].Usage == usage && elements[i].UsageIndex == index;
    };
    DWORD fvf = 0;
    // Each optional usage is taken at most once, only at index 0, and only in the order FVF
    // decoding produces.
    auto take = [&](BYTE usage, DWORD flag) {
        if (!next(usage, 0)) return;
        fvf |= flag;
        ++i;
    };
    take(D3DDECLUSAGE_POSITION, D3DFVF_XYZ);
    take(D3DDECLUSAGE_NORMAL, D3DFVF_NORMAL);
    take(D3DDECLUSAGE_COLOR, D3DFVF_DIFFUSE);
    UINT sets = 0;
    // Texture sets must follow with indices 0, 1, 2 in sequence, and the first gap ends the run.
    for (; sets < 8 && next(D3DDECLUSAGE_TEXCOORD, sets); ++sets, ++i) fvf |= texCoordBits(elements[i].Type, sets);
    // Example: two FLOAT2 sets add zero size bits plus a count of 2, which is D3DFVF_TEX2.
    fvf |= DWORD(sets) << D3DFVF_TEXCOUNT_SHIFT;
    std::vector<D3DVERTEXELEMENT9> decoded;
    // Fails when elements remain unread, when nothing matched, or when the re-expanded list (end
    // marker included) has another length. std::equal then catches differing streams, offsets or
    // types.
    if (i != count || fvf == 0 || !elementsFromFvf(fvf, &decoded) || decoded.size() != count + 1) return 0;
    return std::equal(elements, elements + count, decoded.begin(), sameElement) ? fvf : 0;
}

UINT declTypeSize(BYTE type) {
    TypeFormat format{};
    // Uses the same table as typeFormat, so sizes stay in step with the formats layoutFromElements
    // accepts.
    return typeFormat(type, &format) ? format.bytes : 0;
}

}  // namespace d3d9gl
