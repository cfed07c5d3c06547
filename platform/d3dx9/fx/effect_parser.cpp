/*
 * Parses effect source into an EffectModel by recursive descent over Scanner tokens. Any error is
 * thrown from fail() as a ParseError and caught only in parseEffect, which then empties the model.
 * parseFile dispatches top-level items: struct, technique, glsl block, or else a parameter. After
 * the whole text it runs the file-wide checks, which need every declaration first. These are a
 * technique exists, the GLSL blocks split and stay within stage costs, and derived textures name
 * valid sources and functions. Size limits are enforced while parsing by adding up footprints per
 * struct member and across all parameters.
 */
#include "effect_parser.h"

#include "glsl_cost.h"
#include "glsl_source.h"
#include "glsl_split.h"
#include "limits.h"
#include "numbers.h"
#include "scanner.h"
#include "state_names.h"

#include <strings.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

namespace fx {

namespace {

// A distinct type, so only this parser's errors are caught in parseEffect.
struct ParseError {
    Diagnostic diagnostic;
};

// The "error: " prefix gives the message the form Diagnostic::message holds.
[[noreturn]] void fail(int line, const std::string& message) { throw ParseError{{line, "error: " + message}}; }

// These names also count as type names in isTypeName, so no field can be named after one.
const std::unordered_map<std::string, ValueKind> kBuiltinTypes = {
    {"bool", ValueKind::Bool},         {"int", ValueKind::Int},           {"float", ValueKind::Float},
    {"float2", ValueKind::Float2},     {"float3", ValueKind::Float3},     {"float4", ValueKind::Float4},
    {"float3x3", ValueKind::Float3x3}, {"float4x4", ValueKind::Float4x4}, {"texture", ValueKind::Texture},
};

// Empty when the footprint is within the limits, otherwise what it exceeds.
std::string excess(const Footprint& footprint, uint64_t nameBytes) {
    // Checks scalars, then names, then name bytes; only the first limit exceeded is reported.
    if (footprint.scalars > kMaxScalars) return "more than " + std::to_string(kMaxScalars) + " scalars";
    if (footprint.names > kMaxParameterNames) return "more than " + std::to_string(kMaxParameterNames) + " names";
    if (nameBytes > kMaxParameterNameBytes)
        return "names of more than " + std::to_string(kMaxParameterNameBytes) + " bytes";
    return "";
}

// The scalar kinds of a value of the field, in declaration order.
void appendScalarKinds(const EffectModel& model, const Field& field, std::vector<ValueKind>* kinds) {
    // A single value counts as one element. Struct members recurse, so the order matches a
    // flattened initializer. For example, struct {float2 a; int b;} s[2] gives Float, Float, Int,
    // Float, Float, Int.
    const int elements = field.arraySize > 0 ? field.arraySize : 1;
    for (int e = 0; e < elements; ++e) {
        if (field.type.kind == ValueKind::Struct) {
            for (const Field& member : model.structs[field.type.structIndex].members)
                appendScalarKinds(model, member, kinds);
        } else {
            kinds->insert(kinds->end(), static_cast<size_t>(scalarCount(model, field.type)), field.type.kind);
        }
    }
}

std::string numberText(double value) {
    char text[32];
    // %g keeps six significant digits, so an out-of-range value prints like 3e+39.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Holds the scanner, a reference to the caller's model it fills directly, and the name tables and
// running totals checked while parsing.
class Parser {
public:
    Parser(const std::string& text, EffectModel* model) : scanner_(text), model_(*model) {}

    void parseFile() {
        // Keywords are tested by text before the Identifier kind, so "struct", "technique" and
        // "glsl" never start a parameter.
        for (Token token = next(); token.kind != Token::End; token = next()) {
            if (token.text == "struct") {
                parseStruct(token);
            } else if (token.text == "technique") {
                parseTechnique(token);
            } else if (token.text == "glsl") {
                parseGlsl();
            } else if (token.kind == Token::Identifier) {
                parseParameter(token);
            } else {
                fail(token.line, "unexpected '" + token.text + "'");
            }
        }
        // Reported at the scanner's current line, the end of the text.
        if (model_.techniques.empty()) fail(scanner_.line(), "the effect has no technique");
        Diagnostic glslError;
        // Runs after the whole file because the checks need every glsl block. splitGlsl also fills
        // glslItems, which checkDerived searches for Reduce functions.
        if (!splitGlsl(model_, &model_.glslItems, &glslError) || !checkStageCosts(model_, model_.glslItems, &glslError))
            throw ParseError{glslError};
        size_t derived = 0;
        for (const ParameterDecl& parameter : model_.parameters) {
            // Runs after all parameters, so a Source may be declared later in the file than the
            // texture made from it.
            checkDerived(parameter, model_.glslItems);
            // Only derived textures are counted toward kMaxDerivedTextures.
            if (!parameter.derived.source.empty() && ++derived > kMaxDerivedTextures)
                fail(parameter.derived.line,
                     "more than " + std::to_string(kMaxDerivedTextures) + " textures made by the effect");
        }
    }

private:
    Token next() { return checked(scanner_.next()); }
    Token peek() { return checked(scanner_.peek()); }

    static Token checked(Token token) {
        // An Invalid token carries its error message in text.
        if (token.kind == Token::Invalid) fail(token.line, token.text);
        return token;
    }

    Token expect(const std::string& text) {
        Token token = next();
        if (token.text != text) fail(token.line, "expected '" + text + "' before " + describe(token));
        return token;
    }

    Token expectIdentifier(const char* what) {
        Token token = next();
        if (token.kind != Token::Identifier) fail(token.line, std::string("expected ") + what + " before " + describe(token));
        return token;
    }

    static std::string describe(const Token& token) {
        return token.kind == Token::End ? std::string("end of file") : "'" + token.text + "'";
    }

    bool accept(const std::string& text) {
        if (peek().text != text) return false;
        next();
        return true;
    }

    TypeRef typeNamed(const Token& token) const {
        auto builtin = kBuiltinTypes.find(token.text);
        if (builtin != kBuiltinTypes.end()) return {builtin->second, -1};
        auto declared = structIndex_.find(token.text);
        if (declared != structIndex_.end()) return {ValueKind::Struct, declared->second};
        // fail never returns, so no value is needed after it.
        fail(token.line, "unknown type '" + token.text + "'");
    }

    bool isTypeName(const std::string& name) const {
        return kBuiltinTypes.count(name) != 0 || structIndex_.count(name) != 0;
    }

    // type name [ '[' size ']' ], the type token already read.
    Field parseField(const Token& typeToken) {
        Field field;
        field.type = typeNamed(typeToken);
        const Token name = expectIdentifier("a name");
        field.name = name.text;
        field.line = name.line;
        // Names of types, including structs declared so far and the keywords, cannot be field
        // names.
        if (isTypeName(field.name) || field.name == "struct" || field.name == "technique" || field.name == "glsl")
            fail(name.line, "'" + field.name + "' is a reserved name");
        if (accept("[")) {
            const Token size = next();
            uint64_t count = 0;
            // The range check keeps count within kMaxArraySize before it is narrowed to int. Zero,
            // negative and non-integer sizes fail here.
            if (size.kind != Token::Number || !parseWholeNumber(size.text, &count) || count < 1 ||
                count > static_cast<uint64_t>(kMaxArraySize))
                fail(size.line, "array size must be a whole number from 1 to " + std::to_string(kMaxArraySize));
            field.arraySize = static_cast<int>(count);
            expect("]");
        }
        return field;
    }

    void parseStruct(const Token& keyword) {
        StructDecl decl;
        const Token name = expectIdentifier("a struct name");
        if (isTypeName(name.text)) fail(name.line, "type '" + name.text + "' is already defined");
        decl.name = name.text;
        decl.line = keyword.line;
        // The struct value's own name counts as one name.
        decl.footprint.names = 1;
        expect("{");
        std::unordered_set<std::string> names;
        while (!accept("}")) {
            const Token typeToken = expectIdentifier("a member type");
            Field member = parseField(typeToken);
            // Only parameters may be textures.
            if (member.type.kind == ValueKind::Texture) fail(member.line, "a struct cannot hold a texture");
            if (!names.insert(member.name).second) fail(member.line, "member '" + member.name + "' is already defined");
            expect(";");
            // The footprint grows and is checked member by member, so the member that first
            // crosses a limit is the one reported.
            addMember(&decl, member);
            decl.members.push_back(member);
        }
        if (decl.members.empty()) fail(keyword.line, "struct '" + decl.name + "' has no members");
        accept(";");
        // The struct is registered only after its members are parsed. A member of the struct's own
        // type is therefore an unknown type, and structs cannot contain themselves.
        structIndex_[decl.name] = static_cast<int>(model_.structs.size());
        model_.structs.push_back(std::move(decl));
    }

    void addMember(StructDecl* decl, const Field& member) const {
        const Footprint one = footprintOf(model_, member);
        Footprint& all = decl->footprint;
        all.scalars += one.scalars;
        all.names += one.names;
        // Every name inside the member gains '.' plus the member's name. For example, member "pos"
        // of a float3 adds 1*(1+3)+0 = 4 bytes for ".pos".
        all.nameSuffixBytes += one.names * (1 + member.name.size()) + one.nameSuffixBytes;  // ".member..."
        // One level deeper than the deepest member; a struct of built-in members has nesting 1.
        if (one.structNesting + 1 > all.structNesting) all.structNesting = one.structNesting + 1;
        if (all.structNesting > kMaxStructNesting)
            fail(member.line, "structs nested more than " + std::to_string(kMaxStructNesting) + " deep");
        const std::string reason = excess(all, all.nameSuffixBytes);
        if (!reason.empty()) fail(member.line, "struct '" + decl->name + "' is too large: " + reason);
    }

    void parseParameter(const Token& typeToken) {
        ParameterDecl decl;
        decl.field = parseField(typeToken);
        // The duplicate check comes before the totals, so a repeated name is reported as a
        // duplicate rather than as size.
        if (!parameterNames_.insert(decl.field.name).second)
            fail(decl.field.line, "parameter '" + decl.field.name + "' is already declared");
        // Textures count too: no scalars but one name.
        addToParameterTotals(decl.field);
        if (decl.field.type.kind == ValueKind::Texture) {
            if (decl.field.arraySize > 0) fail(decl.field.line, "a texture parameter cannot be an array");
            // Only a texture may take a sampler block. For any other type, '{' is left for
            // expect(";") to refuse.
            if (accept("{")) parseSamplerStates(&decl.sampler, &decl.derived);
        }
        if (accept("=")) {
            if (decl.field.type.kind == ValueKind::Texture) fail(decl.field.line, "a texture takes no initial value");
            parseInitializer(&decl.initialValue);
            checkInitialValue(decl);
        }
        expect(";");
        model_.parameters.push_back(std::move(decl));
    }

    void addToParameterTotals(const Field& field) {
        const Footprint one = footprintOf(model_, field);
        totals_.scalars += one.scalars;
        totals_.names += one.names;
        // A parameter's own name is counted in full, without the '.' that member suffixes carry.
        // For example, float4x4 m adds 1 byte.
        totalNameBytes_ += one.names * field.name.size() + one.nameSuffixBytes;
        const std::string reason = excess(totals_, totalNameBytes_);
        if (!reason.empty()) fail(field.line, "the parameters up to '" + field.name + "' are too large: " + reason);
    }

    void checkInitialValue(const ParameterDecl& decl) const {
        const Field& field = decl.field;
        const std::vector<double>& values = decl.initialValue;
        const size_t needed = static_cast<size_t>(scalarCount(model_, field));
        // The count must match exactly. For example, float3 v = {1, 2} fails with "needs 3 initial
        // values, not 2".
        if (values.size() != needed)
            fail(field.line, "'" + field.name + "' needs " + std::to_string(needed) + " initial values, not " +
                                 std::to_string(values.size()));
        std::vector<ValueKind> kinds;
        appendScalarKinds(model_, field, &kinds);
        for (size_t i = 0; i < values.size(); ++i) {
            const double value = values[i];
            // The open int bounds admit exactly the values whose truncation toward zero fits in
            // int32. Any value is accepted for a bool.
            const bool fits = kinds[i] == ValueKind::Int    ? value > -2147483649.0 && value < 2147483648.0
                              : kinds[i] == ValueKind::Bool ? true
                                                            : std::fabs(value) <= FLT_MAX;
            if (!fits)
                fail(field.line, "initial value " + numberText(value) + " of '" + field.name + "' is out of range of " +
                                     (kinds[i] == ValueKind::Int ? "int" : "float"));
        }
    }

    void parseSamplerStates(SamplerSettings* settings, DerivedTexture* derived) {
        while (!accept("}")) {
            const Token name = expectIdentifier("a sampler state");
            // Source and Reduce are tried before ordinary sampler states. A repeat overwrites the
            // name and moves derived->line to the later statement.
            std::string* derivedName = findDerivedState(name.text, derived);
            if (derivedName != nullptr) {
                expect("=");
                *derivedName = expectIdentifier("a name").text;
                derived->line = name.line;
                expect(";");
                continue;
            }
            DWORD* slot = findSamplerState(name.text, settings);
            if (slot == nullptr) fail(name.line, "unknown sampler state '" + name.text + "'");
            expect("=");
            const ValueWords words = readValueWords();
            // The value words are joined with spaces only for the message.
            if (!parseSamplerStateValue(name.text, words, slot))
                fail(name.line, "'" + joined(words) + "' is no value of " + name.text);
        }
    }

    // A derived texture names both its source, an ordinary texture parameter, and its function.
    void checkDerived(const ParameterDecl& parameter, const std::vector<GlslItem>& items) const {
        const DerivedTexture& derived = parameter.derived;
        // An ordinary texture parameter has nothing to check.
        if (derived.source.empty() && derived.reduce.empty()) return;
        const std::string& name = parameter.field.name;
        if (derived.source.empty() || derived.reduce.empty())
            fail(derived.line, "texture '" + name + "' needs both a Source and a Reduce");
        const ParameterDecl* source = nullptr;
        // Parameter names are unique, so at most one candidate matches.
        for (const ParameterDecl& candidate : model_.parameters)
            if (candidate.field.name == derived.source) source = &candidate;
        // The Source must itself be set by the program. This refuses chains of derived textures,
        // and a texture naming itself, since its own derived.source is non-empty.
        if (source == nullptr || source->field.type.kind != ValueKind::Texture || !source->derived.source.empty())
            fail(derived.line, "the Source of '" + name + "' must be a texture parameter the program sets");
        if (!definesFunction(items, derived.reduce))
            fail(derived.line, "no GLSL function '" + derived.reduce + "' in a glsl block");
    }

    // number | true | false | '{' list '}' | type '(' list ')', flattened.
    void parseInitializer(std::vector<double>* values, int depth = 0) {
        Token token = next();
        // A type name is a constructor only when "(" follows, as in float3(1, 2, 3). Otherwise the
        // type name falls through and fails as "expected a value".
        if (token.text == "{" || (isTypeName(token.text) && accept("("))) {
            // The depth is checked before recursing, so nesting stops at kMaxInitializerNesting
            // levels.
            if (depth == kMaxInitializerNesting) fail(token.line, "initial value nested too deeply");
            const std::string close = token.text == "{" ? "}" : ")";
            // Empty braces or parentheses add no values; the count check then decides.
            if (accept(close)) return;
            for (;;) {
                parseInitializer(values, depth + 1);
                if (accept(close)) return;
                expect(",");
                if (accept(close)) return;  // trailing comma
            }
        }
        double sign = 1.0;
        // At most one sign token, applied to the number that follows.
        if (token.text == "-" || token.text == "+") {
            sign = token.text == "-" ? -1.0 : 1.0;
            token = next();
        }
        if (token.text == "true" || token.text == "false") {
            values->push_back(token.text == "true" ? 1.0 : 0.0);
            return;
        }
        if (token.kind != Token::Number) fail(token.line, "expected a value before " + describe(token));
        double value = 0.0;
        if (!parseNumberValue(token.text, &value)) fail(token.line, "number '" + token.text + "' is out of range");
        values->push_back(sign * value);
    }

    ValueWords readValueWords() {
        ValueWords words;
        // Collects tokens up to ';'. A '}' or the end of the text fails first, so a missing ';' is
        // reported there rather than in the next statement.
        for (Token token = next(); token.text != ";"; token = next()) {
            if (token.kind == Token::End || token.text == "}") fail(token.line, "expected ';' before " + describe(token));
            words.push_back(token.text);
        }
        return words;
    }

    static std::string joined(const ValueWords& words) {
        std::string text;
        for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
        return text;
    }

    void parseTechnique(const Token& keyword) {
        TechniqueDecl technique;
        const Token name = expectIdentifier("a technique name");
        if (!techniqueNames_.insert(name.text).second)
            fail(name.line, "technique '" + name.text + "' is already defined");
        technique.name = name.text;
        technique.line = keyword.line;
        expect("{");
        while (!accept("}")) {
            const Token pass = next();
            if (pass.text != "pass") fail(pass.line, "expected 'pass' before " + describe(pass));
            // passCount_ counts passes across all techniques, not per technique.
            if (++passCount_ > kMaxPasses) fail(pass.line, "more than " + std::to_string(kMaxPasses) + " passes");
            technique.passes.push_back(parsePass(pass));
        }
        if (technique.passes.empty()) fail(keyword.line, "technique '" + technique.name + "' has no pass");
        accept(";");
        model_.techniques.push_back(std::move(technique));
    }

    PassDecl parsePass(const Token& keyword) {
        PassDecl pass;
        pass.line = keyword.line;
        // The pass name is optional; an identifier right after "pass" is taken as the name.
        if (peek().kind == Token::Identifier) pass.name = next().text;
        expect("{");
        while (!accept("}")) {
            const Token name = expectIdentifier("a pass state");
            expect("=");
            const ValueWords words = readValueWords();
            // The shader keys are matched case-insensitively.
            const bool vertex = strcasecmp(name.text.c_str(), "VertexShader") == 0;
            if (vertex || strcasecmp(name.text.c_str(), "PixelShader") == 0) {
                if (words.size() != 1) fail(name.line, name.text + " takes the name of one GLSL function");
                (vertex ? pass.vertexShader : pass.pixelShader) = words[0];
                continue;
            }
            D3DRENDERSTATETYPE state;
            if (!findRenderState(name.text, &state)) fail(name.line, "unknown pass state '" + name.text + "'");
            DWORD value = 0;
            if (!parseRenderStateValue(state, words, &value))
                fail(name.line, "'" + joined(words) + "' is no value of " + name.text);
            // One entry per state: a later assignment replaces the earlier one in place, keeping
            // its first position.
            assign(&pass, {state, value, name.line});
        }
        if (pass.vertexShader.empty() || pass.pixelShader.empty())
            fail(keyword.line, "a pass needs a VertexShader and a PixelShader");
        accept(";");
        return pass;
    }

    static void assign(PassDecl* pass, const StateAssignment& assignment) {
        for (StateAssignment& existing : pass->states) {
            if (existing.state == assignment.state) {
                existing = assignment;
                return;
            }
        }
        pass->states.push_back(assignment);
    }

    void parseGlsl() {
        expect("{");
        GlslChunk chunk;
        Token problem;
        // The block is captured as raw text with the file line of its first character, without
        // C-like tokenizing, so GLSL items keep their file lines.
        if (!scanner_.rawBlock(&chunk.text, &chunk.firstLine, &problem)) fail(problem.line, problem.text);
        model_.glsl.push_back(std::move(chunk));
    }

    Scanner scanner_;
    EffectModel& model_;
    // Struct name to index into model_.structs, holding only structs already fully parsed.
    std::unordered_map<std::string, int> structIndex_;
    std::unordered_set<std::string> parameterNames_;
    std::unordered_set<std::string> techniqueNames_;
    // Running totals across all parameters so far, checked after each one by addToParameterTotals.
    Footprint totals_;
    uint64_t totalNameBytes_ = 0;
    size_t passCount_ = 0;
};

}  // namespace

bool parseEffect(const std::string& text, EffectModel* model, Diagnostic* error) {
    *model = EffectModel{};
    try {
        // The size limit is checked before any scanning.
        if (text.size() > kMaxSourceBytes)
            fail(1, "the effect is larger than " + std::to_string(kMaxSourceBytes) + " bytes");
        Parser(text, model).parseFile();
        return true;
    } catch (const ParseError& e) {
        *error = e.diagnostic;
        *model = EffectModel{};
        return false;
    }
}

}  // namespace fx
