/*
 * Builds a FixedFunctionKey from a StateRecord and turns it into a map key and shader source. of()
 * reads stage 0's colour and alpha operations and arguments plus the alpha test, maps each into
 * the key's small ranges, then collapses setups that draw alike. packed() squeezes the key into a
 * 22-bit integer, and defines() writes it as "#define" lines for the fragment shader. Those lines
 * come after the named values the shader compares the fields against.
 */
#include "fixed_function_key.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace d3d9gl {
namespace {

// The values of the key's fields under the names the fragment shader uses for them.
constexpr std::pair<const char*, int> kShaderValues[] = {
    {"OP_UNSUPPORTED", FixedFunctionKey::kUnsupportedOp},
    {"OP_DISABLE", D3DTOP_DISABLE},
    {"OP_SELECTARG1", D3DTOP_SELECTARG1},
    {"OP_SELECTARG2", D3DTOP_SELECTARG2},
    {"OP_MODULATE", D3DTOP_MODULATE},
    {"OP_MODULATE2X", D3DTOP_MODULATE2X},
    {"OP_MODULATE4X", D3DTOP_MODULATE4X},
    {"OP_ADD", D3DTOP_ADD},
    {"ARG_DIFFUSE", D3DTA_DIFFUSE},
    {"ARG_CURRENT", D3DTA_CURRENT},
    {"ARG_TEXTURE", D3DTA_TEXTURE},
    {"ARG_TFACTOR", D3DTA_TFACTOR},
    {"ARG_UNSUPPORTED", FixedFunctionKey::kUnsupportedArg},
    {"NO_ALPHA_TEST", FixedFunctionKey::kNoAlphaTest},
    {"CMP_NEVER", D3DCMP_NEVER},
    {"CMP_LESS", D3DCMP_LESS},
    {"CMP_EQUAL", D3DCMP_EQUAL},
    {"CMP_LESSEQUAL", D3DCMP_LESSEQUAL},
    {"CMP_GREATER", D3DCMP_GREATER},
    {"CMP_NOTEQUAL", D3DCMP_NOTEQUAL},
    {"CMP_GREATEREQUAL", D3DCMP_GREATEREQUAL},
};

// For example ("OP_ADD", D3DTOP_ADD) gives "#define OP_ADD 7" followed by a newline.
std::string defineLine(const char* name, int value) {
    return "#define " + std::string(name) + " " + std::to_string(value) + "\n";
}

// Keeps DISABLE (1) through ADD (7), and sends anything else to kUnsupportedOp (0). This keeps
// every operation within three bits for packed().
uint8_t operation(DWORD op) {
    return op >= D3DTOP_DISABLE && op <= D3DTOP_ADD ? uint8_t(op) : FixedFunctionKey::kUnsupportedOp;
}

// Argument modifiers (the bits above the selector) are not emulated.
uint8_t argument(DWORD arg) {
    // The selector is the low four bits. D3DTA_TEXTURE with a modifier bit set still reads as
    // TEXTURE (2). Selectors above TFACTOR (3) become kUnsupportedArg (4).
    const DWORD selector = arg & 15;
    return selector <= D3DTA_TFACTOR ? uint8_t(selector) : FixedFunctionKey::kUnsupportedArg;
}

// CURRENT is the diffuse colour at stage 0, and an argument the operation does not read is given
// one value (kUnsupportedArg), so setups that draw alike share a program.
void reduceStage(uint8_t op, uint8_t* arg1, uint8_t* arg2) {
    // Arg1 is read by SELECTARG1 and by every operation from MODULATE up. Arg2 is read by
    // SELECTARG2 and up. kUnsupportedOp and DISABLE read neither argument.
    const bool readsArg1 = op == D3DTOP_SELECTARG1 || op >= D3DTOP_MODULATE;
    const bool readsArg2 = op >= D3DTOP_SELECTARG2;
    // CURRENT is folded into DIFFUSE before the unread arguments are cleared. This way both
    // spellings of the same setup end with equal keys.
    if (*arg1 == D3DTA_CURRENT) *arg1 = D3DTA_DIFFUSE;
    if (*arg2 == D3DTA_CURRENT) *arg2 = D3DTA_DIFFUSE;
    if (!readsArg1) *arg1 = FixedFunctionKey::kUnsupportedArg;
    if (!readsArg2) *arg2 = FixedFunctionKey::kUnsupportedArg;
}

uint8_t alphaFunction(const StateRecord& record) {
    // Only FALSE switches the test off; any other value counts as on.
    if (record.render(D3DRS_ALPHATESTENABLE) == FALSE) return FixedFunctionKey::kNoAlphaTest;
    const DWORD func = record.render(D3DRS_ALPHAFUNC);
    // ALWAYS (8) passes every pixel, so it becomes kNoAlphaTest. So does any value outside NEVER
    // (1)..GREATEREQUAL (7), which keeps the field within three bits.
    return func >= D3DCMP_NEVER && func < D3DCMP_ALWAYS ? uint8_t(func) : FixedFunctionKey::kNoAlphaTest;
}

}  // namespace

