/*
 * Keeps every non-texture parameter in one byte block laid out by ParameterLayout, starting from
 * its initial values, and keeps textures in a separate array of referenced pointers indexed by
 * each texture node's offset. Each setter and getter looks the name up, checks kind and size
 * through leaf or its own tests, then copies bytes with write or read at the node's offset plus an
 * inner offset; no value is converted between kinds. EffectBinding::commit later reads block() and
 * texture(slot).
 */
#include "parameter_values.h"

#include <algorithm>
#include <cstring>

namespace d3dx {

using fx::ParameterNode;
using fx::ValueKind;

namespace {

// Component count of a float vector kind; the only other kind setVector and getVector accept is
// Float4, which the default covers.
int vectorSize(ValueKind kind) {
    switch (kind) {
        case ValueKind::Float: return 1;
        case ValueKind::Float2: return 2;
        case ValueKind::Float3: return 3;
        default: return 4;
    }
}

}  // namespace

// The layout is held by reference and must outlive these values; the texture array starts with one
// null entry per texture parameter.
ParameterValues::ParameterValues(const fx::ParameterLayout& layout)
    : layout_(layout), block_(layout.initialBlock()), textures_(layout.textures().size(), nullptr) {}

// Each non-null slot holds a reference taken in setTexture.
ParameterValues::~ParameterValues() {
    for (IDirect3DBaseTexture9* texture : textures_)
        if (texture != nullptr) texture->Release();
}

const ParameterNode* ParameterValues::leaf(const char* name, std::initializer_list<ValueKind> kinds) const {
    if (name == nullptr) return nullptr;
    const ParameterNode* node = layout_.find(name);
    // Array parameters are refused so the single-value calls never write past one element; whole
    // arrays go through setValue or setFloatArray.
    if (node == nullptr || node->arraySize > 0) return nullptr;
    return std::find(kinds.begin(), kinds.end(), node->type.kind) != kinds.end() ? node : nullptr;
}

void ParameterValues::write(const ParameterNode& node, size_t byteOffset, const void* data, size_t bytes) {
    // No bounds check here: the callers' kind and size tests limit the bytes, and offsets count
    // from the start of the block.
    std::memcpy(block_.data() + node.offset + byteOffset, data, bytes);
}

void ParameterValues::read(const ParameterNode& node, size_t byteOffset, void* data, size_t bytes) const {
    std::memcpy(data, block_.data() + node.offset + byteOffset, bytes);
}

HRESULT ParameterValues::setValue(const char* name, const void* data, UINT bytes) {
    const ParameterNode* node = name != nullptr ? layout_.find(name) : nullptr;
    if (node == nullptr || data == nullptr || node->type.kind == ValueKind::Texture) return D3DERR_INVALIDCALL;
    // D3DX_DEFAULT stands for the parameter's size, any other count must match exactly, and the
    // whole node is always copied; e.g. a 16-byte node rejects 12 and accepts 16 or D3DX_DEFAULT.
    if (bytes != node->size && bytes != D3DX_DEFAULT) return D3DERR_INVALIDCALL;
    write(*node, 0, data, node->size);
    return D3D_OK;
}

HRESULT ParameterValues::setBool(const char* name, BOOL value) {
    const ParameterNode* node = leaf(name, {ValueKind::Bool});
    if (node == nullptr) return D3DERR_INVALIDCALL;
    // Any nonzero BOOL is stored as TRUE, so a value set here reads back as exactly TRUE or FALSE;
    // e.g. 7 reads back as 1.
    const int32_t stored = value != FALSE ? TRUE : FALSE;
    write(*node, 0, &stored, 4);
    return D3D_OK;
}

HRESULT ParameterValues::getBool(const char* name, BOOL* value) const {
    const ParameterNode* node = leaf(name, {ValueKind::Bool});
    if (node == nullptr || value == nullptr) return D3DERR_INVALIDCALL;
    read(*node, 0, value, 4);
    return D3D_OK;
}

HRESULT ParameterValues::setInt(const char* name, INT value) {
    const ParameterNode* node = leaf(name, {ValueKind::Int});
    if (node == nullptr) return D3DERR_INVALIDCALL;
    write(*node, 0, &value, 4);
    return D3D_OK;
}

HRESULT ParameterValues::getInt(const char* name, INT* value) const {
    const ParameterNode* node = leaf(name, {ValueKind::Int});
    if (node == nullptr || value == nullptr) return D3DERR_INVALIDCALL;
    read(*node, 0, value, 4);
    return D3D_OK;
}

HRESULT ParameterValues::setFloat(const char* name, FLOAT value) {
    const ParameterNode* node = leaf(name, {ValueKind::Float});
    if (node == nullptr) return D3DERR_INVALIDCALL;
    write(*node, 0, &value, 4);
    return D3D_OK;
}

HRESULT ParameterValues::getFloat(const char* name, FLOAT* value) const {
    const ParameterNode* node = leaf(name, {ValueKind::Float});
    if (node == nullptr || value == nullptr) return D3DERR_INVALIDCALL;
    read(*node, 0, value, 4);
    return D3D_OK;
}

HRESULT ParameterValues::setFloatArray(const char* name, const FLOAT* values, UINT count) {
    const ParameterNode* node = name != nullptr ? layout_.find(name) : nullptr;
    // Counts are checked in bytes, 4 per float, and the size_t cast keeps count * 4 from wrapping
    // in 32 bits; e.g. a 48-byte node takes up to 12 floats and rejects 13.
    if (node == nullptr || !node->floatsOnly || size_t(count) * 4 > node->size) return D3DERR_INVALIDCALL;
    // A zero count succeeds without touching the block, and values may then be null.
    if (count > 0 && values == nullptr) return D3DERR_INVALIDCALL;
    if (count > 0) write(*node, 0, values, size_t(count) * 4);
    return D3D_OK;
}

HRESULT ParameterValues::getFloatArray(const char* name, FLOAT* values, UINT count) const {
    const ParameterNode* node = name != nullptr ? layout_.find(name) : nullptr;
    if (node == nullptr || !node->floatsOnly || size_t(count) * 4 > node->size) return D3DERR_INVALIDCALL;
    if (count > 0 && values == nullptr) return D3DERR_INVALIDCALL;
    if (count > 0) read(*node, 0, values, size_t(count) * 4);
    return D3D_OK;
}

HRESULT ParameterValues::setVector(const char* name, const D3DXVECTOR4* vector) {
    const ParameterNode* node = leaf(name, {ValueKind::Float, ValueKind::Float2, ValueKind::Float3, ValueKind::Float4});
    if (node == nullptr || vector == nullptr) return D3DERR_INVALIDCALL;
    const float components[4] = {vector->x, vector->y, vector->z, vector->w};
    // Only the parameter's own components are written, so a float2 takes x and y and leaves the
    // rest of the block alone.
    write(*node, 0, components, 4 * vectorSize(node->type.kind));
    return D3D_OK;
}

HRESULT ParameterValues::getVector(const char* name, D3DXVECTOR4* vector) const {
    const ParameterNode* node = leaf(name, {ValueKind::Float, ValueKind::Float2, ValueKind::Float3, ValueKind::Float4});
    if (node == nullptr || vector == nullptr) return D3DERR_INVALIDCALL;
    // Zeroed first so a shorter vector reads back with 0 in the missing components.
    float components[4] = {0, 0, 0, 0};
    read(*node, 0, components, 4 * vectorSize(node->type.kind));
    *vector = D3DXVECTOR4(components[0], components[1], components[2], components[3]);
    return D3D_OK;
}

HRESULT ParameterValues::setMatrix(const char* name, const D3DXMATRIX* matrix) {
    const ParameterNode* node = leaf(name, {ValueKind::Float4x4, ValueKind::Float3x3});
    if (node == nullptr || matrix == nullptr) return D3DERR_INVALIDCALL;
    if (node->type.kind == ValueKind::Float4x4) {
        write(*node, 0, matrix->m, 64);
    } else {
        // A float3x3 is stored as three rows of three floats, 12 bytes apart; each row takes the
        // first three entries of that D3DXMATRIX row, dropping the fourth column and row.
        for (int row = 0; row < 3; ++row) write(*node, 12 * row, matrix->m[row], 12);
    }
    return D3D_OK;
}

HRESULT ParameterValues::getMatrix(const char* name, D3DXMATRIX* matrix) const {
    const ParameterNode* node = leaf(name, {ValueKind::Float4x4, ValueKind::Float3x3});
    if (node == nullptr || matrix == nullptr) return D3DERR_INVALIDCALL;
    if (node->type.kind == ValueKind::Float4x4) {
        read(*node, 0, matrix->m, 64);
    } else {
        *matrix = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        for (int row = 0; row < 3; ++row) read(*node, 12 * row, matrix->m[row], 12);
    }
    return D3D_OK;
}

HRESULT ParameterValues::setTexture(const char* name, IDirect3DBaseTexture9* texture) {
    const ParameterNode* node = leaf(name, {ValueKind::Texture});
    if (node == nullptr) return D3DERR_INVALIDCALL;
    // For texture nodes the offset indexes textures_, not the byte block.
    IDirect3DBaseTexture9*& slot = textures_[node->offset];
    // AddRef before Release keeps a texture alive when it is set again into the slot that already
    // holds it.
    if (texture != nullptr) texture->AddRef();
    if (slot != nullptr) slot->Release();
    slot = texture;
    return D3D_OK;
}

HRESULT ParameterValues::getTexture(const char* name, IDirect3DBaseTexture9** texture) const {
    const ParameterNode* node = leaf(name, {ValueKind::Texture});
    if (node == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    *texture = textures_[node->offset];
    // The caller receives its own reference and must release it; an empty slot yields null with
    // D3D_OK.
    if (*texture != nullptr) (*texture)->AddRef();
    return D3D_OK;
}

}  // namespace d3dx
