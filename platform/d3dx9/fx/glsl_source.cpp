/*
 * Assembles the full GLSL text of one shader stage. It writes a #version line, every struct and
 * parameter as struct declarations and uniforms, and the stage's inputs or outputs. Then come the
 * glsl items the entry needs and a generated main() that calls the entry. reachableFunctions
 * filters the function items, starting from the entry and from every name used in a declaration;
 * declarations are always kept. Each piece follows a #line directive with its effect-file line, so
 * compiler logs point into the effect file. definesFunction lets the program builder report a
 * missing entry before compiling.
 */
#include "glsl_source.h"

#include "source_text.h"

#include <unordered_map>
#include <unordered_set>

namespace fx {

namespace {

// Every function name that `entry` and the declarations reach.
std::unordered_set<std::string> reachableFunctions(const std::vector<GlslItem>& items, const std::string& entry) {
    // A multimap keeps every item under a function name, prototypes and overloads alike, so
    // reaching a name pulls in all of them.
    std::unordered_multimap<std::string, const GlslItem*> definitions;
    // Seeded with the entry and every identifier of each declaration, since declarations go into
    // every stage and a global initialiser may call a function.
    std::vector<const std::string*> pending{&entry};
    for (const GlslItem& item : items) {
        if (!item.function.empty()) {
            definitions.emplace(item.function, &item);
        } else {
            for (const std::string& identifier : item.identifiers) pending.push_back(&identifier);
        }
    }
    std::unordered_set<std::string> reached;
    while (!pending.empty()) {
        // The reference stays valid after pop_back because the vector holds pointers; the strings
        // live in `items` or are `entry`.
        const std::string& name = *pending.back();
        pending.pop_back();
        // Each name is expanded once, so recursion and repeated calls cannot loop the walk.
        if (!reached.insert(name).second) continue;
        const auto [first, last] = definitions.equal_range(name);
        for (auto it = first; it != last; ++it)
            for (const std::string& identifier : it->second->identifiers) pending.push_back(&identifier);
    }
    // The set also holds non-function words such as types and variables; the caller only looks up
    // function names in it.
    return reached;
}

// "varying" declares a stage output in the vertex stage and an input in the pixel stage.
std::string withVaryings(const std::string& text, Stage stage) {
    static const std::string kWord = "varying";
    const std::string replacement = stage == Stage::Vertex ? "out" : stage == Stage::Pixel ? "in" : "";
    std::string result;
    size_t i = 0;
    // Only whole words are matched, so 'varyingColor' is kept. In the Reduce stage the keyword is
    // dropped, leaving a plain global. Comments are not skipped, so the word is replaced there
    // too.
    while (i < text.size()) {
        if (isIdentifierStart(text[i])) {
            size_t end = i;
            while (end < text.size() && isIdentifierChar(text[end])) ++end;
            const std::string word = text.substr(i, end - i);
            result += word == kWord ? replacement : word;
            i = end;
        } else {
            result += text[i++];
        }
    }
    return result;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "text" + std::string.
std::string lineDirective(int line) { return std::string("#line ").append(std::to_string(line)).append("\n"); }

// A field 'w' of size 4 gives "[4]"; a size of 0 or below means no array.
std::string arraySuffix(const Field& field) {
    if (field.arraySize <= 0) return "";
    return std::string("[").append(std::to_string(field.arraySize)).append("]");
}

// "type name[size]" of a parameter or struct member.
std::string declaration(const EffectModel& model, const Field& field) {
    return glslTypeName(model, field.type) + " " + field.name + arraySuffix(field);
}

// location(3) gives "layout(location = 3)".
std::string location(int index) { return std::string("layout(location = ").append(std::to_string(index)).append(")"); }

}  // namespace

bool definesFunction(const std::vector<GlslItem>& items, const std::string& name) {
    // A prototype such as 'vec4 f();' does not count. A function item always holds at least its
    // name and '(', so back() has a character.
    for (const GlslItem& item : items)
        if (item.function == name && item.text.back() == '}') return true;
    return false;
}

std::string glslTypeName(const EffectModel& model, const TypeRef& type) {
    switch (type.kind) {
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::Float2: return "vec2";
        case ValueKind::Float3: return "vec3";
        case ValueKind::Float4: return "vec4";
        case ValueKind::Float3x3: return "mat3";
        case ValueKind::Float4x4: return "mat4";
        case ValueKind::Texture: return "sampler2D";
        case ValueKind::Struct: return model.structs[type.structIndex].name;
    }
    // Fallback for a kind outside the switch.
    return "float";
}

std::string stageSource(const EffectModel& model, const std::vector<GlslItem>& items, Stage stage,
                        const std::string& entry, int passLine) {
    // The generated prefix has a fixed order: version, structs, uniforms, stage interface.
    std::string source = "#version 450 core\n";
    for (const StructDecl& decl : model.structs) {
        // Each struct is written on one line, so the #line at its declaration maps any message
        // about it to that line.
        source += lineDirective(decl.line) + "struct " + decl.name + " {";
        for (const Field& member : decl.members) source.append(" ").append(declaration(model, member)).append(";");
        source += " };\n";
    }
    // Every parameter, textures included as sampler2D, is a uniform in every stage, whether or not
    // the stage uses it.
    for (const ParameterDecl& parameter : model.parameters) {
        const Field& field = parameter.field;
        source += lineDirective(field.line) + "uniform " + declaration(model, field) + ";\n";
    }
    // The stage interface and main() have no effect-file text of their own, so their errors are
    // placed at the pass.
    source += lineDirective(passLine);
    if (stage == Stage::Vertex) {
        // All 16 inputs are declared, each at its fixed location, whatever the vertex function
        // reads.
        for (const VertexInput& input : kVertexInputs)
            source += location(input.location) + " in vec4 " + input.name + ";\n";
    } else if (stage == Stage::Pixel) {
        // With kPixelOutputs at 4, this declares COLOR0..COLOR3 at locations 0..3.
        for (int i = 0; i < kPixelOutputs; ++i) source += location(i) + " out vec4 COLOR" + std::to_string(i) + ";\n";
    } else {
        // Work groups are 8 by 8 invocations, and results go to an rgba16f image at binding 0.
        source += "layout(local_size_x = 8, local_size_y = 8) in;\n"
                  "layout(rgba16f, binding = 0) writeonly uniform image2D REDUCE_OUTPUT;\n";
    }
    const std::unordered_set<std::string> reached = reachableFunctions(items, entry);
    // Items keep their file order, and only unreached function items are dropped, so prototypes of
    // reached functions stay too.
    for (const GlslItem& item : items) {
        if (!item.function.empty() && reached.count(item.function) == 0) continue;
        source += lineDirective(item.line) + withVaryings(item.text, stage) + "\n";
    }
    if (stage == Stage::Reduce) {
        // Invocations whose texel lies outside the image write nothing. This happens when whole 8
        // by 8 groups cover more than the image, e.g. 13 by 8 groups (104 by 64 texels) over a 100
        // by 60 image.
        source += lineDirective(passLine) + "void main() { ivec2 texel = ivec2(gl_GlobalInvocationID.xy); " +
                  "if (all(lessThan(texel, imageSize(REDUCE_OUTPUT)))) imageStore(REDUCE_OUTPUT, texel, " + entry +
                  "(texel)); }\n";
    } else {
        // The entry takes no arguments here; it reads inputs and writes outputs through the
        // declared globals.
        source += lineDirective(passLine) + "void main() { " + entry + "(); }\n";
    }
    return source;
}

}  // namespace fx
