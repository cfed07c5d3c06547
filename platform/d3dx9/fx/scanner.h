// Tokens of the effect language, with the line each starts on.
#pragma once

#include <string>

namespace fx {

struct Token {
    enum Kind { Identifier, Number, Symbol, End } kind = End;
    std::string text;
    int line = 1;
};

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    Token next();
    Token peek();
    // After an opening '{' has been read: the raw text up to the matching '}' (comments
    // are skipped when counting braces), which is consumed. False when the text ends first.
    bool rawBlock(std::string* body, int* firstLine);
    int line() const { return line_; }

private:
    void skipSpaceAndComments();

    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace fx
