// Tokens of the effect language, with the line each starts on.
#pragma once

#include <string>

namespace fx {

struct Token {
    // Invalid: text that is no token (an unclosed comment, a malformed number, an over-long
    // name); its text is the message.
    enum Kind { Identifier, Number, Symbol, End, Invalid } kind = End;
    std::string text;
    int line = 1;
};

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {}

    Token next();
    Token peek();
    // After an opening '{' has been read: the raw text up to the matching '}' (comments
    // are skipped when counting braces), which is consumed. False, with an Invalid token in
    // *problem, when the text or a comment does not end.
    bool rawBlock(std::string* body, int* firstLine, Token* problem);
    int line() const { return line_; }

private:
    // False, with an Invalid token in *problem, at an unclosed comment.
    bool skipSpaceAndComments(Token* problem);
    void scanNumber(Token* token);

    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace fx
