// D3DXCreateEffect and D3DXCreateEffectFromFileA/W: source text or the compiled form.
#include <services/call_text.h>
#include "../file_access.h"
#include "../fx/effect_compiler.h"
#include "d3dx_buffer.h"
#include "effect.h"

#include <layer/report.h>

#include <new>

namespace {

// Name of effect text that comes from memory, in messages.
const char* const kMemoryName = "memory";

// Effect::create needs the device's GL context current and takes over the programs compileEffect
// produces, so the context is made current before compiling; on failure the effect output stays
// null as the caller cleared it.
HRESULT compile(IDirect3DDevice9* device, const std::string& bytes, const std::string& name, LPD3DXEFFECT* effect,
                LPD3DXBUFFER* errors) {
    d3d9gl::makeCurrent(device);
    fx::CompiledEffect compiled;
    std::string errorText;
    if (!fx::compileEffect(bytes, name, &compiled, &errorText)) {
        // Also reported, as a debug runtime shows them, for callers without a buffer.
        const size_t shown = errorText.size() - (!errorText.empty() && errorText.back() == '\n' ? 1 : 0);
        if (shown > 0) layer::report("%.*s", int(shown), errorText.data());
        // The caller's buffer gets the full text, newline included.
        if (errors != nullptr) *errors = d3dx::Buffer::fromText(errorText);
        return E_FAIL;
    }
    *effect = d3dx::Effect::create(device, std::move(compiled));
    return D3D_OK;
}

// Every entry point empties its outputs first, whatever the call's outcome.
void clearOutputs(LPD3DXEFFECT* effect, LPD3DXBUFFER* errors) {
    if (errors != nullptr) *errors = nullptr;
    if (effect != nullptr) *effect = nullptr;
}

HRESULT fromFile(const char* method, const std::string& path, IDirect3DDevice9* device, LPD3DXEFFECT* effect,
                 LPD3DXBUFFER* errors) try {
    // Cleared before logging and reading so that an exception from either still leaves null
    // outputs.
    clearOutputs(effect, errors);
    LAYER_ENTRY(method, "%s", layer::quoted(path.c_str()).c_str());
    // The errors buffer may be null; device and effect may not.
    if (device == nullptr || effect == nullptr) return D3DERR_INVALIDCALL;
    std::string bytes;
    // An empty path is reported as not found without a read attempt, and a failed read gives the
    // same code.
    if (path.empty() || !d3dx::readFile(path, d3dx::kEffectFile, &bytes)) return D3DERR_NOTFOUND;
    return compile(device, bytes, path, effect, errors);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

}  // namespace

HRESULT WINAPI D3DXCreateEffect(IDirect3DDevice9* device, LPCVOID srcData, UINT srcDataLen,
                                const D3DXMACRO* /*defines*/, LPD3DXINCLUDE /*include*/, DWORD /*flags*/,
                                LPD3DXEFFECTPOOL /*pool*/, LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors) try {
    clearOutputs(effect, compilationErrors);
    LAYER_ENTRY("D3DXCreateEffect", "%s, %u", layer::pointerText(srcData), srcDataLen);
    // A zero length is rejected, so an empty source never reaches the compiler.
    if (device == nullptr || effect == nullptr || srcData == nullptr || srcDataLen == 0) return D3DERR_INVALIDCALL;
    // The source is copied, bounded by the length rather than a terminator, so embedded NULs are
    // kept and the caller's buffer need not outlive the call.
    const std::string bytes(static_cast<const char*>(srcData), srcDataLen);
    // Text from memory has no path, so messages name it by kMemoryName.
    return compile(device, bytes, kMemoryName, effect, compilationErrors);
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

HRESULT WINAPI D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR srcFile, const D3DXMACRO* /*defines*/,
                                         LPD3DXINCLUDE /*include*/, DWORD /*flags*/, LPD3DXEFFECTPOOL /*pool*/,
                                         LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors) {
    // Narrow and wide names both become one std::string path through localPath; the method name
    // passed differs only for the log entry.
    return fromFile("D3DXCreateEffectFromFileA", d3dx::localPath(srcFile), device, effect, compilationErrors);
}

HRESULT WINAPI D3DXCreateEffectFromFileW(IDirect3DDevice9* device, LPCWSTR srcFile, const D3DXMACRO* /*defines*/,
                                         LPD3DXINCLUDE /*include*/, DWORD /*flags*/, LPD3DXEFFECTPOOL /*pool*/,
                                         LPD3DXEFFECT* effect, LPD3DXBUFFER* compilationErrors) {
    return fromFile("D3DXCreateEffectFromFileW", d3dx::localPath(srcFile), device, effect, compilationErrors);
}
