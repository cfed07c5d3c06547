// The current values of an effect's parameters and the rules for setting and reading them.
//
// Every call names a parameter as ParameterLayout does. An undeclared name, an index out of
// range or a value of the wrong kind gives D3DERR_INVALIDCALL and changes nothing. Accepted:
//   Bool/Int/Float   exactly a bool, int or float parameter
//   FloatArray       any all-float parameter (also arrays and structs of floats), count ≤ its floats;
//                    the first `count` floats are written or read
//   Vector           float, float2, float3, float4: the first 1..4 components (Get fills the rest with 0)
//   Matrix           float4x4; float3x3 takes the upper-left 3 × 3 (Get fills the rest from the identity)
//   Value            any non-texture parameter, bytes = its size in the value block (or D3DX_DEFAULT)
//   Texture          a texture parameter; the effect holds a reference, null unbinds
#pragma once

#include "../fx/parameter_layout.h"

#include <d3dx9.h>

#include <vector>

namespace d3dx {

class ParameterValues {
public:
    explicit ParameterValues(const fx::ParameterLayout& layout);
    ~ParameterValues();
    ParameterValues(const ParameterValues&) = delete;
    ParameterValues& operator=(const ParameterValues&) = delete;

    HRESULT setValue(const char* name, const void* data, UINT bytes);
    HRESULT setBool(const char* name, BOOL value);
    HRESULT getBool(const char* name, BOOL* value) const;
    HRESULT setInt(const char* name, INT value);
    HRESULT getInt(const char* name, INT* value) const;
    HRESULT setFloat(const char* name, FLOAT value);
    HRESULT getFloat(const char* name, FLOAT* value) const;
    HRESULT setFloatArray(const char* name, const FLOAT* values, UINT count);
    HRESULT getFloatArray(const char* name, FLOAT* values, UINT count) const;
    HRESULT setVector(const char* name, const D3DXVECTOR4* vector);
    HRESULT getVector(const char* name, D3DXVECTOR4* vector) const;
    HRESULT setMatrix(const char* name, const D3DXMATRIX* matrix);
    HRESULT getMatrix(const char* name, D3DXMATRIX* matrix) const;
    HRESULT setTexture(const char* name, IDirect3DBaseTexture9* texture);
    HRESULT getTexture(const char* name, IDirect3DBaseTexture9** texture) const;

    const uint8_t* block() const { return block_.data(); }
    IDirect3DBaseTexture9* texture(size_t slot) const { return textures_[slot]; }

private:
    // The node for a leaf of one of the kinds, or null.
    const fx::ParameterNode* leaf(const char* name, std::initializer_list<fx::ValueKind> kinds) const;
    void write(const fx::ParameterNode& node, size_t byteOffset, const void* data, size_t bytes);
    void read(const fx::ParameterNode& node, size_t byteOffset, void* data, size_t bytes) const;

    const fx::ParameterLayout& layout_;
    std::vector<uint8_t> block_;
    std::vector<IDirect3DBaseTexture9*> textures_;
};

}  // namespace d3dx
