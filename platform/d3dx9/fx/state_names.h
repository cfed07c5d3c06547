// Names of the states a pass or a texture parameter may assign, and of their values.
// Names are case-insensitive; every value may also be written as its number (decimal or 0x
// hexadecimal), which must be one of the state's values.
#pragma once

#include "effect_model.h"

#include <string>
#include <vector>

namespace fx {

// A value as written: words, numbers and '|' (ColorWriteEnable = Red | Green).
using ValueWords = std::vector<std::string>;

// Pass states: ZEnable, ZWriteEnable, ZFunc, CullMode, AlphaBlendEnable, SrcBlend, DestBlend,
// BlendOp, AlphaTestEnable, AlphaFunc, AlphaRef, ColorWriteEnable. False for an unknown name.
bool findRenderState(const std::string& name, D3DRENDERSTATETYPE* state);
// False when the words are no value of that state.
bool parseRenderStateValue(D3DRENDERSTATETYPE state, const ValueWords& words, DWORD* value);

// Sampler states of a texture parameter: AddressU, AddressV, MinFilter, MagFilter, MipFilter.
// Null for an unknown name.
DWORD* findSamplerState(const std::string& name, SamplerSettings* settings);
bool parseSamplerStateValue(const std::string& name, const ValueWords& words, DWORD* value);
// The states of a derived texture, whose values are names: Source, Reduce. Null for others.
std::string* findDerivedState(const std::string& name, DerivedTexture* derived);

}  // namespace fx
