/*
 * Turns the bytes after the header into the token stream that the parser pulls one token at a time
 * through peek() and next(). Text input skips blanks, commas, semicolons and comments, then reads
 * braces, quoted strings, angle-bracket GUIDs, names and numbers. Binary input reads 16-bit codes;
 * a list code only records its kind and length in listKind_ and listLeft_, and the following scans
 * return its elements one by one until listLeft_ reaches zero. The text_, number_ and integer_
 * fields always describe the last token scanned.
 */
#include "x_tokens.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace d3dx {

namespace {

// Binary token codes.
enum : uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
};

// Commas and semicolons count as blanks, so text separators never reach the parser; the range '\t'
// to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool blank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == ',' || c == ';'; }

// Names may hold any byte beyond ASCII (exporters write UTF-8 names).
bool nameStart(uint8_t c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool nameChar(uint8_t c) { return nameStart(c) || std::isdigit(c) || c == '-' || c == '.'; }
// Signs, dots and exponents are accepted anywhere in the run. For example, "1-2" is scanned as one
// run, which both parses in textNumber() reject, so it becomes Other.
bool numberChar(uint8_t c) { return std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }

}  // namespace

XTokens::XTokens(const uint8_t* data, size_t size, bool binary, bool doubles, size_t maxNameLength)
    : data_(data), size_(size), binary_(binary), doubles_(doubles), maxNameLength_(maxNameLength) {}

// A token is scanned only once: the cached kind and the text or number it filled in stay until
// next() clears peeked_.
XToken XTokens::peek() {
    if (!peeked_) {
        peekedToken_ = scan();
        peeked_ = true;
    }
    return peekedToken_;
}

XToken XTokens::next() {
    const XToken token = peek();
    peeked_ = false;
    return token;
}

// A text number needs at least one byte and a binary one at least four, so the remaining bytes
// bound how many numbers can follow. With 100 binary bytes left, 25 numbers pass and a count of 26
// fails before anything is resized.
bool XTokens::canHold(uint64_t count) const {
    const uint64_t bytesPerNumber = binary_ ? 4 : 1;
    const uint64_t left = size_ - pos_;
    return count <= left / bytesPerNumber;
}

void XTokens::skipList() {
    if (listLeft_ == 0 || peeked_) return;
    // Only float lists in 0064 files use 8 bytes per element; integers are always 4.
    const size_t width = listKind_ == XToken::Float && doubles_ ? 8 : 4;
    pos_ += size_t(listLeft_) * width;  // the list's length was checked when it started
    listLeft_ = 0;
}

XToken XTokens::scan() { return binary_ ? scanBinary() : scanText(); }

XToken XTokens::scanText() {
    for (;;) {
        while (pos_ < size_ && blank(data_[pos_])) ++pos_;
        if (pos_ >= size_) return XToken::End;
        const uint8_t c = data_[pos_];
        // After a '#' or '//' comment, the loop skips blanks again, because more blanks or another
        // comment may follow.
        const bool slashes = c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/';
        if (c != '#' && !slashes) break;
        while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
    }
    const uint8_t c = data_[pos_];
    if (c == '{') {
        ++pos_;
        return XToken::OpenBrace;
    }
    if (c == '}') {
        ++pos_;
        return XToken::CloseBrace;
    }
    if (c == '"') {
        const size_t start = ++pos_;
        while (pos_ < size_ && data_[pos_] != '"') ++pos_;
        // An unterminated string is an error, as is one whose byte count between the quotes
        // exceeds the limit.
        if (pos_ >= size_ || pos_ - start > maxNameLength_) return XToken::Error;
        text_.assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        ++pos_;
        return XToken::String;
    }
    if (c == '<') {
        while (pos_ < size_ && data_[pos_] != '>') ++pos_;
        if (pos_ >= size_) return XToken::Error;
        ++pos_;
        return XToken::Guid;
    }
    if (nameStart(c)) {
        const size_t start = pos_;
        while (pos_ < size_ && nameChar(data_[pos_])) ++pos_;
        if (pos_ - start > maxNameLength_) return XToken::Error;
        text_.assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        return XToken::Name;
    }
    if (numberChar(c)) return textNumber();
    ++pos_;
    return XToken::Other;
}

