/*
 * Keeps one compiled effect per requested file name in a single process-wide cache. On a miss,
 * getEffect compiles from the file's bytes into a new or existing entry. reloadAll recompiles each
 * entry from the shader source folder. cleanup, run by the destructor, releases every effect but
 * keeps the entries, so later requests recompile into them.
 */
#include "gfx/effecthandler.h"

#include "core/logger.h"
#include "demo/resourcehandler.h"


namespace orvel {

namespace {

EffectHandler* theEffectHandler = nullptr;

const char* const shaderSourceFolder = "../../orvel/shader/";

// The compiler's messages up to their first NUL, whether or not the buffer holds one.
std::string messagesOf(ID3DXBuffer* errors) {
    const std::string bytes(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
    // With no NUL, find returns npos and substr keeps the whole buffer.
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace

EffectHandler* EffectHandler::instance() {
    if (!theEffectHandler) {
        ORVEL_LOG("Creating EffectHandler.");
        theEffectHandler = new EffectHandler();
    }
    return theEffectHandler;
}

void EffectHandler::destroy() {
    ORVEL_LOG("Deleting EffectHandler.");
    delete theEffectHandler;
    theEffectHandler = nullptr;
}

EffectHandler::~EffectHandler() {
    cleanup();
}

void EffectHandler::cleanup() {
    ORVEL_LOG("Cleaning up effects. %d effects was allocated.", effectCount);
    for (EffectEntry& entry : entries) {
        if (entry.effect) {
            entry.effect->Release();
            entry.effect = nullptr;
        }
    }
    effectCount = 0;
}

EffectEntry* EffectHandler::find(const std::string& name) {
    for (EffectEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

ID3DXEffect* EffectHandler::getEffect(FileName file) {
    const std::string name = file.toString();
    EffectEntry* found = find(name);
    if (!found || !found->effect) {
        // An entry whose compile failed keeps a null effect, so the next request comes here again
        // and retries into that same entry.
        effectCount++;
        IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
        unsigned char* data = file.getData();
        const UINT size = file.getSize();
        EffectEntry nEntry{name, nullptr};
// The flags are given as NULL, that is 0.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion-null"
        SAFE_DX_CALL(D3DXCreateEffect( device, data, size, NULL, NULL, NULL, NULL, &nEntry.effect, NULL ));
#pragma GCC diagnostic pop
        if (!found) {
            entries.push_back(nEntry);
        } else {
            found->effect = nEntry.effect;
        }
        ORVEL_LOG("Effect %s created.", name.c_str());
    }
    // The entry is looked up again instead of using found. push_back may have moved the entries,
    // and found is null for a new name.
    return find(name)->effect;
}

void EffectHandler::reloadAll() {
    IDirect3DDevice9* device = ResourceHandler::instance()->getDevice();
    for (EffectEntry& entry : entries) {
        // The last character of the cached name is dropped: a name abcd reads from
        // ../../orvel/shader/abc.
        const std::string source = shaderSourceFolder + entry.name.substr(0, entry.name.size() - 1);
        ORVEL_LOG("Reloading shader %s from %s.", entry.name.c_str(), source.c_str());
        ID3DXEffect* effect = nullptr;
        ID3DXBuffer* errors = nullptr;
        D3DXCreateEffectFromFileA(device, source.c_str(), NULL, NULL, D3DXSHADER_NO_PRESHADER, NULL, &effect, &errors);
        // On failure the entry keeps its previous effect, so a source that does not compile leaves
        // the last working effect in use.
        if (effect) {
            // Shaders made before the reload hold the old effect until they are done with it.
            if (entry.effect) entry.effect->Release();
            entry.effect = effect;
        } else if (errors) {
            ORVEL_LOG("Fukkit, failed: %s", messagesOf(errors).c_str());
        } else {
            ORVEL_LOG("Fukkit, failed!: NULL :D: :DD d %s", source.c_str());
        }
        if (errors) errors->Release();
    }
}

}  // namespace orvel
