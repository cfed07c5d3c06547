/*
 * Supplies one shared ID3DXEffect object whose overridden calls all fail with D3DERR_INVALIDCALL
 * or return a null handle, and which keeps no state. missingEffect returns the address of a
 * function-local static, so every caller gets the same object, built on the first call.
 */
#include "gfx/tshader_missingeffect.h"

namespace orvel {

namespace {

class MissingEffect final : public ID3DXEffect {
public:
    // The object is static and must never be freed, so reference counting does nothing and the
    // count never appears to reach zero.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // Output pointers are never written here, so a caller must check the HRESULT before reading
    // one.
    HRESULT GetDevice(IDirect3DDevice9**) override { return D3DERR_INVALIDCALL; }

    HRESULT SetTechnique(D3DXHANDLE) override { return D3DERR_INVALIDCALL; }
    // A null handle tells the caller that no technique is current.
    D3DXHANDLE GetCurrentTechnique() override { return nullptr; }
    // The pass count is left unwritten, so a loop over passes must test this result before using
    // it.
    HRESULT Begin(UINT*, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT BeginPass(UINT) override { return D3DERR_INVALIDCALL; }
    HRESULT CommitChanges() override { return D3DERR_INVALIDCALL; }
    HRESULT EndPass() override { return D3DERR_INVALIDCALL; }
    HRESULT End() override { return D3DERR_INVALIDCALL; }

    HRESULT SetValue(D3DXHANDLE, LPCVOID, UINT) override { return D3DERR_INVALIDCALL; }
    HRESULT SetBool(D3DXHANDLE, BOOL) override { return D3DERR_INVALIDCALL; }
    HRESULT GetBool(D3DXHANDLE, BOOL*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetInt(D3DXHANDLE, INT) override { return D3DERR_INVALIDCALL; }
    HRESULT GetInt(D3DXHANDLE, INT*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetFloat(D3DXHANDLE, FLOAT) override { return D3DERR_INVALIDCALL; }
    HRESULT GetFloat(D3DXHANDLE, FLOAT*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetFloatArray(D3DXHANDLE, const FLOAT*, UINT) override { return D3DERR_INVALIDCALL; }
    HRESULT GetFloatArray(D3DXHANDLE, FLOAT*, UINT) override { return D3DERR_INVALIDCALL; }
    HRESULT SetVector(D3DXHANDLE, const D3DXVECTOR4*) override { return D3DERR_INVALIDCALL; }
    HRESULT GetVector(D3DXHANDLE, D3DXVECTOR4*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetMatrix(D3DXHANDLE, const D3DXMATRIX*) override { return D3DERR_INVALIDCALL; }
    HRESULT GetMatrix(D3DXHANDLE, D3DXMATRIX*) override { return D3DERR_INVALIDCALL; }
    HRESULT SetTexture(D3DXHANDLE, IDirect3DBaseTexture9*) override { return D3DERR_INVALIDCALL; }
    HRESULT GetTexture(D3DXHANDLE, IDirect3DBaseTexture9**) override { return D3DERR_INVALIDCALL; }
};

}  // namespace

ID3DXEffect* missingEffect() {
    // Built once on the first call and kept until the program exits; callers must not delete or
    // Release it away.
    static MissingEffect effect;
    return &effect;
}

}  // namespace orvel
