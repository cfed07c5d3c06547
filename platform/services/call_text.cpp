/*
 * Turns Direct3D 9 argument values into the text the call trace prints. Each table pairs a
 * constant with its own spelling, made by NAME, so the text matches the identifier. enumName looks
 * up a single value and falls back to decimal, while flagNames splits a bit set into known names
 * plus a hex remainder. The exported wrappers each pick a table; fvfFlags handles the
 * texture-count field apart, and printed, number, quoted, count and floats format plain values.
 */
#include "call_text.h"

#include <d3dx9.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace layer {
namespace {

using Name = std::pair<DWORD, const char*>;

// Stringizing takes the argument before macro expansion, so NAME(D3DRS_ZENABLE) yields
// {D3DRS_ZENABLE, "D3DRS_ZENABLE"} with the text exactly as written.
#define NAME(constant) Name{constant, #constant}

const Name kRenderStates[] = {
    NAME(D3DRS_ZENABLE), NAME(D3DRS_FILLMODE), NAME(D3DRS_SHADEMODE), NAME(D3DRS_ZWRITEENABLE),
    NAME(D3DRS_ALPHATESTENABLE), NAME(D3DRS_SRCBLEND), NAME(D3DRS_DESTBLEND), NAME(D3DRS_CULLMODE),
    NAME(D3DRS_ZFUNC), NAME(D3DRS_ALPHAREF), NAME(D3DRS_ALPHAFUNC), NAME(D3DRS_DITHERENABLE),
    NAME(D3DRS_ALPHABLENDENABLE), NAME(D3DRS_FOGENABLE), NAME(D3DRS_SPECULARENABLE),
    NAME(D3DRS_STENCILENABLE), NAME(D3DRS_TEXTUREFACTOR), NAME(D3DRS_LIGHTING), NAME(D3DRS_AMBIENT),
    NAME(D3DRS_POINTSIZE), NAME(D3DRS_COLORWRITEENABLE), NAME(D3DRS_BLENDOP),
    NAME(D3DRS_SCISSORTESTENABLE), NAME(D3DRS_SEPARATEALPHABLENDENABLE), NAME(D3DRS_SRCBLENDALPHA),
    NAME(D3DRS_DESTBLENDALPHA), NAME(D3DRS_BLENDOPALPHA),
};
const Name kSamplerStates[] = {
    NAME(D3DSAMP_ADDRESSU), NAME(D3DSAMP_ADDRESSV), NAME(D3DSAMP_ADDRESSW), NAME(D3DSAMP_BORDERCOLOR),
    NAME(D3DSAMP_MAGFILTER), NAME(D3DSAMP_MINFILTER), NAME(D3DSAMP_MIPFILTER),
    NAME(D3DSAMP_MIPMAPLODBIAS), NAME(D3DSAMP_MAXMIPLEVEL), NAME(D3DSAMP_MAXANISOTROPY),
};
const Name kStageStates[] = {
    NAME(D3DTSS_COLOROP), NAME(D3DTSS_COLORARG1), NAME(D3DTSS_COLORARG2), NAME(D3DTSS_ALPHAOP),
    NAME(D3DTSS_ALPHAARG1), NAME(D3DTSS_ALPHAARG2), NAME(D3DTSS_TEXCOORDINDEX),
};
// The last entry pairs 256 with the text D3DTS_WORLD, so transformName on that value prints the
// name rather than the number.
const Name kTransforms[] = {
    NAME(D3DTS_VIEW), NAME(D3DTS_PROJECTION), NAME(D3DTS_TEXTURE0), Name{256, "D3DTS_WORLD"},
};
const Name kFormats[] = {
    NAME(D3DFMT_UNKNOWN), NAME(D3DFMT_R8G8B8), NAME(D3DFMT_A8R8G8B8), NAME(D3DFMT_X8R8G8B8),
    NAME(D3DFMT_R5G6B5), NAME(D3DFMT_A8), NAME(D3DFMT_A8B8G8R8), NAME(D3DFMT_L8), NAME(D3DFMT_A8L8),
    NAME(D3DFMT_D16), NAME(D3DFMT_D24S8), NAME(D3DFMT_D24X8), NAME(D3DFMT_INDEX16),
    NAME(D3DFMT_INDEX32), NAME(D3DFMT_G16R16F), NAME(D3DFMT_A16B16G16R16F), NAME(D3DFMT_R32F),
    NAME(D3DFMT_A32B32G32R32F),
};
const Name kPools[] = {
    NAME(D3DPOOL_DEFAULT), NAME(D3DPOOL_MANAGED), NAME(D3DPOOL_SYSTEMMEM), NAME(D3DPOOL_SCRATCH),
};
const Name kPrimitives[] = {
    NAME(D3DPT_POINTLIST), NAME(D3DPT_LINELIST), NAME(D3DPT_LINESTRIP),
    NAME(D3DPT_TRIANGLELIST), NAME(D3DPT_TRIANGLESTRIP), NAME(D3DPT_TRIANGLEFAN),
};
const Name kFilters[] = {
    NAME(D3DTEXF_NONE), NAME(D3DTEXF_POINT), NAME(D3DTEXF_LINEAR), NAME(D3DTEXF_ANISOTROPIC),
};
const Name kUsages[] = {
    NAME(D3DUSAGE_RENDERTARGET), NAME(D3DUSAGE_DEPTHSTENCIL), NAME(D3DUSAGE_WRITEONLY),
    NAME(D3DUSAGE_DYNAMIC), NAME(D3DUSAGE_AUTOGENMIPMAP),
};
const Name kClears[] = {NAME(D3DCLEAR_TARGET), NAME(D3DCLEAR_ZBUFFER), NAME(D3DCLEAR_STENCIL)};
const Name kLocks[] = {NAME(D3DLOCK_READONLY), NAME(D3DLOCK_NOOVERWRITE), NAME(D3DLOCK_DISCARD)};
const Name kFvf[] = {
    NAME(D3DFVF_XYZ), NAME(D3DFVF_XYZRHW), NAME(D3DFVF_NORMAL), NAME(D3DFVF_PSIZE),
    NAME(D3DFVF_DIFFUSE), NAME(D3DFVF_SPECULAR),
};
const Name kCreateFlags[] = {
    NAME(D3DCREATE_FPU_PRESERVE), NAME(D3DCREATE_MULTITHREADED), NAME(D3DCREATE_PUREDEVICE),
    NAME(D3DCREATE_SOFTWARE_VERTEXPROCESSING), NAME(D3DCREATE_HARDWARE_VERTEXPROCESSING),
    NAME(D3DCREATE_MIXED_VERTEXPROCESSING),
};
const Name kTexCounts[] = {
    NAME(D3DFVF_TEX1), NAME(D3DFVF_TEX2), NAME(D3DFVF_TEX3), NAME(D3DFVF_TEX4),
};

#undef NAME

// Linear search in table order where the first equal entry wins; a value found in no entry comes
// back as its decimal digits through std::to_string.
template <size_t N>
std::string enumName(DWORD value, const Name (&names)[N]) {
    for (const Name& name : names)
        if (name.first == value) return name.second;
    return std::to_string(value);
}

// Known bits by name joined with '|', the rest as one hex number; "0" for none.
template <size_t N>
std::string flagNames(DWORD value, const Name (&names)[N]) {
    std::string text;
    for (const Name& name : names) {
        // A name is taken only when all its bits are set, and those bits are then cleared so
        // neither a later name nor the hex rest repeats them; zero-valued entries are skipped
        // because every value would contain them.
        if ((value & name.first) == name.first && name.first != 0) {
            if (!text.empty()) text += '|';
            text += name.second;
            value &= ~name.first;
        }
    }
    // Traced with clearFlags: 0x13 matches D3DCLEAR_TARGET (1) and D3DCLEAR_ZBUFFER (2) and leaves
    // 0x10, giving "D3DCLEAR_TARGET|D3DCLEAR_ZBUFFER|0x10"; clearFlags(0) leaves text empty and
    // returns "0".
    if (value != 0) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%X", value);
        if (!text.empty()) text += '|';
        text += rest;
    }
    return text.empty() ? "0" : text;
}

}  // namespace

