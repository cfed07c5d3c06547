/*
 * Maps render and sampler state names, and their value words, to Direct3D 9 numbers, with names
 * compared regardless of case. Each render state carries a ValueSet: a table of names, a table of
 * flags that may be joined with '|', or a bare numeric range. parseValue reads a state's words
 * against its set; each word is a name or a whole number, which parseNumber checks against the
 * set. Sampler states resolve to a SamplerSettings field chosen by name, and derived-texture
 * states to a DerivedTexture string.
 */
#include "state_names.h"

#include "numbers.h"

#include <strings.h>

namespace fx {

namespace {

struct Named {
    const char* name;
    DWORD value;
};

const Named kBooleans[] = {{"false", 0}, {"true", 1}};
const Named kCompare[] = {{"Never", D3DCMP_NEVER},     {"Less", D3DCMP_LESS},
                          {"Equal", D3DCMP_EQUAL},     {"LessEqual", D3DCMP_LESSEQUAL},
                          {"Greater", D3DCMP_GREATER}, {"NotEqual", D3DCMP_NOTEQUAL},
                          {"GreaterEqual", D3DCMP_GREATEREQUAL}, {"Always", D3DCMP_ALWAYS}};
const Named kCull[] = {{"None", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
const Named kBlend[] = {{"Zero", D3DBLEND_ZERO},
                        {"One", D3DBLEND_ONE},
                        {"SrcColor", D3DBLEND_SRCCOLOR},
                        {"InvSrcColor", D3DBLEND_INVSRCCOLOR},
                        {"SrcAlpha", D3DBLEND_SRCALPHA},
                        {"InvSrcAlpha", D3DBLEND_INVSRCALPHA},
                        {"DestAlpha", D3DBLEND_DESTALPHA},
                        {"InvDestAlpha", D3DBLEND_INVDESTALPHA},
                        {"DestColor", D3DBLEND_DESTCOLOR},
                        {"InvDestColor", D3DBLEND_INVDESTCOLOR},
                        {"SrcAlphaSat", D3DBLEND_SRCALPHASAT}};
const Named kBlendOp[] = {{"Add", D3DBLENDOP_ADD},
                          {"Subtract", D3DBLENDOP_SUBTRACT},
                          {"RevSubtract", D3DBLENDOP_REVSUBTRACT},
                          {"Min", D3DBLENDOP_MIN},
                          {"Max", D3DBLENDOP_MAX}};
// flags() ORs these bits into 15, the largest number ColorWriteEnable takes. So "Red | Blue" gives
// 5, and "12" is also accepted.
const Named kColorChannels[] = {{"Red", 1}, {"Green", 2}, {"Blue", 4}, {"Alpha", 8}};
const Named kAddress[] = {{"Wrap", D3DTADDRESS_WRAP},
                          {"Mirror", D3DTADDRESS_MIRROR},
                          {"Clamp", D3DTADDRESS_CLAMP},
                          {"Border", D3DTADDRESS_BORDER}};
const Named kFilter[] = {{"None", D3DTEXF_NONE},
                         {"Point", D3DTEXF_POINT},
                         {"Linear", D3DTEXF_LINEAR},
                         {"Anisotropic", D3DTEXF_ANISOTROPIC}};
const Named kMipFilter[] = {{"None", D3DTEXF_NONE}, {"Point", D3DTEXF_POINT}, {"Linear", D3DTEXF_LINEAR}};

// The values of a state. A number stands for a named value; where the names are flags joined
// with '|', or there are no names, for any number up to maxNumber.
struct ValueSet {
    const Named* entries;
    size_t count;
    bool combinable;  // values may be joined with '|'
    DWORD maxNumber;
};

// A plain table: a number is accepted only if it equals one of its values, since combinable is
// false and entries is not null.
template <size_t N>
constexpr ValueSet set(const Named (&entries)[N]) {
    return {entries, N, false, 0};
}

// maxNumber is the OR of every flag value, computed at compile time.
template <size_t N>
constexpr ValueSet flags(const Named (&entries)[N]) {
    DWORD all = 0;
    for (const Named& entry : entries) all |= entry.value;
    return {entries, N, true, all};
}

struct RenderStateName {
    const char* name;
    D3DRENDERSTATETYPE state;
    ValueSet values;
};

const RenderStateName kRenderStates[] = {
    {"ZEnable", D3DRS_ZENABLE, set(kBooleans)},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE, set(kBooleans)},
    {"ZFunc", D3DRS_ZFUNC, set(kCompare)},
    {"CullMode", D3DRS_CULLMODE, set(kCull)},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, set(kBooleans)},
    {"SrcBlend", D3DRS_SRCBLEND, set(kBlend)},
    {"DestBlend", D3DRS_DESTBLEND, set(kBlend)},
    {"BlendOp", D3DRS_BLENDOP, set(kBlendOp)},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, set(kBooleans)},
    {"AlphaFunc", D3DRS_ALPHAFUNC, set(kCompare)},
    {"AlphaRef", D3DRS_ALPHAREF, {nullptr, 0, false, 255}},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, flags(kColorChannels)},
};

