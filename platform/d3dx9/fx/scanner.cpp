/*
 * Turns effect source into tokens on demand. next skips whitespace and comments while counting
 * lines, then reads one identifier, number or single-character symbol. peek runs next and then
 * restores the position and the line. rawBlock instead copies a glsl block verbatim, ending it by
 * brace depth. Each failure becomes an Invalid token carrying the message and the line where the
 * trouble began.
 */
#include "scanner.h"

#include "limits.h"
#include "source_text.h"

#include <cctype>

namespace fx {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

Token invalid(int line, const std::string& message) { return {Token::Invalid, message, line}; }

}  // namespace

// Returns true both at the start of a token and at the end of the text. Newlines are counted here,
// so next can stamp a token with the line it starts on.
bool Scanner::skipSpaceAndComments(Token* problem) {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos_;
        } else {
            // skipComment advances line_ over a block comment, so the opening line is kept in
            // order to report an unclosed comment where it began.
            const int commentLine = line_;
            const Comment comment = skipComment(text_, &pos_, &line_);
            if (comment == Comment::None) return true;
            if (comment == Comment::Unclosed) {
                *problem = invalid(commentLine, "comment has no closing '*/'");
                return false;
            }
        }
    }
    return true;
}

// Decimal and hexadecimal integers, decimals with an exponent; an 'f' suffix is allowed on
// decimals. Digits run into letters or a second '.' make a malformed number.
void Scanner::scanNumber(Token* token) {
    const size_t start = pos_;
    bool wellFormed = true;
    if (text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0) {
        pos_ += 2;
        const size_t digits = pos_;
        while (pos_ < text_.size() && isHexDigit(text_[pos_])) ++pos_;
        // "0x" with no hexadecimal digit after it, as in "0xg", is malformed.
        wellFormed = pos_ > digits;
    } else {
        while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        // The fraction may have no digits, so "1." is well formed; ".5" also gets here because
        // next lets a '.' followed by a digit start a number.
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            const size_t digits = pos_;
            while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
            // An exponent needs digits, so "1e" and "1e+" are malformed.
            wellFormed = pos_ > digits;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'f' || text_[pos_] == 'F')) ++pos_;
    }
    // Letters, digits and dots left over are swallowed into the same token, so "1.2.3" or "12ab"
    // gives one error instead of a run of tokens.
    if (pos_ < text_.size() && (isIdentifierChar(text_[pos_]) || text_[pos_] == '.')) wellFormed = false;
    while (pos_ < text_.size() && (isIdentifierChar(text_[pos_]) || text_[pos_] == '.')) ++pos_;
    const size_t length = pos_ - start;
    // Length is checked before form, so an over-long number is reported by its length even when it
    // is also malformed.
    if (length > kMaxTokenBytes) {
        *token = invalid(token->line, "number longer than " + std::to_string(kMaxTokenBytes) + " characters");
    } else if (!wellFormed) {
        *token = invalid(token->line, "malformed number '" + text_.substr(start, length) + "'");
    } else {
        token->kind = Token::Number;
        token->text = text_.substr(start, length);
    }
}

Token Scanner::next() {
    Token token;
    if (!skipSpaceAndComments(&token)) return token;
    token.line = line_;
    // At the end of the text the token stays End, carrying the line reached.
    if (pos_ >= text_.size()) return token;
    const size_t start = pos_;
    const char c = text_[pos_];
    if (isIdentifierStart(c)) {
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_])) ++pos_;
        if (pos_ - start > kMaxTokenBytes)
            return invalid(token.line, "name longer than " + std::to_string(kMaxTokenBytes) + " characters");
        token.kind = Token::Identifier;
    } else if (isDigit(c) || (c == '.' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) {
        scanNumber(&token);
        return token;
    } else {
        // Every other character becomes a symbol on its own, so a two-character operator arrives
        // as two tokens.
        ++pos_;
        token.kind = Token::Symbol;
    }
    token.text = text_.substr(start, pos_ - start);
    return token;
}

Token Scanner::peek() {
    const size_t savedPos = pos_;
    const int savedLine = line_;
    Token token = next();
    pos_ = savedPos;
    line_ = savedLine;
    return token;
}

bool Scanner::rawBlock(std::string* body, int* firstLine, Token* problem) {
    const size_t start = pos_;
    const int openLine = line_;
    *firstLine = line_;
    // Depth starts at 1 because the caller has already consumed the opening '{'. The body excludes
    // the matching '}', which is consumed.
    int depth = 1;
    while (pos_ < text_.size()) {
        const int commentLine = line_;
        const Comment comment = skipComment(text_, &pos_, &line_);
        if (comment == Comment::Unclosed) {
            *problem = invalid(commentLine, "comment has no closing '*/'");
            return false;
        }
        // Braces inside comments are not counted. A skipped line comment stops at its newline,
        // which the next iteration counts.
        if (comment == Comment::Skipped) continue;
        const char c = text_[pos_];
        if (c == '\n') ++line_;
        if (c == '{') ++depth;
        if (c == '}' && --depth == 0) {
            *body = text_.substr(start, pos_ - start);
            ++pos_;
            return true;
        }
        ++pos_;
    }
    *problem = invalid(openLine, "glsl block has no closing '}'");
    return false;
}

}  // namespace fx
