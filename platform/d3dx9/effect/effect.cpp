/*
 * Implements an ID3DXEffect over compiled GL programs. Construction builds the parameter layout
 * and value store from the parsed model, one uniform reader per program, and the binding that
 * carries values and derived textures to GL. Begin can record the render states the technique's
 * passes set, together with the device's current shader binding. BeginPass applies one pass's
 * states, commits values and installs the binding; CommitChanges recommits inside a pass, and End
 * restores what Begin saved. The Set and Get calls trace and forward to the value store, so new
 * values reach GL only at the next commit.
 */
#include "effect.h"

#include "../fx/glsl_source.h"

#include <d3d9/gl_bindings.h>
#include <services/call_text.h>

#include <algorithm>
#include <cstring>

namespace d3dx {

namespace {

// Checked at compile time: each vertex input the effect language names must use the GL location
// the device gives that usage, or effect shaders would read the wrong attributes.
static_assert([] {
    for (const fx::VertexInput& input : fx::kVertexInputs)
        if (d3d9gl::attributeLocation(input.usage, input.usageIndex) != input.location) return false;
    return true;
}(), "effect inputs must use the device's attribute locations");

// Sampler settings of the texture parameters in declaration order, which is the order of the
// texture slots.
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

// layout_ is built from model_, values_ from layout_ and binding_ from model_. Members initialise
// in declaration order, so these must be declared in this order.
Effect::Effect(IDirect3DDevice9* device, fx::CompiledEffect&& compiled)
    : device_(device),
      model_(std::move(compiled.model)),
      layout_(model_),
      values_(layout_),
      programs_(std::move(compiled.programs)),
      binding_(device, samplersOf(model_)) {
    // The effect holds a device reference until its destructor releases it.
    device_->AddRef();
    for (unsigned program : programs_.programs)
        uniforms_[program] = std::make_unique<ProgramUniforms>(program, layout_);
    // Called after uniforms_ is filled, since each spec points at a reader in it.
    binding_.setDerived(derivedSpecs());
}

// Texture parameters are numbered in declaration order, as the layout's texture slots.
std::vector<DerivedTextures::Spec> Effect::derivedSpecs() const {
    std::vector<DerivedTextures::Spec> specs;
    std::vector<std::string> slotNames;
    for (const fx::ParameterDecl& parameter : model_.parameters)
        if (parameter.field.type.kind == fx::ValueKind::Texture) slotNames.push_back(parameter.field.name);
    for (size_t index = 0; index < model_.parameters.size(); ++index) {
        const fx::ParameterDecl& parameter = model_.parameters[index];
        if (parameter.derived.source.empty()) continue;
        const auto slotOf = [&](const std::string& name) {
            return size_t(std::find(slotNames.begin(), slotNames.end(), name) - slotNames.begin());
        };
        // Example: with textures a, b and c declared in that order and c derived from a, the spec
        // is slot 2 made from slot 0. The compute program is found by the parameter's own index.
        specs.push_back({slotOf(parameter.field.name), slotOf(parameter.derived.source),
                         uniforms_.at(programs_.reduceProgram[index]).get()});
    }
    return specs;
}

Effect::~Effect() {
    // The context is made current before programs are forgotten and deleted.
    d3d9gl::makeCurrent(device_);
    // If this effect's binding is still installed, the binding saved by Begin goes back (null when
    // none is held), so the device keeps no pointer to the destroyed binding.
    if (d3d9gl::currentShaderBinding(device_) == &binding_) d3d9gl::setShaderBinding(device_, savedBinding_.get());
    for (unsigned program : programs_.programs) d3d9gl::glBindings(device_).forgetProgram(program);
    fx::deleteEffectPrograms(&programs_);
    device_->Release();
}

HRESULT Effect::GetDevice(IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    // The returned device carries a new reference for the caller.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Effect::SetTechnique(D3DXHANDLE name) {
    LAYER_ENTRY("SetTechnique", "%s", layer::quoted(name).c_str());
    // Handles are compared as technique names. An unknown name leaves the current technique
    // unchanged.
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
    LAYER_TRACE("GetCurrentTechnique", "%s", "");
    return technique(currentTechnique_).name.c_str();
}

HRESULT Effect::Begin(UINT* passes, DWORD flags) {
    LAYER_ENTRY("Begin", "%s, %u", layer::pointerText(passes), flags);
    // Begin cannot nest: a second Begin before End fails.
    if (begunTechnique_ >= 0) return D3DERR_INVALIDCALL;
    begunTechnique_ = currentTechnique_;
    const fx::TechniqueDecl& begun = technique(begunTechnique_);
    if (passes != nullptr) *passes = UINT(begun.passes.size());
    restoreAtEnd_ = (flags & D3DXFX_DONOTSAVESTATE) == 0;
    savedStates_.clear();
    if (restoreAtEnd_) {
        for (const fx::PassDecl& pass : begun.passes) {
            for (const fx::StateAssignment& assignment : pass.states) {
                // Each state is saved once, with its value from before any pass sets it, even when
                // several passes assign it.
                const bool saved = std::any_of(savedStates_.begin(), savedStates_.end(),
                                               [&](const auto& s) { return s.first == assignment.state; });
                DWORD value = 0;
                // A state the device cannot report is not saved, and so is not restored.
                if (!saved && SUCCEEDED(device_->GetRenderState(assignment.state, &value)))
                    savedStates_.emplace_back(assignment.state, value);
            }
        }
        // Held until End, or until the destructor puts it back.
        savedBinding_ = d3d9gl::ShaderBindingRef(d3d9gl::currentShaderBinding(device_));
    }
    return D3D_OK;
}

HRESULT Effect::BeginPass(UINT pass) {
    LAYER_ENTRY("BeginPass", "%u", pass);
    // Fails outside Begin and End, while another pass is open, or for a pass number past the
    // technique's passes.
    if (begunTechnique_ < 0 || openPass_ >= 0 || pass >= technique(begunTechnique_).passes.size())
        return D3DERR_INVALIDCALL;
    // States first, then values, then the binding, so the draw that follows sees all three.
    for (const fx::StateAssignment& assignment : technique(begunTechnique_).passes[pass].states)
        device_->SetRenderState(assignment.state, assignment.value);
    openPass_ = int(pass);
    // openPass_ must be set first, because commit picks the program from the begun technique and
    // the open pass.
    commit();
    d3d9gl::setShaderBinding(device_, &binding_);
    return D3D_OK;
}

void Effect::commit() {
    d3d9gl::makeCurrent(device_);
    // Example: technique 0, pass 1 uses passProgram[0][1].
    const unsigned program = programs_.passProgram[size_t(begunTechnique_)][size_t(openPass_)];
    binding_.commit(*uniforms_.at(program), values_);
}

HRESULT Effect::CommitChanges() {
    LAYER_ENTRY("CommitChanges", "%s", "");
    // Outside a pass this does nothing and still succeeds; values wait for the next BeginPass.
    if (openPass_ >= 0) commit();
    return D3D_OK;
}

HRESULT Effect::EndPass() {
    LAYER_ENTRY("EndPass", "%s", "");
    if (openPass_ < 0) return D3DERR_INVALIDCALL;
    // The binding stays installed after EndPass; only End restores the saved one.
    openPass_ = -1;
    return D3D_OK;
}

HRESULT Effect::End() {
    LAYER_ENTRY("End", "%s", "");
    if (begunTechnique_ < 0) return D3DERR_INVALIDCALL;
    // End also closes a pass left open.
    openPass_ = -1;
    begunTechnique_ = -1;
    // With D3DXFX_DONOTSAVESTATE, the pass's states and the effect's binding stay in place.
    if (restoreAtEnd_) {
        for (const auto& [state, value] : savedStates_) device_->SetRenderState(state, value);
        d3d9gl::setShaderBinding(device_, savedBinding_.get());
    }
    savedStates_.clear();
    // Dropped in both cases, so no binding is held past End.
    savedBinding_ = d3d9gl::ShaderBindingRef();
    return D3D_OK;
}

HRESULT Effect::SetValue(D3DXHANDLE name, LPCVOID data, UINT bytes) {
    LAYER_ENTRY("SetValue", "%s, %s, %u", layer::quoted(name).c_str(), layer::pointerText(data), bytes);
    // Like every Set call, this only updates the value store; GL receives the value at the next
    // commit.
    return values_.setValue(name, data, bytes);
}

HRESULT Effect::SetBool(D3DXHANDLE name, BOOL value) {
    LAYER_ENTRY("SetBool", "%s, %d", layer::quoted(name).c_str(), value);
    return values_.setBool(name, value);
}

HRESULT Effect::GetBool(D3DXHANDLE name, BOOL* value) {
    LAYER_ENTRY("GetBool", "%s", layer::quoted(name).c_str());
    return values_.getBool(name, value);
}

HRESULT Effect::SetInt(D3DXHANDLE name, INT value) {
    LAYER_ENTRY("SetInt", "%s, %d", layer::quoted(name).c_str(), value);
    return values_.setInt(name, value);
}

HRESULT Effect::GetInt(D3DXHANDLE name, INT* value) {
    LAYER_ENTRY("GetInt", "%s", layer::quoted(name).c_str());
    return values_.getInt(name, value);
}

HRESULT Effect::SetFloat(D3DXHANDLE name, FLOAT value) {
    LAYER_ENTRY("SetFloat", "%s, %g", layer::quoted(name).c_str(), value);
    return values_.setFloat(name, value);
}

HRESULT Effect::GetFloat(D3DXHANDLE name, FLOAT* value) {
    LAYER_ENTRY("GetFloat", "%s", layer::quoted(name).c_str());
    return values_.getFloat(name, value);
}

HRESULT Effect::SetFloatArray(D3DXHANDLE name, const FLOAT* values, UINT count) {
    LAYER_ENTRY("SetFloatArray", "%s, %s, %u", layer::quoted(name).c_str(), layer::floats(values, count).c_str(),
                count);
    return values_.setFloatArray(name, values, count);
}

HRESULT Effect::GetFloatArray(D3DXHANDLE name, FLOAT* values, UINT count) {
    LAYER_ENTRY("GetFloatArray", "%s, %u", layer::quoted(name).c_str(), count);
    return values_.getFloatArray(name, values, count);
}

HRESULT Effect::SetVector(D3DXHANDLE name, const D3DXVECTOR4* vector) {
    LAYER_ENTRY("SetVector", "%s, %s", layer::quoted(name).c_str(),
                layer::floats(vector ? &vector->x : nullptr, 4).c_str());
    return values_.setVector(name, vector);
}

HRESULT Effect::GetVector(D3DXHANDLE name, D3DXVECTOR4* vector) {
    LAYER_ENTRY("GetVector", "%s", layer::quoted(name).c_str());
    return values_.getVector(name, vector);
}

HRESULT Effect::SetMatrix(D3DXHANDLE name, const D3DXMATRIX* matrix) {
    LAYER_ENTRY("SetMatrix", "%s, %s", layer::quoted(name).c_str(),
                layer::floats(matrix ? &matrix->_11 : nullptr, 16).c_str());
    return values_.setMatrix(name, matrix);
}

HRESULT Effect::GetMatrix(D3DXHANDLE name, D3DXMATRIX* matrix) {
    LAYER_ENTRY("GetMatrix", "%s", layer::quoted(name).c_str());
    return values_.getMatrix(name, matrix);
}

HRESULT Effect::SetTexture(D3DXHANDLE name, IDirect3DBaseTexture9* texture) {
    LAYER_ENTRY("SetTexture", "%s, %s", layer::quoted(name).c_str(), layer::pointerText(texture));
    return values_.setTexture(name, texture);
}

HRESULT Effect::GetTexture(D3DXHANDLE name, IDirect3DBaseTexture9** texture) {
    LAYER_ENTRY("GetTexture", "%s", layer::quoted(name).c_str());
    return values_.getTexture(name, texture);
}

}  // namespace d3dx
