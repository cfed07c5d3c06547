#include "glsl_source.h"

#include "limits.h"
#include "source_text.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

namespace fx {

namespace {

// Cuts one chunk into items.
class Splitter {
public:
    Splitter(const GlslChunk& chunk, std::vector<GlslItem>* items)
        : text_(chunk.text), line_(chunk.firstLine), items_(*items) {}

    // False, with *error set, at the first construct the split cannot follow.
    bool run(Diagnostic* error) {
        while (pos_ < text_.size() && error_.message.empty()) {
            const char c = text_[pos_];
            if (skipComment(text_, &pos_, &line_) != Comment::None) continue;
            if (c == '\n') {
                ++line_;
                ++pos_;
                atLineStart_ = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
                continue;
            }
            if (c == '#' && atLineStart_ && !inItem_) {
                preprocessorLine();
                continue;
            }
            atLineStart_ = false;
            if (!inItem_) startItem();
            if (isIdentifierStart(c)) {
                identifier();
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c))) {
                while (pos_ < text_.size() && (isIdentifierChar(text_[pos_]) || text_[pos_] == '.')) ++pos_;
                lastSignificant_ = '0';
                continue;
            }
            symbol(c);
            ++pos_;
        }
        if (error_.message.empty() && inItem_) finishItem(text_.size());
        if (error_.message.empty()) return true;
        *error = error_;
        return false;
    }

private:
    void preprocessorLine() {
        GlslItem item;
        item.line = line_;
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
                ++line_;
                ++pos_;
            }
            ++pos_;
        }
        item.text = text_.substr(start, pos_ - start);
        collectIdentifiers(&item);
        items_.push_back(std::move(item));
    }

    void startItem() {
        inItem_ = true;
        start_ = pos_;
        current_ = GlslItem{};
        current_.line = line_;
        braces_ = parens_ = 0;
        sawAssignment_ = false;
        isFunction_ = false;
        lastIdentifier_.clear();
        lastSignificant_ = 0;
    }

    void identifier() {
        const size_t start = pos_;
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_])) ++pos_;
        lastIdentifier_ = text_.substr(start, pos_ - start);
        current_.identifiers.push_back(lastIdentifier_);
        lastSignificant_ = 'a';
    }

    void symbol(char c) {
        const bool topLevel = braces_ == 0 && parens_ == 0;
        if (c == '=' && topLevel) sawAssignment_ = true;
        if (c == '(' && topLevel && current_.function.empty() && !sawAssignment_ && lastSignificant_ == 'a' &&
            lastIdentifier_ != "layout") {
            current_.function = lastIdentifier_;
            if (current_.function == "main")
                return report(current_.line, "a glsl block cannot define main(): each pass's main() is generated");
        }
        if (c == '(' || c == '{') {
            if (braces_ + parens_ >= kMaxGlslNesting)
                return report(line_, "GLSL nested more than " + std::to_string(kMaxGlslNesting) + " deep");
        }
        if ((c == ')' && parens_ == 0) || (c == '}' && braces_ == 0))
            return report(line_, std::string("'") + c + "' without its opening bracket");
        if (c == '(') ++parens_;
        if (c == ')') --parens_;
        if (c == '{') {
            if (braces_ == 0 && lastSignificant_ == ')') isFunction_ = true;
            ++braces_;
        }
        lastSignificant_ = c;
        if (c == '}' && --braces_ == 0 && isFunction_) {
            finishItem(pos_ + 1);
        } else if (c == ';' && braces_ == 0 && parens_ == 0) {
            finishItem(pos_ + 1);
        }
    }

    void report(int line, const std::string& message) { error_ = {line, "error: " + message}; }

    void finishItem(size_t end) {
        current_.text = text_.substr(start_, end - start_);
        items_.push_back(std::move(current_));
        inItem_ = false;
    }

    static void collectIdentifiers(GlslItem* item) {
        const std::string& t = item->text;
        for (size_t i = 0; i < t.size();) {
            if (isIdentifierStart(t[i])) {
                const size_t start = i;
                while (i < t.size() && isIdentifierChar(t[i])) ++i;
                item->identifiers.push_back(t.substr(start, i - start));
            } else {
                ++i;
            }
        }
    }

    const std::string& text_;
    size_t pos_ = 0;
    int line_;
    std::vector<GlslItem>& items_;
    bool atLineStart_ = true;
    bool inItem_ = false;
    size_t start_ = 0;
    GlslItem current_;
    int braces_ = 0;
    int parens_ = 0;
    bool sawAssignment_ = false;
    bool isFunction_ = false;
    std::string lastIdentifier_;
    char lastSignificant_ = 0;
    Diagnostic error_;
};

