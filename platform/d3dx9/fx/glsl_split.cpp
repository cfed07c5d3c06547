/*
 * Cuts each glsl chunk of an effect into items: a top-level declaration ending in ';', a function
 * definition ending at the '}' that closes its body, or a preprocessor line outside any item.
 * Splitter scans a chunk once. It tracks open brackets, loops and statement shape to find item
 * ends, a function's name, array sizes and which names are declared. Each item gets a cost: one
 * per token, kGlslLoopWeight inside loops, plus array elements. Struct weights go into a map
 * shared by all chunks. It refuses text the compiler could read differently from this split, and
 * non-literal or out-of-range array sizes.
 */
#include "glsl_split.h"

#include "limits.h"
#include "source_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace fx {

namespace {

// Saturating multiply: 'a > kCostCap / b' catches any product past the cap before it can overflow;
// a b of 0 gives 0.
uint64_t cappedProduct(uint64_t a, uint64_t b) { return b != 0 && a > kCostCap / b ? kCostCap : a * b; }

// Directives the GL compiler may see; #define, #undef and #version are the language's to refuse.
bool isAllowedDirective(const std::string& name) {
    static const std::unordered_set<std::string> kAllowed = {"if",   "ifdef", "ifndef", "elif",      "else",
                                                             "endif", "line", "pragma", "extension", "error"};
    return kAllowed.count(name) != 0;
}

bool isBuiltinType(const std::string& word) {
    static const std::unordered_set<std::string> kTypes = {
        "void",   "bool",   "int",    "uint",   "float",  "double", "vec2",   "vec3",   "vec4",   "dvec2",
        "dvec3",  "dvec4",  "bvec2",  "bvec3",  "bvec4",  "ivec2",  "ivec3",  "ivec4",  "uvec2",  "uvec3",
        "uvec4",  "mat2",   "mat3",   "mat4",   "mat2x2", "mat2x3", "mat2x4", "mat3x2", "mat3x3", "mat3x4",
        "mat4x2", "mat4x3", "mat4x4", "dmat2",  "dmat3",  "dmat4",  "dmat2x2", "dmat2x3", "dmat2x4", "dmat3x2",
        "dmat3x3", "dmat3x4", "dmat4x2", "dmat4x3", "dmat4x4"};
    return kTypes.count(word) != 0;
}

// Words after which an identifier starts an expression, not a declaration.
bool startsExpression(const std::string& word) {
    // 'return x' and 'else y' begin with two words but are not declarations.
    return word == "return" || word == "else" || word == "do" || word == "case";
}

// An open bracket as the split follows it.
enum class Open {
    Paren,   // (
    Square,  // [ of an index
    Size,    // [ of an array size
    Brace,   // { of a function's or a statement's block, or of an initialiser
    Body,    // { after a name: a struct's or block's members, so names after its } are declared
};

// A token as the array-size rule looks back at it.
struct Seen {
    enum Kind { None, Word, Number, Symbol } kind = None;
    std::string text;
    bool declares = false;  // a name after it is declared: ']' of a size, '}' of a body, ',' of a declaration
};

// An integer literal's value (decimal, octal or hexadecimal, optional u suffix), 0 when none.
uint64_t integerValue(std::string text) {
    // Examples: "0x10u" gives 16, "010" gives 8 (octal), "12" gives 12. "1.5" or "4f" leave text
    // after the number and give 0, as does anything over 12 characters, which keeps the value well
    // inside 64 bits.
    if (!text.empty() && (text.back() == 'u' || text.back() == 'U')) text.pop_back();
    if (text.empty() || text.size() > 12) return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    return *end == '\0' ? value : 0;
}

// Tokens of a preprocessor line: words, numbers and single symbols.
uint64_t countTokens(const std::string& text) {
    // A run of identifier characters and dots is one token, so "#if X > 1" counts '#', "if", "X",
    // '>' and "1": 5.
    uint64_t count = 0;
    for (size_t i = 0; i < text.size();) {
        if (isIdentifierChar(text[i])) {
            while (i < text.size() && (isIdentifierChar(text[i]) || text[i] == '.')) ++i;
            ++count;
        } else {
            count += std::isspace(static_cast<unsigned char>(text[i])) ? 0 : 1;
            ++i;
        }
    }
    return count;
}

// Cuts one chunk into items.
class Splitter {
public:
    // Items are appended, never cleared here, so chunks add up in order.
    Splitter(const GlslChunk& chunk, std::vector<GlslItem>* items,
             std::unordered_map<std::string, uint64_t>* typeWeights)
        : text_(chunk.text), line_(chunk.firstLine), items_(*items), typeWeights_(*typeWeights) {}

