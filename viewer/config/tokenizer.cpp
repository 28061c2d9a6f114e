#include "tokenizer.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "errors.h"

namespace tutorel {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isBlank(char c) { return c != 0 && static_cast<unsigned char>(c) <= 32; }
bool continuesFloat(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }
bool isFloatSuffix(char c) {
    return c == 'c' || c == 'C' || c == 'd' || c == 'D' || c == 's' || c == 'S';
}

// Character codes beyond this are no characters; a longer run of digits
// stops counting here so that the value cannot overflow.
constexpr std::uint32_t lastCharacterCode = 0x10FFFF;

void appendCode(std::u16string& text, std::uint32_t code) {
    if (code > lastCharacterCode) {
        text.push_back(u'\uFFFD');
    } else if (code >= 0x10000) {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        text.push_back(static_cast<char16_t>(code));
    }
}

} // namespace

std::size_t MemoryByteSource::read(char* destination, std::size_t capacity) {
    const std::size_t n = capacity < rest_.size() ? capacity : rest_.size();
    std::memcpy(destination, rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
}

DialectTokenizer::DialectTokenizer(ByteSource& source) : source_(source), buffer_(bufferSize + 1, 0) {
    refill(0);
    nextToken();
}

void DialectTokenizer::refill(std::size_t keepFrom) {
    if (cut_ < filled_) buffer_[cut_] = hiddenAtCut_;
    const std::size_t kept = filled_ - keepFrom;
    std::memmove(buffer_.data(), buffer_.data() + keepFrom, kept);
    pos_ -= keepFrom;
    tokenStart_ = tokenStart_ >= keepFrom ? tokenStart_ - keepFrom : 0;
    filled_ = kept;
    while (!sourceDone_ && filled_ < bufferSize) {
        const std::size_t n = source_.read(buffer_.data() + filled_, bufferSize - filled_);
        if (n == 0) sourceDone_ = true;
        filled_ += n;
    }
    if (sourceDone_) {
        cut_ = filled_;
    } else {
        std::size_t lastLineFeed = filled_;
        for (std::size_t i = filled_; i > pos_; --i) {
            if (buffer_[i - 1] == '\n') {
                lastLineFeed = i - 1;
                break;
            }
        }
        if (lastLineFeed == filled_) {
            cut_ = filled_;
            buffer_[cut_] = 0;
            fail("Line too long");
        }
        cut_ = lastLineFeed + 1;
    }
    hiddenAtCut_ = buffer_[cut_];
    buffer_[cut_] = 0;
}

TokenKind DialectTokenizer::nextToken() {
    floatSuffix_ = 0;
    if (charMode_) {
        if (atCut()) refill(pos_);
        tokenStart_ = pos_;
        const char c = at(pos_);
        tokenChar_ = c;
        if (c == 0) {
            tokenEnd_ = pos_;
            return token_ = endOfData;
        }
        if (c == '\n') ++line_;
        tokenEnd_ = ++pos_;
        return token_ = static_cast<TokenKind>(static_cast<unsigned char>(c));
    }

    for (;;) {
        if (atCut()) refill(pos_);
        const char c = at(pos_);
        if (!isBlank(c)) break;
        if (c == '\n') ++line_;
        ++pos_;
    }
    tokenStart_ = pos_;
    const char c = at(pos_);
    tokenChar_ = c;
    if (c == 0) {
        token_ = endOfData;
    } else if (isLetter(c)) {
        while (isLetter(at(pos_)) || isDigit(at(pos_))) ++pos_;
        token_ = symbolToken;
    } else if (c == '"') {
        readDoubleQuoted();
    } else if (c == '\'' || c == '#') {
        readQuotedPieces();
    } else if (c == '$') {
        ++pos_;
        while (isHexDigit(at(pos_))) ++pos_;
        token_ = integerToken;
    } else if (c == '-' || isDigit(c)) {
        readNumber();
    } else {
        ++pos_;
        token_ = static_cast<TokenKind>(static_cast<unsigned char>(c));
    }
    tokenEnd_ = pos_;
    return token_;
}

void DialectTokenizer::readDoubleQuoted() {
    stringValue_.clear();
    ++pos_;
    for (;;) {
        const char c = at(pos_);
        if (c == 0) {
            // The buffer's cut, not the data's end: the string goes on in
            // the next block.
            if (atCut()) {
                refill(tokenStart_);
                continue;
            }
            fail("Invalid string constant");
        }
        ++pos_;
        if (c == '"') {
            if (at(pos_) != '"') break;
            ++pos_;
        } else if (c == '\n') {
            ++line_;
        }
        stringValue_.push_back(c);
    }
    token_ = stringToken;
}

void DialectTokenizer::readQuotedPieces() {
    stringValue_.clear();
    wideValue_.clear();
    bool wide = false;
    for (;;) {
        const char c = at(pos_);
        if (c == '\'') {
            ++pos_;
            for (;;) {
                const char inside = at(pos_);
                if (inside == 0 || inside == '\n' || inside == '\r') fail("Invalid string constant");
                ++pos_;
                if (inside == '\'') {
                    if (at(pos_) != '\'') break;
                    ++pos_;
                }
                stringValue_.push_back(inside);
                wideValue_.push_back(windows1252ToUnicode(static_cast<unsigned char>(inside)));
            }
        } else if (c == '#') {
            ++pos_;
            std::uint32_t code = 0;
            while (isDigit(at(pos_))) {
                if (code <= lastCharacterCode) code = code * 10 + static_cast<std::uint32_t>(at(pos_) - '0');
                ++pos_;
            }
            if (code >= 256) {
                wide = true;
                appendCode(wideValue_, code);
                stringValue_.push_back('?');
            } else {
                stringValue_.push_back(static_cast<char>(code));
                wideValue_.push_back(windows1252ToUnicode(static_cast<unsigned char>(code)));
            }
        } else {
            break;
        }
    }
    token_ = wide ? wideStringToken : stringToken;
    if (wide) stringValue_ = unicodeToWindows1252(wideValue_);
}

void DialectTokenizer::readNumber() {
    ++pos_;
    while (isDigit(at(pos_))) ++pos_;
    token_ = integerToken;
    while (continuesFloat(at(pos_))) {
        ++pos_;
        token_ = floatToken;
    }
    if (isFloatSuffix(at(pos_))) {
        floatSuffix_ = at(pos_);
        ++pos_;
        token_ = floatToken;
    }
}

std::string DialectTokenizer::tokenString() const {
    if (token_ == stringToken || token_ == wideStringToken) return stringValue_;
    return std::string(buffer_.data() + tokenStart_, tokenEnd_ - tokenStart_);
}

std::u16string DialectTokenizer::tokenWideString() const {
    if (token_ == wideStringToken) return wideValue_;
    std::u16string text;
    for (char c : tokenString()) text.push_back(windows1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

std::int64_t DialectTokenizer::tokenInt() const {
    const std::string text = tokenString();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text[0] == '$') {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(first + 1, last, value, 16);
        if (text.size() == 1 || error != std::errc() || end != last) throw ConvertError::badInteger(text);
        return static_cast<std::int64_t>(value);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last) throw ConvertError::badInteger(text);
    return value;
}

double DialectTokenizer::tokenFloat() const {
    std::string text = tokenString();
    if (floatSuffix_ != 0 && !text.empty()) text.pop_back();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) throw ConvertError::badFloat(text);
    return value;
}

bool DialectTokenizer::tokenSymbolIs(std::string_view text) const {
    return token_ == symbolToken && sameName(tokenString(), text);
}

std::string expectedMessage(TokenKind kind) {
    switch (kind) {
    case symbolToken: return "Identifier expected";
    case stringToken:
    case wideStringToken: return "String expected";
    case integerToken:
    case floatToken: return "Number expected";
    case endOfData: return "''toEOF'' expected";
    default: return "''" + std::string(1, static_cast<char>(kind)) + "'' expected";
    }
}

void DialectTokenizer::checkToken(TokenKind kind) const {
    if (token_ != kind) fail(expectedMessage(kind));
}

void DialectTokenizer::checkTokens(std::initializer_list<TokenKind> kinds) const {
    std::string message;
    for (TokenKind kind : kinds) {
        if (token_ == kind) return;
        if (!message.empty()) message += "\r\nor ";
        message += expectedMessage(kind);
    }
    fail(message);
}

void DialectTokenizer::checkTokenSymbol(std::string_view text) const {
    if (!tokenSymbolIs(text)) fail(std::string(text) + " expected");
}

void DialectTokenizer::fail(std::string_view message) const { throw ParserError(message, line_); }

} // namespace tutorel