bool parseNumber(const ValueSet& values, const std::string& word, DWORD* value) {
    uint64_t number = 0;
    if (!parseWholeNumber(word, &number)) return false;
    // Example: for kBooleans, "1" is accepted and "2" is not; for AlphaRef, "200" is accepted and
    // "300" is not. *value is written only on success.
    const bool anyUpToMax = values.combinable || values.entries == nullptr;
    bool valid = anyUpToMax && number <= values.maxNumber;
    for (size_t i = 0; i < values.count; ++i) valid = valid || values.entries[i].value == number;
    if (valid) *value = static_cast<DWORD>(number);
    return valid;
}

bool parseWord(const ValueSet& values, const std::string& word, DWORD* value) {
    for (size_t i = 0; i < values.count; ++i) {
        // Names are tried before numbers, and "TRUE" matches "true".
        if (strcasecmp(values.entries[i].name, word.c_str()) == 0) {
            *value = values.entries[i].value;
            return true;
        }
    }
    return parseNumber(values, word, value);
}

bool parseValue(const ValueSet& values, const ValueWords& words, DWORD* value) {
    if (words.empty()) return false;
    // A state that does not combine takes exactly one word.
    if (!values.combinable) return words.size() == 1 && parseWord(values, words[0], value);
    // word ('|' word)*
    DWORD combined = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        DWORD part = 0;
        // Even positions hold values and odd positions must be "|"; the parts are ORed together,
        // so "Red | Alpha" gives 1|8 = 9. Each number word is checked against maxNumber on its
        // own.
        if (i % 2 == 1) {
            if (words[i] != "|") return false;
            continue;
        }
        if (!parseWord(values, words[i], &part)) return false;
        combined |= part;
    }
    // An even count means the words end in '|', as in "Red |", and is refused.
    if (words.size() % 2 == 0) return false;
    *value = combined;
    return true;
}

const RenderStateName* renderStateByType(D3DRENDERSTATETYPE state) {
    for (const RenderStateName& entry : kRenderStates)
        if (entry.state == state) return &entry;
    // A state missing from the table yields null, and parseRenderStateValue then fails.
    return nullptr;
}

}  // namespace

bool findRenderState(const std::string& name, D3DRENDERSTATETYPE* state) {
    for (const RenderStateName& entry : kRenderStates) {
        if (strcasecmp(entry.name, name.c_str()) == 0) {
            *state = entry.state;
            return true;
        }
    }
    return false;
}

bool parseRenderStateValue(D3DRENDERSTATETYPE state, const ValueWords& words, DWORD* value) {
    const RenderStateName* entry = renderStateByType(state);
    return entry != nullptr && parseValue(entry->values, words, value);
}

// The returned pointer is where the caller stores the parsed value; it is null for any other name.
DWORD* findSamplerState(const std::string& name, SamplerSettings* settings) {
    const char* const n = name.c_str();
    if (strcasecmp(n, "AddressU") == 0) return &settings->addressU;
    if (strcasecmp(n, "AddressV") == 0) return &settings->addressV;
    if (strcasecmp(n, "MinFilter") == 0) return &settings->minFilter;
    if (strcasecmp(n, "MagFilter") == 0) return &settings->magFilter;
    if (strcasecmp(n, "MipFilter") == 0) return &settings->mipFilter;
    return nullptr;
}

std::string* findDerivedState(const std::string& name, DerivedTexture* derived) {
    if (strcasecmp(name.c_str(), "Source") == 0) return &derived->source;
    if (strcasecmp(name.c_str(), "Reduce") == 0) return &derived->reduce;
    return nullptr;
}

bool parseSamplerStateValue(const std::string& name, const ValueWords& words, DWORD* value) {
    const char* const n = name.c_str();
    // Any name starting with "Address", in any case, uses the address table, and "MipFilter" uses
    // kMipFilter, which has no Anisotropic. Every other name falls back to kFilter.
    const ValueSet values = strncasecmp(n, "Address", 7) == 0 ? set(kAddress)
                            : strcasecmp(n, "MipFilter") == 0  ? set(kMipFilter)
                                                               : set(kFilter);
    return parseValue(values, words, value);
}

}  // namespace fx