    // False, with *error set, at the first construct the split cannot follow.
    bool run(Diagnostic* error) {
        // Checked over the whole chunk first, so an error found here stops the scan before it
        // starts.
        checkLineEnds();
        while (pos_ < text_.size() && error_.message.empty()) {
            const char c = text_[pos_];
            // A comment is consumed without starting an item or counting a token.
            if (skipComment(text_, &pos_, &line_) != Comment::None) continue;
            if (c == '\n') {
                ++line_;
                ++pos_;
                // Only a newline sets this; spaces and tabs leave it, so an indented '#' still
                // begins a directive.
                atLineStart_ = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
                continue;
            }
            if (c == '#') {
                directive();
                continue;
            }
            atLineStart_ = false;
            // The first token after an item ends starts the next one, at this line.
            if (!inItem_) startItem();
            // Counted before dispatch, so a whole identifier or number counts once however long it
            // is.
            countToken(c);
            if (isIdentifierStart(c)) {
                identifier();
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c))) {
                number();
                continue;
            }
            symbol(c);
            ++pos_;
        }
        // Text still open at the chunk's end, e.g. a declaration without ';', becomes an item as
        // it stands.
        if (error_.message.empty() && inItem_) finishItem(text_.size());
        if (error_.message.empty()) return true;
        *error = error_;
        return false;
    }