FixedFunctionKey FixedFunctionKey::of(const StateRecord& record, bool stage0HasTexture) {
    FixedFunctionKey key;
    key.colorOp = operation(record.stage(0, D3DTSS_COLOROP));
    key.colorArg1 = argument(record.stage(0, D3DTSS_COLORARG1));
    key.colorArg2 = argument(record.stage(0, D3DTSS_COLORARG2));
    key.alphaOp = operation(record.stage(0, D3DTSS_ALPHAOP));
    key.alphaArg1 = argument(record.stage(0, D3DTSS_ALPHAARG1));
    key.alphaArg2 = argument(record.stage(0, D3DTSS_ALPHAARG2));
    key.alphaFunc = alphaFunction(record);
    // This is forced before reduceStage so that the alpha arguments of a disabled stage also
    // collapse to kUnsupportedArg.
    if (key.colorOp == D3DTOP_DISABLE) key.alphaOp = D3DTOP_DISABLE;  // the stage passes diffuse on
    reduceStage(key.colorOp, &key.colorArg1, &key.colorArg2);
    reduceStage(key.alphaOp, &key.alphaArg1, &key.alphaArg2);
    // The arguments are checked after reduction. SELECTARG1 with arg2 TEXTURE therefore does not
    // set hasTexture, since arg2 has already become kUnsupportedArg.
    const uint8_t args[4] = {key.colorArg1, key.colorArg2, key.alphaArg1, key.alphaArg2};
    key.hasTexture = stage0HasTexture && std::find(std::begin(args), std::end(args), D3DTA_TEXTURE) != std::end(args);
    return key;
}

// Three bits per field, the texture flag on top.
uint32_t FixedFunctionKey::packed() const {
    // Every field is below 8, so the fields never overlap. For example, MODULATE(4), TEXTURE(2),
    // DIFFUSE(0), SELECTARG1(2), TEXTURE(2), unread(4), no test, texture packs to 4 + 16 + 0 +
    // 1024 + 8192 + 131072 + 0 + 2097152 = 2237460.
    return uint32_t(colorOp) | uint32_t(colorArg1) << 3 | uint32_t(colorArg2) << 6 | uint32_t(alphaOp) << 9 |
           uint32_t(alphaArg1) << 12 | uint32_t(alphaArg2) << 15 | uint32_t(alphaFunc) << 18 |
           uint32_t(hasTexture) << 21;
}

std::string FixedFunctionKey::defines() const {
    const std::pair<const char*, int> constants[] = {
        {"COLOR_OP", colorOp}, {"COLOR_ARG1", colorArg1}, {"COLOR_ARG2", colorArg2},
        {"ALPHA_OP", alphaOp}, {"ALPHA_ARG1", alphaArg1}, {"ALPHA_ARG2", alphaArg2},
        {"ALPHA_FUNC", alphaFunc}, {"HAS_TEXTURE", hasTexture ? 1 : 0},
    };
    std::string text;
    // The named values come first so that the shader can test, for example, COLOR_OP ==
    // OP_MODULATE.
    for (const auto& [name, value] : kShaderValues) text += defineLine(name, value);
    for (const auto& [name, value] : constants) text += defineLine(name, value);
    return text;
}

}  // namespace d3d9gl
