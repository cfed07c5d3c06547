// ID3DXEffect: techniques with passes over the device, parameters by name.
//
// Begin(flags 0) saves every render state the technique's passes assign and the device's
// shader binding; End puts them back. BeginPass applies the pass's states, binds its program
// and pushes the parameter values; values set inside an open pass reach the device at
// CommitChanges. SetTechnique inside Begin/End selects the technique of the next Begin.
#pragma once

#include "../fx/effect_compiler.h"
#include "../fx/parameter_layout.h"
#include "effect_binding.h"
#include "parameter_values.h"
#include "program_uniforms.h"

#include <d3dx9.h>
#include <layer/com_object.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace d3dx {

class Effect final : public layer::ComObject<ID3DXEffect> {
public:
    // Takes over the compiled programs; the device's GL context must be current.
    static ID3DXEffect* create(IDirect3DDevice9* device, fx::CompiledEffect&& compiled);

    HRESULT GetDevice(IDirect3DDevice9** device) override;

    HRESULT SetTechnique(D3DXHANDLE technique) override;
    D3DXHANDLE GetCurrentTechnique() override;
    HRESULT Begin(UINT* passes, DWORD flags) override;
    HRESULT BeginPass(UINT pass) override;
    HRESULT CommitChanges() override;
    HRESULT EndPass() override;
    HRESULT End() override;

    HRESULT SetValue(D3DXHANDLE parameter, LPCVOID data, UINT bytes) override;
    HRESULT SetBool(D3DXHANDLE parameter, BOOL value) override;
    HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) override;
    HRESULT SetInt(D3DXHANDLE parameter, INT value) override;
    HRESULT GetInt(D3DXHANDLE parameter, INT* value) override;
    HRESULT SetFloat(D3DXHANDLE parameter, FLOAT value) override;
    HRESULT GetFloat(D3DXHANDLE parameter, FLOAT* value) override;
    HRESULT SetFloatArray(D3DXHANDLE parameter, const FLOAT* values, UINT count) override;
    HRESULT GetFloatArray(D3DXHANDLE parameter, FLOAT* values, UINT count) override;
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override;
    HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) override;
    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override;
    HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) override;
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) override;

private:
    Effect(IDirect3DDevice9* device, fx::CompiledEffect&& compiled);
    ~Effect() override;

    const fx::TechniqueDecl& technique(int index) const { return model_.techniques[size_t(index)]; }
    // Pushes the values to the open pass's program.
    void commit();
    std::vector<DerivedTextures::Spec> derivedSpecs() const;

    IDirect3DDevice9* device_;
    fx::EffectModel model_;
    fx::ParameterLayout layout_;
    ParameterValues values_;
    fx::EffectPrograms programs_;
    std::map<unsigned, std::unique_ptr<ProgramUniforms>> uniforms_;  // by GL program
    EffectBinding binding_;

    int currentTechnique_ = 0;
    int begunTechnique_ = -1;  // between Begin and End
    int openPass_ = -1;        // between BeginPass and EndPass
    bool restoreAtEnd_ = false;
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> savedStates_;
    d3d9gl::ShaderBindingRef savedBinding_;  // reads null once that binding is gone
};

}  // namespace d3dx
