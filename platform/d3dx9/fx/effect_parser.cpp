#include "effect_parser.h"

#include "scanner.h"
#include "state_names.h"

#include <strings.h>

#include <cstdlib>
#include <map>
#include <set>

namespace fx {

namespace {

constexpr int kMaxArraySize = 4096;
constexpr int kMaxNesting = 16;

struct ParseError {
    Diagnostic diagnostic;
};

[[noreturn]] void fail(int line, const std::string& message) { throw ParseError{{line, "error: " + message}}; }

const std::map<std::string, ValueKind> kBuiltinTypes = {
    {"bool", ValueKind::Bool},         {"int", ValueKind::Int},           {"float", ValueKind::Float},
    {"float2", ValueKind::Float2},     {"float3", ValueKind::Float3},     {"float4", ValueKind::Float4},
    {"float3x3", ValueKind::Float3x3}, {"float4x4", ValueKind::Float4x4}, {"texture", ValueKind::Texture},
};

class Parser {
public:
    Parser(const std::string& text, EffectModel* model) : scanner_(text), model_(*model) {}

    void parseFile() {
        for (Token token = scanner_.next(); token.kind != Token::End; token = scanner_.next()) {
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
        if (model_.techniques.empty()) fail(scanner_.line(), "the effect has no technique");
    }

private:
    Token expect(const std::string& text) {
        Token token = scanner_.next();
        if (token.text != text) fail(token.line, "expected '" + text + "' before " + describe(token));
        return token;
    }

    Token expectIdentifier(const char* what) {
        Token token = scanner_.next();
        if (token.kind != Token::Identifier) fail(token.line, std::string("expected ") + what + " before " + describe(token));
        return token;
    }

    static std::string describe(const Token& token) {
        return token.kind == Token::End ? std::string("end of file") : "'" + token.text + "'";
    }

    bool accept(const std::string& text) {
        if (scanner_.peek().text != text) return false;
        scanner_.next();
        return true;
    }

    TypeRef typeNamed(const Token& token) {
        auto builtin = kBuiltinTypes.find(token.text);
        if (builtin != kBuiltinTypes.end()) return {builtin->second, -1};
        for (size_t i = 0; i < model_.structs.size(); ++i)
            if (model_.structs[i].name == token.text) return {ValueKind::Struct, static_cast<int>(i)};
        fail(token.line, "unknown type '" + token.text + "'");
    }

    bool isTypeName(const std::string& name) const {
        if (kBuiltinTypes.count(name)) return true;
        for (const StructDecl& s : model_.structs)
            if (s.name == name) return true;
        return false;
    }

    // type name [ '[' size ']' ], the type token already read.
    Field parseField(const Token& typeToken) {
        Field field;
        field.type = typeNamed(typeToken);
        const Token name = expectIdentifier("a name");
        field.name = name.text;
        field.line = name.line;
        if (isTypeName(field.name) || field.name == "struct" || field.name == "technique" || field.name == "glsl")
            fail(name.line, "'" + field.name + "' is a reserved name");
        if (accept("[")) {
            const Token size = scanner_.next();
            char* end = nullptr;
            const long count = size.kind == Token::Number ? std::strtol(size.text.c_str(), &end, 0) : 0;
            if (size.kind != Token::Number || *end != '\0' || count < 1 || count > kMaxArraySize)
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
        expect("{");
        std::set<std::string> names;
        while (!accept("}")) {
            const Token typeToken = expectIdentifier("a member type");
            Field member = parseField(typeToken);
            if (member.type.kind == ValueKind::Texture) fail(member.line, "a struct cannot hold a texture");
            if (!names.insert(member.name).second) fail(member.line, "member '" + member.name + "' is already defined");
            expect(";");
            decl.members.push_back(member);
        }
        if (decl.members.empty()) fail(keyword.line, "struct '" + decl.name + "' has no members");
        accept(";");
        model_.structs.push_back(std::move(decl));
    }

    void parseParameter(const Token& typeToken) {
        ParameterDecl decl;
        decl.field = parseField(typeToken);
        for (const ParameterDecl& other : model_.parameters)
            if (other.field.name == decl.field.name)
                fail(decl.field.line, "parameter '" + decl.field.name + "' is already declared");
        if (decl.field.type.kind == ValueKind::Texture) {
            if (decl.field.arraySize > 0) fail(decl.field.line, "a texture parameter cannot be an array");
            if (accept("{")) parseSamplerStates(&decl.sampler);
        }
        if (accept("=")) {
            if (decl.field.type.kind == ValueKind::Texture) fail(decl.field.line, "a texture takes no initial value");
            parseInitializer(&decl.initialValue);
            const size_t needed = static_cast<size_t>(scalarCount(model_, decl.field));
            if (decl.initialValue.size() != needed)
                fail(decl.field.line, "'" + decl.field.name + "' needs " + std::to_string(needed) +
                                          " initial values, not " + std::to_string(decl.initialValue.size()));
        }
        expect(";");
        model_.parameters.push_back(std::move(decl));
    }

    void parseSamplerStates(SamplerSettings* settings) {
        while (!accept("}")) {
            const Token name = expectIdentifier("a sampler state");
            DWORD* slot = findSamplerState(name.text, settings);
            if (slot == nullptr) fail(name.line, "unknown sampler state '" + name.text + "'");
            expect("=");
            const ValueWords words = readValueWords();
            if (!parseSamplerStateValue(name.text, words, slot))
                fail(name.line, "'" + joined(words) + "' is no value of " + name.text);
        }
    }

    // number | true | false | '{' list '}' | type '(' list ')', flattened.
    void parseInitializer(std::vector<double>* values, int depth = 0) {
        Token token = scanner_.next();
        if (token.text == "{" || (isTypeName(token.text) && accept("("))) {
            if (depth == kMaxNesting) fail(token.line, "initial value nested too deeply");
            const std::string close = token.text == "{" ? "}" : ")";
            if (accept(close)) return;
            for (;;) {
                parseInitializer(values, depth + 1);
                if (accept(close)) return;
                expect(",");
                if (accept(close)) return;  // trailing comma
            }
        }
        double sign = 1.0;
        if (token.text == "-" || token.text == "+") {
            sign = token.text == "-" ? -1.0 : 1.0;
            token = scanner_.next();
        }
        if (token.text == "true" || token.text == "false") {
            values->push_back(token.text == "true" ? 1.0 : 0.0);
            return;
        }
        if (token.kind != Token::Number) fail(token.line, "expected a value before " + describe(token));
        std::string digits = token.text;
        if (digits.back() == 'f' || digits.back() == 'F') digits.pop_back();
        const bool hex = digits.size() > 1 && (digits[1] == 'x' || digits[1] == 'X');
        values->push_back(sign * (hex ? static_cast<double>(std::strtoul(digits.c_str(), nullptr, 16))
                                      : std::strtod(digits.c_str(), nullptr)));
    }

    ValueWords readValueWords() {
        ValueWords words;
        for (Token token = scanner_.next(); token.text != ";"; token = scanner_.next()) {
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
        for (const TechniqueDecl& other : model_.techniques)
            if (other.name == name.text) fail(name.line, "technique '" + name.text + "' is already defined");
        technique.name = name.text;
        technique.line = keyword.line;
        expect("{");
        while (!accept("}")) {
            const Token pass = scanner_.next();
            if (pass.text != "pass") fail(pass.line, "expected 'pass' before " + describe(pass));
            technique.passes.push_back(parsePass(pass));
        }
        if (technique.passes.empty()) fail(keyword.line, "technique '" + technique.name + "' has no pass");
        accept(";");
        model_.techniques.push_back(std::move(technique));
    }

    PassDecl parsePass(const Token& keyword) {
        PassDecl pass;
        pass.line = keyword.line;
        if (scanner_.peek().kind == Token::Identifier) pass.name = scanner_.next().text;
        expect("{");
        while (!accept("}")) {
            const Token name = expectIdentifier("a pass state");
            expect("=");
            const ValueWords words = readValueWords();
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
        const Token open = expect("{");
        GlslChunk chunk;
        if (!scanner_.rawBlock(&chunk.text, &chunk.firstLine)) fail(open.line, "glsl block has no closing '}'");
        model_.glsl.push_back(std::move(chunk));
    }

    Scanner scanner_;
    EffectModel& model_;
};

}  // namespace

bool parseEffect(const std::string& text, EffectModel* model, Diagnostic* error) {
    *model = EffectModel{};
    try {
        Parser(text, model).parseFile();
        return true;
    } catch (const ParseError& e) {
        *error = e.diagnostic;
        return false;
    }
}

}  // namespace fx