// Every function name that `entry` and the declarations reach.
std::unordered_set<std::string> reachableFunctions(const std::vector<GlslItem>& items, const std::string& entry) {
    std::unordered_multimap<std::string, const GlslItem*> definitions;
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
        const std::string& name = *pending.back();
        pending.pop_back();
        if (!reached.insert(name).second) continue;
        const auto [first, last] = definitions.equal_range(name);
        for (auto it = first; it != last; ++it)
            for (const std::string& identifier : it->second->identifiers) pending.push_back(&identifier);
    }
    return reached;
}

// "varying" declares a stage output in the vertex stage and an input in the pixel stage.
std::string withVaryings(const std::string& text, Stage stage) {
    static const std::string kWord = "varying";
    const std::string replacement = stage == Stage::Vertex ? "out" : "in";
    std::string result;
    size_t i = 0;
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

std::string arraySuffix(const Field& field) {
    if (field.arraySize <= 0) return "";
    return std::string("[").append(std::to_string(field.arraySize)).append("]");
}

// "type name[size]" of a parameter or struct member.
std::string declaration(const EffectModel& model, const Field& field) {
    return glslTypeName(model, field.type) + " " + field.name + arraySuffix(field);
}

std::string location(int index) { return std::string("layout(location = ").append(std::to_string(index)).append(")"); }

}  // namespace

bool splitGlsl(const std::vector<GlslChunk>& chunks, std::vector<GlslItem>* items, Diagnostic* error) {
    items->clear();
    for (const GlslChunk& chunk : chunks)
        if (!Splitter(chunk, items).run(error)) return false;
    return true;
}

bool definesFunction(const std::vector<GlslItem>& items, const std::string& name) {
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
    return "float";
}

std::string stageSource(const EffectModel& model, const std::vector<GlslItem>& items, Stage stage,
                        const std::string& entry, int passLine) {
    std::string source = "#version 450 core\n";
    for (const StructDecl& decl : model.structs) {
        source += lineDirective(decl.line) + "struct " + decl.name + " {";
        for (const Field& member : decl.members) source.append(" ").append(declaration(model, member)).append(";");
        source += " };\n";
    }
    for (const ParameterDecl& parameter : model.parameters) {
        const Field& field = parameter.field;
        source += lineDirective(field.line) + "uniform " + declaration(model, field) + ";\n";
    }
    source += lineDirective(passLine);
    if (stage == Stage::Vertex) {
        for (const VertexInput& input : kVertexInputs)
            source += location(input.location) + " in vec4 " + input.name + ";\n";
    } else {
        for (int i = 0; i < kPixelOutputs; ++i) source += location(i) + " out vec4 COLOR" + std::to_string(i) + ";\n";
    }
    const std::unordered_set<std::string> reached = reachableFunctions(items, entry);
    for (const GlslItem& item : items) {
        if (!item.function.empty() && reached.count(item.function) == 0) continue;
        source += lineDirective(item.line) + withVaryings(item.text, stage) + "\n";
    }
    source += lineDirective(passLine) + "void main() { " + entry + "(); }\n";
    return source;
}

}  // namespace fx