std::string printed(const char* format, ...) {
    va_list list;
    va_start(list, format);
    // vsnprintf consumes the va_list it is given, so a copy is kept for the second, writing pass.
    va_list again;
    va_copy(again, list);
    // With a null buffer of size 0 vsnprintf only measures, returning the length without the
    // terminator, or a negative number on an encoding error, which leaves the string empty.
    const int length = std::vsnprintf(nullptr, 0, format, list);
    va_end(list);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    // Passing size()+1 lets vsnprintf put its terminating null into the string's own terminator
    // slot, so all length characters are written.
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string renderStateName(D3DRENDERSTATETYPE state) { return enumName(state, kRenderStates); }
std::string samplerStateName(D3DSAMPLERSTATETYPE type) { return enumName(type, kSamplerStates); }
std::string stageStateName(D3DTEXTURESTAGESTATETYPE type) { return enumName(type, kStageStates); }
std::string transformName(D3DTRANSFORMSTATETYPE state) { return enumName(state, kTransforms); }
std::string formatName(D3DFORMAT format) { return enumName(format, kFormats); }
std::string poolName(D3DPOOL pool) { return enumName(pool, kPools); }
std::string primitiveName(D3DPRIMITIVETYPE type) { return enumName(type, kPrimitives); }
std::string filterName(D3DTEXTUREFILTERTYPE filter) { return enumName(filter, kFilters); }
std::string usageFlags(DWORD usage) { return flagNames(usage, kUsages); }
std::string clearFlags(DWORD flags) { return flagNames(flags, kClears); }
std::string lockFlags(DWORD flags) { return flagNames(flags, kLocks); }
std::string createFlags(DWORD flags) { return flagNames(flags, kCreateFlags); }

std::string fvfFlags(DWORD fvf) {
    // The texture-count field is stripped before flagNames, so its bits are neither named as loose
    // flags nor shown as hex.
    const DWORD texCount = fvf & D3DFVF_TEXCOUNT_MASK;
    std::string text = flagNames(fvf & ~D3DFVF_TEXCOUNT_MASK, kFvf);
    if (texCount == 0) return text;
    std::string tex = enumName(texCount, kTexCounts);
    // When only a count is present flagNames gave "0" and the count stands alone;
    // D3DFVF_XYZ|D3DFVF_DIFFUSE|D3DFVF_TEX1 traces to "D3DFVF_XYZ|D3DFVF_DIFFUSE|D3DFVF_TEX1", and
    // a count above four prints as the decimal value of the whole field.
    return text == "0" ? tex : text + "|" + tex;
}

std::string quoted(const char* text) {
    if (text == nullptr) return "NULL";
    return std::string("\"").append(text).append("\"");
}

std::string number(double value) { return printed("%g", value); }

std::string count(UINT value) { return value == D3DX_DEFAULT ? "D3DX_DEFAULT" : std::to_string(value); }

std::string floats(const float* values, UINT count) {
    if (values == nullptr) return "NULL";
    std::string text = "{";
    // The separator goes before every element but the first, so a count of 2 over {1, 0.5} gives
    // "{1, 0.5}" and a count of 0 gives "{}".
    for (UINT i = 0; i < count; ++i) text += (i ? ", " : "") + number(values[i]);
    return text + "}";
}

}  // namespace layer
