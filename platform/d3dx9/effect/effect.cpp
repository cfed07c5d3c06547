#include "effect.h"

#include "../fx/glsl_source.h"

#include <d3d9/gl_bindings.h>
#include <services/call_text.h>

#include <algorithm>
#include <cstring>

namespace d3dx {

namespace {

static_assert([] {
    for (const fx::VertexInput& input : fx::kVertexInputs)
        if (d3d9gl::attributeLocation(input.usage, input.usageIndex) != input.location) return false;
    return true;
}(), "effect inputs must use the device's attribute locations");

std::vector<fx::SamplerSettings> samplersOf(const fx::EffectModel& model) {
    std::vector<fx::SamplerSettings> samplers;
    for (const fx::ParameterDecl& parameter : model.parameters)
        if (parameter.field.type.kind == fx::ValueKind::Texture) samplers.push_back(parameter.sampler);
    return samplers;
}

}  // namespace

ID3DXEffect* Effect::create(IDirect3DDevice9* device, fx::CompiledEffect&& compiled) {
    return new Effect(device, std::move(compiled));
}

Effect::Effect(IDirect3DDevice9* device, fx::CompiledEffect&& compiled)
    : device_(device),
      model_(std::move(compiled.model)),
      layout_(model_),
      values_(layout_),
      programs_(std::move(compiled.programs)),
      binding_(device, samplersOf(model_)) {
    device_->AddRef();
    for (unsigned program : programs_.programs)
        uniforms_[program] = std::make_unique<ProgramUniforms>(program, layout_);
}

Effect::~Effect() {
    d3d9gl::makeCurrent(device_);
    if (d3d9gl::currentShaderBinding(device_) == &binding_) d3d9gl::setShaderBinding(device_, savedBinding_.get());
    for (unsigned program : programs_.programs) d3d9gl::glBindings(device_).forgetProgram(program);
    fx::deleteEffectPrograms(&programs_);
    device_->Release();
}

HRESULT Effect::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Effect::SetTechnique(D3DXHANDLE name) {
    HRESULT hr;
    if (layer::faulted("SetTechnique", [&] { return layer::quoted(name); }, &hr)) return hr;
    if (name == nullptr) return D3DERR_INVALIDCALL;
    for (size_t i = 0; i < model_.techniques.size(); ++i) {
        if (model_.techniques[i].name == name) {
            currentTechnique_ = int(i);
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

D3DXHANDLE Effect::GetCurrentTechnique() {
    layer::traceCall("GetCurrentTechnique()");
    return technique(currentTechnique_).name.c_str();
}

HRESULT Effect::Begin(UINT* passes, DWORD flags) {
    HRESULT hr;
    if (layer::faulted("Begin", [&] { return layer::pointer(passes) + ", " + std::to_string(flags); }, &hr)) return hr;
    if (begunTechnique_ >= 0) return D3DERR_INVALIDCALL;
    begunTechnique_ = currentTechnique_;
    const fx::TechniqueDecl& begun = technique(begunTechnique_);
    if (passes != nullptr) *passes = UINT(begun.passes.size());
    restoreAtEnd_ = (flags & D3DXFX_DONOTSAVESTATE) == 0;
    savedStates_.clear();
    if (restoreAtEnd_) {
        for (const fx::PassDecl& pass : begun.passes) {
            for (const fx::StateAssignment& assignment : pass.states) {
                const bool saved = std::any_of(savedStates_.begin(), savedStates_.end(),
                                               [&](const auto& s) { return s.first == assignment.state; });
                DWORD value = 0;
                if (!saved && SUCCEEDED(device_->GetRenderState(assignment.state, &value)))
                    savedStates_.emplace_back(assignment.state, value);
            }
        }
        savedBinding_ = d3d9gl::ShaderBindingRef(d3d9gl::currentShaderBinding(device_));
    }
    return D3D_OK;
}

HRESULT Effect::BeginPass(UINT pass) {
    HRESULT hr;
    if (layer::faulted("BeginPass", [&] { return std::to_string(pass); }, &hr)) return hr;
    if (begunTechnique_ < 0 || openPass_ >= 0 || pass >= technique(begunTechnique_).passes.size())
        return D3DERR_INVALIDCALL;
    for (const fx::StateAssignment& assignment : technique(begunTechnique_).passes[pass].states)
        device_->SetRenderState(assignment.state, assignment.value);
    openPass_ = int(pass);
    commit();
    d3d9gl::setShaderBinding(device_, &binding_);
    return D3D_OK;
}

void Effect::commit() {
    d3d9gl::makeCurrent(device_);
    const unsigned program = programs_.passProgram[size_t(begunTechnique_)][size_t(openPass_)];
    binding_.commit(*uniforms_.at(program), values_);
}

HRESULT Effect::CommitChanges() {
    HRESULT hr;
    if (layer::faulted("CommitChanges", [] { return std::string(); }, &hr)) return hr;
    if (openPass_ >= 0) commit();
    return D3D_OK;
}

HRESULT Effect::EndPass() {
    HRESULT hr;
    if (layer::faulted("EndPass", [] { return std::string(); }, &hr)) return hr;
    if (openPass_ < 0) return D3DERR_INVALIDCALL;
    openPass_ = -1;
    return D3D_OK;
}

HRESULT Effect::End() {
    HRESULT hr;
    if (layer::faulted("End", [] { return std::string(); }, &hr)) return hr;
    if (begunTechnique_ < 0) return D3DERR_INVALIDCALL;
    openPass_ = -1;
    begunTechnique_ = -1;
    if (restoreAtEnd_) {
        for (const auto& [state, value] : savedStates_) device_->SetRenderState(state, value);
        d3d9gl::setShaderBinding(device_, savedBinding_.get());
    }
    savedStates_.clear();
    savedBinding_ = d3d9gl::ShaderBindingRef();
    return D3D_OK;
}

HRESULT Effect::SetValue(D3DXHANDLE name, LPCVOID data, UINT bytes) {
    HRESULT hr;
    if (layer::faulted("SetValue", [&] { return layer::quoted(name) + ", " + layer::pointer(data) + ", " + std::to_string(bytes); }, &hr))
        return hr;
    return values_.setValue(name, data, bytes);
}

HRESULT Effect::SetBool(D3DXHANDLE name, BOOL value) {
    HRESULT hr;
    if (layer::faulted("SetBool", [&] { return layer::quoted(name) + ", " + std::to_string(value); }, &hr)) return hr;
    return values_.setBool(name, value);
}

HRESULT Effect::GetBool(D3DXHANDLE name, BOOL* value) {
    HRESULT hr;
    if (layer::faulted("GetBool", [&] { return layer::quoted(name); }, &hr)) return hr;
    return values_.getBool(name, value);
}

HRESULT Effect::SetInt(D3DXHANDLE name, INT value) {
    HRESULT hr;
    if (layer::faulted("SetInt", [&] { return layer::quoted(name) + ", " + std::to_string(value); }, &hr)) return hr;
    return values_.setInt(name, value);
}

HRESULT Effect::GetInt(D3DXHANDLE name, INT* value) {
    HRESULT hr;
    if (layer::faulted("GetInt", [&] { return layer::quoted(name); }, &hr)) return hr;
    return values_.getInt(name, value);
}

HRESULT Effect::SetFloat(D3DXHANDLE name, FLOAT value) {
    HRESULT hr;
    if (layer::faulted("SetFloat", [&] { return layer::quoted(name) + ", " + layer::number(value); }, &hr)) return hr;
    return values_.setFloat(name, value);
}

HRESULT Effect::GetFloat(D3DXHANDLE name, FLOAT* value) {
    HRESULT hr;
    if (layer::faulted("GetFloat", [&] { return layer::quoted(name); }, &hr)) return hr;
    return values_.getFloat(name, value);
}

HRESULT Effect::SetFloatArray(D3DXHANDLE name, const FLOAT* values, UINT count) {
    HRESULT hr;
    if (layer::faulted("SetFloatArray",
                [&] { return layer::quoted(name) + ", " + layer::floats(values, count) + ", " + std::to_string(count); }, &hr))
        return hr;
    return values_.setFloatArray(name, values, count);
}

HRESULT Effect::GetFloatArray(D3DXHANDLE name, FLOAT* values, UINT count) {
    HRESULT hr;
    if (layer::faulted("GetFloatArray", [&] { return layer::quoted(name) + ", " + std::to_string(count); }, &hr)) return hr;
    return values_.getFloatArray(name, values, count);
}

HRESULT Effect::SetVector(D3DXHANDLE name, const D3DXVECTOR4* vector) {
    HRESULT hr;
    if (layer::faulted("SetVector", [&] { return layer::quoted(name) + ", " + (vector ? layer::floats(&vector->x, 4) : "NULL"); }, &hr))
        return hr;
    return values_.setVector(name, vector);
}

HRESULT Effect::GetVector(D3DXHANDLE name, D3DXVECTOR4* vector) {
    HRESULT hr;
    if (layer::faulted("GetVector", [&] { return layer::quoted(name); }, &hr)) return hr;
    return values_.getVector(name, vector);
}

HRESULT Effect::SetMatrix(D3DXHANDLE name, const D3DXMATRIX* matrix) {
    HRESULT hr;
    if (layer::faulted("SetMatrix", [&] { return layer::quoted(name) + ", " + layer::floats(matrix ? &matrix->_11 : nullptr, 16); }, &hr))
        return hr;
    return values_.setMatrix(name, matrix);
}

HRESULT Effect::GetMatrix(D3DXHANDLE name, D3DXMATRIX* matrix) {
    HRESULT hr;
    if (layer::faulted("GetMatrix", [&] { return layer::quoted(name); }, &hr)) return hr;
    return values_.getMatrix(name, matrix);
}

HRESULT Effect::SetTexture(D3DXHANDLE name, IDirect3DBaseTexture9* texture) {
    HRESULT hr;
    if (layer::faulted("SetTexture", [&] { return layer::quoted(name) + ", " + layer::pointer(texture); }, &hr)) return hr;
    return values_.setTexture(name, texture);
}

HRESULT Effect::GetTexture(D3DXHANDLE name, IDirect3DBaseTexture9** texture) {
    HRESULT hr;
    if (layer::faulted("GetTexture", [&] { return layer::quoted(name); }, &hr)) return hr;
    return values_.getTexture(name, texture);
}

}  // namespace d3dx
