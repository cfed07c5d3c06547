/*
 * Converts vertices between layouts by reading each source element into four floats and writing
 * them in the target element's type, matching elements by usage and usage index. readElement fills
 * missing components with (0, 0, 0, 1) and writeElement clamps and rounds into byte and short
 * types; a type neither handles reads as (0, 0, 0, 1) and is left unwritten. The FVF and
 * declaration helpers go through the device layer's decoding, keeping the end marker out of every
 * Declaration.
 */
#include "vertex_format.h"

#include <d3d9/vertex_layout.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3dx {

namespace {

// Direct3D's input rules: missing components read (0, 0, 0, 1).
void readElement(BYTE type, const uint8_t* p, float v[4]) {
    v[0] = v[1] = v[2] = 0.0f;
    v[3] = 1.0f;
    switch (type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        // FLOAT1 to FLOAT4 are consecutive, so type - FLOAT1 + 1 is the component count: FLOAT3
        // copies 12 bytes and w stays 1.
        case D3DDECLTYPE_FLOAT4: std::memcpy(v, p, 4 * (type - D3DDECLTYPE_FLOAT1 + 1)); break;
        case D3DDECLTYPE_D3DCOLOR:  // bytes B, G, R, A
            // Bytes (B, G, R, A) = (0, 128, 255, 255) read as (1, 0.502, 0, 1).
            v[0] = p[2] / 255.0f;
            v[1] = p[1] / 255.0f;
            v[2] = p[0] / 255.0f;
            v[3] = p[3] / 255.0f;
            break;
        case D3DDECLTYPE_UBYTE4:
            for (int i = 0; i < 4; ++i) v[i] = p[i];
            break;
        case D3DDECLTYPE_UBYTE4N:
            for (int i = 0; i < 4; ++i) v[i] = p[i] / 255.0f;
            break;
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4: {
            const int count = type == D3DDECLTYPE_SHORT2 ? 2 : 4;
            for (int i = 0; i < count; ++i) {
                int16_t s;
                // memcpy reads each short without needing 2-byte alignment of the element.
                std::memcpy(&s, p + 2 * i, 2);
                v[i] = s;
            }
            break;
        }
        default: break;
    }
}

// Clamped to [0, 1] before scaling, so 0.5 gives lround(127.5) = 128 and 1.7 gives 255.
uint8_t unitByte(float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }
uint8_t integerByte(float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 255.0f))); }

void writeElement(BYTE type, const float v[4], uint8_t* p) {
    switch (type) {
        case D3DDECLTYPE_FLOAT1:
        case D3DDECLTYPE_FLOAT2:
        case D3DDECLTYPE_FLOAT3:
        case D3DDECLTYPE_FLOAT4: std::memcpy(p, v, 4 * (type - D3DDECLTYPE_FLOAT1 + 1)); break;
        case D3DDECLTYPE_D3DCOLOR:
            p[0] = unitByte(v[2]);
            p[1] = unitByte(v[1]);
            p[2] = unitByte(v[0]);
            p[3] = unitByte(v[3]);
            break;
        case D3DDECLTYPE_UBYTE4:
            for (int i = 0; i < 4; ++i) p[i] = integerByte(v[i]);
            break;
        case D3DDECLTYPE_UBYTE4N:
            for (int i = 0; i < 4; ++i) p[i] = unitByte(v[i]);
            break;
        case D3DDECLTYPE_SHORT2:
        case D3DDECLTYPE_SHORT4: {
            const int count = type == D3DDECLTYPE_SHORT2 ? 2 : 4;
            for (int i = 0; i < count; ++i) {
                const auto s = int16_t(std::lround(std::clamp(v[i], -32768.0f, 32767.0f)));
                std::memcpy(p + 2 * i, &s, 2);
            }
            break;
        }
        default: break;
    }
}

}  // namespace

Declaration declarationFromFvf(DWORD fvf) {
    Declaration declaration;
    // elementsFromFvf's output ends with the end marker, which is dropped; an FVF it cannot decode
    // gives an empty declaration.
    if (!d3d9gl::elementsFromFvf(fvf, &declaration)) return {};
    declaration.pop_back();  // the end marker
    return declaration;
}

DWORD fvfFromDeclaration(const Declaration& declaration) {
    return d3d9gl::fvfFromElements(declaration.data(), declaration.size());
}

Declaration declarationFrom(const D3DVERTEXELEMENT9* elements) {
    Declaration declaration;
    for (const D3DVERTEXELEMENT9* e = elements; e != nullptr && e->Stream != 0xFF && e->Type != D3DDECLTYPE_UNUSED;
         ++e)
        if (e->Stream == 0) declaration.push_back(*e);
    return declaration;
}

UINT vertexSize(const Declaration& declaration) {
    UINT size = 0;
    // The stride is the furthest element end, not a sum: FLOAT3 at 0 and FLOAT2 at 24 give 32, gap
    // included; an empty declaration gives 0.
    for (const D3DVERTEXELEMENT9& e : declaration) size = std::max(size, UINT(e.Offset + d3d9gl::declTypeSize(e.Type)));
    return size;
}

void convertVertices(const uint8_t* source, const Declaration& from, UINT fromStride, uint8_t* destination,
                     const Declaration& to, UINT toStride, UINT count) {
    // Zeroing first leaves target elements without a source, and bytes no element covers, at 0.
    std::memset(destination, 0, size_t(toStride) * count);
    for (const D3DVERTEXELEMENT9& target : to) {
        // The first source element with the same usage and index is used, whatever its type.
        auto match = std::find_if(from.begin(), from.end(), [&](const D3DVERTEXELEMENT9& e) {
            return e.Usage == target.Usage && e.UsageIndex == target.UsageIndex;
        });
        if (match == from.end()) continue;
        for (UINT i = 0; i < count; ++i) {
            float value[4];
            readElement(match->Type, source + size_t(i) * fromStride + match->Offset, value);
            writeElement(target.Type, value, destination + size_t(i) * toStride + target.Offset);
        }
    }
}

}  // namespace d3dx