XToken XTokens::textNumber() {
    const char* start = reinterpret_cast<const char*>(data_ + pos_);
    size_t length = 0;
    while (pos_ + length < size_ && numberChar(data_[pos_ + length])) ++length;
    pos_ += length;
    const char* end = start + length;
    uint32_t whole = 0;
    // Parsing into uint32_t refuses a '-' sign and anything above 4294967295, so "-1" and
    // "4294967296" go on to the double parse and come out as Float, which integer() refuses.
    auto [wholeEnd, wholeError] = std::from_chars(start, end, whole);
    if (wholeError == std::errc() && wholeEnd == end) {
        integer_ = whole;
        number_ = whole;
        return XToken::Integer;
    }
    const char* digits = *start == '+' ? start + 1 : start;  // from_chars takes no leading '+'
    double value = 0;
    auto [realEnd, realError] = std::from_chars(digits, end, value);
    // Not a number a value can take ("..." in a template's restrictions, "1.2.3"): what reads
    // a value refuses it.
    if (realError != std::errc() || realEnd != end || !std::isfinite(value)) return XToken::Other;
    number_ = value;
    integer_ = 0;
    return XToken::Float;
}

bool XTokens::take(size_t bytes, const uint8_t** at) {
    // Writing the test as a subtraction cannot overflow, because pos_ never passes size_.
    if (bytes > size_ - pos_) return false;
    *at = data_ + pos_;
    pos_ += bytes;
    return true;
}

bool XTokens::takeCount(uint32_t* count) {
    const uint8_t* at = nullptr;
    if (!take(4, &at)) return false;
    std::memcpy(count, at, 4);
    return true;
}

XToken XTokens::listElement() {
    const uint8_t* at = nullptr;
    --listLeft_;
    if (listKind_ == XToken::Integer) {
        if (!take(4, &at)) return XToken::Error;
        std::memcpy(&integer_, at, 4);
        number_ = integer_;
        return XToken::Integer;
    }
    if (doubles_) {
        if (!take(8, &at)) return XToken::Error;
        std::memcpy(&number_, at, 8);
    } else {
        float value = 0;
        if (!take(4, &at)) return XToken::Error;
        std::memcpy(&value, at, 4);
        number_ = value;
    }
    if (!std::isfinite(number_)) return XToken::Error;
    integer_ = 0;
    return XToken::Float;
}

XToken XTokens::scanBinary() {
    for (;;) {
        // Pending list elements come before any new code.
        if (listLeft_ > 0) return listElement();
        if (pos_ >= size_) return XToken::End;
        const uint8_t* at = nullptr;
        uint16_t code = 0;
        if (!take(2, &at)) return XToken::Error;
        std::memcpy(&code, at, 2);
        uint32_t count = 0;
        switch (code) {
            case kComma:
            case kSemicolon: continue;
            // Keywords in binary files arrive as the Name "template", so object() matches both
            // forms with the same text.
            case kTemplate: text_ = "template"; return XToken::Name;  // as the text form spells it
            case kOpenBrace: return XToken::OpenBrace;
            case kCloseBrace: return XToken::CloseBrace;
            case kName:
            case kString: {
                if (!takeCount(&count) || count > maxNameLength_ || !take(count, &at)) return XToken::Error;
                text_.assign(reinterpret_cast<const char*>(at), count);
                if (code == kName) return XToken::Name;
                // The terminator is written as a word or as a double word.
                uint16_t terminator = 0;
                // The following word is only looked at: it is consumed only when it is a
                // separator, together with a zero word that may follow it.
                if (size_ - pos_ >= 2) std::memcpy(&terminator, data_ + pos_, 2);
                if (terminator == kComma || terminator == kSemicolon) {
                    pos_ += 2;
                    if (size_ - pos_ >= 2 && data_[pos_] == 0 && data_[pos_ + 1] == 0) pos_ += 2;
                }
                return XToken::String;
            }
            case kInteger:
                if (!takeCount(&integer_)) return XToken::Error;
                number_ = integer_;
                return XToken::Integer;
            case kGuid: return take(16, &at) ? XToken::Guid : XToken::Error;
            case kIntegerList:
            case kFloatList: {
                if (!takeCount(&count)) return XToken::Error;
                const uint64_t width = code == kFloatList && doubles_ ? 8 : 4;
                // The whole list is bounded against the remaining bytes here. For example, 3
                // doubles need 24 bytes. This check lets listElement() and skipList() advance pos_
                // without any further bounds check.
                if (uint64_t(count) * width > size_ - pos_) return XToken::Error;
                listKind_ = code == kIntegerList ? XToken::Integer : XToken::Float;
                listLeft_ = count;
                continue;
            }
            default: return XToken::Other;  // template keywords and punctuation
        }
    }
}

}  // namespace d3dx
