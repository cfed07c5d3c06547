#include "scanner.h"

#include "source_text.h"

#include <cctype>

namespace fx {

namespace {
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

void Scanner::skipSpaceAndComments() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++pos_;
        } else if (!skipComment(text_, &pos_, &line_)) {
            return;
        }
    }
}

Token Scanner::next() {
    skipSpaceAndComments();
    Token token;
    token.line = line_;
    if (pos_ >= text_.size()) return token;
    const size_t start = pos_;
    const char c = text_[pos_];
    if (isIdentifierStart(c)) {
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_])) ++pos_;
        token.kind = Token::Identifier;
    } else if (isDigit(c) || (c == '.' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) {
        // Decimal and hexadecimal integers, decimals with exponent; an 'f' suffix is allowed.
        if (text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0) {
            pos_ += 2;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        } else {
            while (pos_ < text_.size() && (isDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
                ++pos_;
                if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
                while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
            }
            if (pos_ < text_.size() && (text_[pos_] == 'f' || text_[pos_] == 'F')) ++pos_;
        }
        token.kind = Token::Number;
    } else {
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

bool Scanner::rawBlock(std::string* body, int* firstLine) {
    const size_t start = pos_;
    *firstLine = line_;
    int depth = 1;
    while (pos_ < text_.size()) {
        if (skipComment(text_, &pos_, &line_)) continue;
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
    return false;
}

}  // namespace fx
