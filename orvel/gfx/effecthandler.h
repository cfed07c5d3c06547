// The cache of compiled effects, by file name: compiled on first request, recompiled from the
// shader sources on request, released at shutdown.
#pragma once

#include "core/filehandler.h"

#include <d3dx9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvel {

struct EffectEntry {
    // The file name as requested; the cache is searched by it.
    std::string name;
    // Null until a compile succeeds. Owned by the cache, released by its clean-up or when a
    // reload replaces it.
    ID3DXEffect* effect;
};

class EffectHandler {
public:
    // The cache, created on the first call.
    static EffectHandler* instance();
    // Deletes the cache (releasing its effects); a later instance() makes a new, empty one.
    static void destroy();

    // The cached effect of the file, compiled from the file's bytes when there is none yet;
    // null when the compile fails (the next request tries again).
    ID3DXEffect* getEffect(FileName file);
    // The first entry of exactly that name, or null.
    EffectEntry* find(const std::string& name);
    // Recompiles every cached effect from "../../orvel/shader/" + its name less the last
    // character. The cache releases an effect it replaces; shaders that still use it hold it.
    void reloadAll();

private:
    EffectHandler() = default;
    ~EffectHandler();
    EffectHandler(const EffectHandler&) = delete;
    EffectHandler& operator=(const EffectHandler&) = delete;

    void cleanup();

    // Compile attempts made by getEffect since the last clean-up.
    int32_t effectCount = 0;
    std::vector<EffectEntry> entries;
};

}  // namespace orvel
