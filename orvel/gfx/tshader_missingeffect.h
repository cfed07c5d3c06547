// The effect a shader uses when its file did not compile.
#pragma once

#include <d3dx9.h>

namespace orvel {

// One shared object that answers every call with D3DERR_INVALIDCALL and changes nothing.
ID3DXEffect* missingEffect();

}  // namespace orvel