private:
    // A line continuation or a carriage return alone would make the GL compiler see lines
    // (and so directives) where this split sees none.
    void checkLineEnds() {
        // Starts at the chunk's first line so reports carry effect-file lines.
        int line = line_;
        for (size_t i = 0; i < text_.size() && error_.message.empty(); ++i) {
            if (text_[i] == '\n') ++line;
            if (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))
                report(line, "a carriage return without a line feed in GLSL code");
            if (text_[i] != '\\') continue;
            size_t next = i + 1;
            while (next < text_.size() && (text_[next] == ' ' || text_[next] == '\t')) ++next;
            if (next < text_.size() && (text_[next] == '\n' || text_[next] == '\r'))
                report(line, "a line continuation ('\\' at the end of a line) in GLSL code");
        }
    }

    // '#' starts a preprocessor line only first on its line; macros are refused, so the
    // compiler never expands text beyond what the file holds.
    void directive() {
        // 'x = 1; #if A' is refused, since '#' counts only as the first non-blank character of a
        // line.
        if (!atLineStart_) return report(line_, "'#' in GLSL code that does not begin a line");
        size_t at = pos_ + 1;
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
        size_t end = at;
        while (end < text_.size() && isIdentifierChar(text_[end])) ++end;
        const std::string name = text_.substr(at, end - at);
        if (name == "define" || name == "undef")
            return report(line_, "#" + name + " in a glsl block: macros are not supported");
        if (name == "version") return report(line_, "#version in a glsl block: each stage's #version is generated");
        if (!isAllowedDirective(name)) return report(line_, "unknown directive '#" + name + "' in a glsl block");
        // A directive inside an item, e.g. '#if' within a function body, stays in the item's text
        // and adds no cost; only its length is checked.
        if (inItem_) {
            const size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            checkStatementLength(countTokens(text_.substr(start, pos_ - start)));
            return;
        }
        // Outside any item the line becomes its own item with no function name, so every stage
        // gets it and its identifiers seed reachability.
        preprocessorLine();
    }

    void preprocessorLine() {
        GlslItem item;
        item.line = line_;
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        item.text = text_.substr(start, pos_ - start);
        item.cost = countTokens(item.text);
        checkStatementLength(item.cost);
        collectIdentifiers(&item);
        items_.push_back(std::move(item));
    }

    void startItem() {
        inItem_ = true;
        start_ = pos_;
        current_ = GlslItem{};
        current_.line = line_;
        // Bracket, loop and statement state start fresh with each item.
        open_.clear();
        loops_.clear();
        braces_ = parens_ = 0;
        statementBase_ = 0;
        statementTokens_ = 0;
        statementWords_ = 0;
        declaration_ = false;
        sawAssignment_ = false;
        isFunction_ = false;
        lastIdentifier_.clear();
        prev_ = prevPrev_ = Seen{};
    }

    void countToken(char c) {
        // A token inside a loop counts kGlslLoopWeight instead of 1.
        current_.cost += loops_.empty() ? 1 : kGlslLoopWeight;
        checkStatementLength(++statementTokens_);
        // Inside an array size only one token may come before ']': "[4]" passes, "[2+2]" fails at
        // '+'. The '[' itself is counted before it is pushed, so it is not included.
        if (c != ']' && inSize() && ++sizeTokens_ > 1) badSize();
    }

    void checkStatementLength(uint64_t tokens) {
        if (tokens > kMaxGlslStatementTokens && error_.message.empty())
            report(line_, "a GLSL statement longer than " + std::to_string(kMaxGlslStatementTokens) + " tokens");
    }

    void identifier() {
        const size_t start = pos_;
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_])) ++pos_;
        lastIdentifier_ = text_.substr(start, pos_ - start);
        // Records the bracket depth where the loop starts; the loop ends at a ';' or '}' that
        // brings the depth back there.
        if (lastIdentifier_ == "for" || lastIdentifier_ == "while" || lastIdentifier_ == "do")
            loops_.push_back(open_.size());
        current_.identifiers.push_back(lastIdentifier_);
        // An identifier as a size, as in 'float a[N]', is refused: sizes must be literals.
        if (inSize()) badSize();
        // 'struct Light' remembers Light so the '}' of its body can store its weight.
        if (prev_.kind == Seen::Word && prev_.text == "struct") structName_ = lastIdentifier_;
        // Known types are builtins and structs seen so far, from the model or this split; a
        // builtin weighs 1.
        if (isType(lastIdentifier_)) typeWeight_ = weightOf(lastIdentifier_);
        // The second word at the statement's own depth, right after another word, marks a
        // declaration: 'vec4 a' does, 'return a' does not.
        if (open_.size() == statementBase_ && ++statementWords_ == 2 && prev_.kind == Seen::Word &&
            !startsExpression(prev_.text))
            declaration_ = true;
        see(Seen::Word, lastIdentifier_);
    }

    void number() {
        const size_t start = pos_;
        while (pos_ < text_.size() && (isIdentifierChar(text_[pos_]) || text_[pos_] == '.')) ++pos_;
        see(Seen::Number, text_.substr(start, pos_ - start));
        if (inSize()) {
            // prev_ now holds this number, since see() has just run.
            sizeValue_ = integerValue(prev_.text);
            if (sizeValue_ == 0 || sizeValue_ > uint64_t(kMaxArraySize)) badSize();
        }
    }

    void symbol(char c) {
        // Measured before this symbol changes the depth.
        const bool topLevel = braces_ == 0 && parens_ == 0;
        // After a top-level '=', a '(' is a call in the initialiser, so 'float x = f(1);' is not
        // taken as defining f.
        if (c == '=' && topLevel) sawAssignment_ = true;
        // 'vec4 shade(vec2 uv)' names the item's function shade. A prototype is named too but ends
        // in ';'. 'layout(' is excluded as a qualifier.
        if (c == '(' && topLevel && current_.function.empty() && !sawAssignment_ && prev_.kind == Seen::Word &&
            lastIdentifier_ != "layout") {
            current_.function = lastIdentifier_;
            if (current_.function == "main")
                return report(current_.line, "a glsl block cannot define main(): each pass's main() is generated");
        }
        if (c == '(' || c == '{' || c == '[') {
            if (open_.size() >= size_t(kMaxGlslNesting))
                return report(line_, "GLSL nested more than " + std::to_string(kMaxGlslNesting) + " deep");
        }
        if ((c == ')' || c == '}' || c == ']') && !closes(c))
            return report(line_, std::string("'") + c + "' without its opening bracket");
        bool declares = false;
        if (c == '(') push(Open::Paren);
        if (c == '[') openBracket();
        if (c == ']') declares = closeBracket();
        if (c == ')') pop();
        if (c == '{') {
            if (braces_ == 0 && prev_.kind == Seen::Symbol && prev_.text == ")") isFunction_ = true;
            // 'struct S {' or 'uniform B {' opens a Body, whose names after '}' are declared; '=
            // {', ') {' and 'else {' open a plain Brace.
            const bool body = prev_.kind == Seen::Word && !startsExpression(prev_.text);
            push(body ? Open::Body : Open::Brace);
            // Cost at the brace, so the matching '}' can tell how much the body added.
            bodyStarts_.push_back(current_.cost);
        }
        if (c == '}') {
            // A named struct's weight is what its body cost, tokens plus array elements, at least
            // 1; arrays of that struct later multiply by it.
            declares = open_.back() == Open::Body;
            if (declares && !structName_.empty())
                typeWeights_[structName_] = std::max<uint64_t>(1, current_.cost - bodyStarts_.back());
            structName_.clear();
            pop();
            bodyStarts_.pop_back();
        }
        // In 'float a, b[3]' the ',' is marked, so b's '[' is taken as a size.
        if (c == ',' && declaration_ && open_.size() == statementBase_) declares = true;
        see(Seen::Symbol, std::string(1, c));
        prev_.declares = declares;
        if (c == ';' || c == '}')
            while (!loops_.empty() && loops_.back() == open_.size()) loops_.pop_back();
        if (c == ';' || c == '{' || c == '}') newStatement();
        // A function ends at the '}' that returns to brace depth 0; a struct or block with a body
        // ends only at its ';'.
        if (c == '}' && braces_ == 0 && isFunction_) {
            finishItem(pos_ + 1);
        } else if (c == ';' && braces_ == 0 && parens_ == 0) {
            finishItem(pos_ + 1);
        }
    }

    // '[' after a type, or after a name being declared, holds an array size.
    void openBracket() {
        // 'float[3] a' and 'float a[3]' hold sizes; 'return a[3]' and 'x = a[3]' index. A '['
        // right after a size's ']' is the next dimension.
        const bool afterType = prev_.kind == Seen::Word && isType(prev_.text);
        const bool afterName = prev_.kind == Seen::Word &&
                               ((prevPrev_.kind == Seen::Word && !startsExpression(prevPrev_.text)) || prevPrev_.declares);
        const bool nextDimension = prev_.kind == Seen::Symbol && prev_.text == "]" && prev_.declares;
        const bool size = afterType || afterName || nextDimension;
        // A new declarator restarts the product of sizes; a further dimension keeps it.
        if (size && !nextDimension) dimensions_ = 1;
        push(size ? Open::Size : Open::Square);
        sizeTokens_ = 0;
        sizeValue_ = 0;
    }

    // True when the bracket held a size, whose elements then count in the item's cost.
    bool closeBracket() {
        // The item gains the new elements less those already counted. With weight 1, 'float
        // m[2][3]' adds 2 - 1 = 1 at the first ']' and 6 - 2 = 4 at the second. With weight 5, 'L
        // a[4]' adds 20 - 5 = 15; an empty '[]' counts as size 1.
        const bool size = pop() == Open::Size;
        if (!size) return false;
        const uint64_t before = cappedProduct(dimensions_, typeWeight_);
        dimensions_ = cappedProduct(dimensions_, std::max<uint64_t>(sizeValue_, 1));
        current_.cost = std::min(kCostCap, current_.cost + cappedProduct(dimensions_, typeWeight_) - before);
        return true;
    }

    void badSize() {
        if (error_.message.empty())
            report(line_, "an array size in GLSL code must be a whole number from 1 to " +
                              std::to_string(kMaxArraySize) + " (or left out before an initial value)");
    }

    bool closes(char c) const {
        if (open_.empty()) return false;
        const Open top = open_.back();
        if (c == ')') return top == Open::Paren;
        if (c == ']') return top == Open::Square || top == Open::Size;
        return top == Open::Brace || top == Open::Body;
    }

    bool inSize() const { return !open_.empty() && open_.back() == Open::Size; }

    void newStatement() {
        // A statement's depth is where it began, so words inside its brackets do not count towards
        // a declaration.
        statementBase_ = open_.size();
        statementTokens_ = 0;
        statementWords_ = 0;
        declaration_ = false;
        // The weight resets so a type from one statement does not size arrays in the next.
        typeWeight_ = 1;
    }

    void see(Seen::Kind kind, std::string text) {
        prevPrev_ = std::move(prev_);
        prev_ = Seen{kind, std::move(text), false};
    }

    bool isType(const std::string& word) const { return isBuiltinType(word) || typeWeights_.count(word) != 0; }

    uint64_t weightOf(const std::string& word) const {
        const auto found = typeWeights_.find(word);
        return found == typeWeights_.end() ? 1 : found->second;
    }

    void push(Open kind) {
        open_.push_back(kind);
        if (kind == Open::Paren) ++parens_;
        if (kind == Open::Brace || kind == Open::Body) ++braces_;
    }

    Open pop() {
        const Open kind = open_.back();
        open_.pop_back();
        if (kind == Open::Paren) --parens_;
        if (kind == Open::Brace || kind == Open::Body) --braces_;
        return kind;
    }

    // Overwrites any earlier error; reports that may follow another check error_ first.
    void report(int line, const std::string& message) { error_ = {line, "error: " + message}; }

    void finishItem(size_t end) {
        // The text runs from the item's first token to `end`, comments and blank lines inside
        // included.
        current_.text = text_.substr(start_, end - start_);
        items_.push_back(std::move(current_));
        inItem_ = false;
    }

    // Used only for preprocessor lines, whose words are not scanned token by token.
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
    std::unordered_map<std::string, uint64_t>& typeWeights_;  // struct name → its elements
    bool atLineStart_ = true;
    bool inItem_ = false;
    size_t start_ = 0;
    GlslItem current_;
    std::vector<Open> open_;  // the open brackets, innermost last
    std::vector<uint64_t> bodyStarts_;  // the item's cost where each open brace began
    std::vector<size_t> loops_;  // the bracket depth of each loop the text is in
    int braces_ = 0;
    int parens_ = 0;
    size_t statementBase_ = 0;
    uint64_t statementTokens_ = 0;
    int statementWords_ = 0;
    bool declaration_ = false;  // the statement began with two words: a type and a name
    uint64_t typeWeight_ = 1;   // elements of one value of the statement's latest type
    uint64_t dimensions_ = 1;   // product of the current declarator's sizes
    int sizeTokens_ = 0;
    uint64_t sizeValue_ = 0;
    std::string structName_;
    bool sawAssignment_ = false;
    bool isFunction_ = false;
    std::string lastIdentifier_;
    Seen prev_, prevPrev_;
    Diagnostic error_;
};

}  // namespace

bool splitGlsl(const EffectModel& model, std::vector<GlslItem>* items, Diagnostic* error) {
    items->clear();
    std::unordered_map<std::string, uint64_t> typeWeights;
    // Model structs are weighed by their scalar count, at least 1; a struct defined in GLSL gets
    // its weight from its body's cost instead.
    for (const StructDecl& decl : model.structs) typeWeights[decl.name] = std::max<uint64_t>(1, decl.footprint.scalars);
    // All chunks share the type map, so a struct from an earlier chunk is a type in later ones.
    // The first failing chunk stops the split and keeps the items found so far.
    for (const GlslChunk& chunk : model.glsl)
        if (!Splitter(chunk, items, &typeWeights).run(error)) return false;
    return true;
}

}  // namespace fx
