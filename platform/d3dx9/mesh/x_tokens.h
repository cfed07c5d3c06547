// The tokens of a .x file, text or binary, behind one interface. Separators (commas and
// semicolons) are skipped; binary integer and float lists come out one number at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace d3dx {

// Names and strings (frame, mesh and material names, texture file names) are at most this long
// for D3DX; a longer one is an error.
constexpr size_t kMaxXNameLength = 255;
// The same limit for the files handed to Assimp: the longest text its strings hold.
constexpr size_t kMaxImporterNameLength = 1023;

enum class XToken { End, Error, Name, String, Integer, Float, Guid, OpenBrace, CloseBrace, Other };

class XTokens {
public:
    // `data` holds the file after its 16-byte header; a longer name or string is an error.
    XTokens(const uint8_t* data, size_t size, bool binary, bool doubles, size_t maxNameLength);

    // The kind of the next token, without taking it.
    XToken peek();
    // Takes the next token. Name and String fill text(), Integer and Float fill number().
    XToken next();
    const std::string& text() const { return text_; }
    double number() const { return number_; }
    uint32_t integer() const { return integer_; }

    // True when the rest of the file can hold `count` more numbers: what a count read from the
    // file must pass before anything is sized by it.
    bool canHold(uint64_t count) const;
    // In a binary number list: drops its remaining numbers at once.
    void skipList();

private:
    XToken scan();
    XToken scanText();
    XToken scanBinary();
    XToken textNumber();
    XToken listElement();
    bool take(size_t bytes, const uint8_t** at);
    bool takeCount(uint32_t* count);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool binary_;
    bool doubles_;
    size_t maxNameLength_;
    bool peeked_ = false;
    XToken peekedToken_ = XToken::End;
    XToken listKind_ = XToken::End;  // Integer or Float while inside a binary list
    uint32_t listLeft_ = 0;
    std::string text_;
    double number_ = 0;
    uint32_t integer_ = 0;
};

}  // namespace d3dx
