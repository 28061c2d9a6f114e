// The tokenizer of the viewer's configuration dialect.
//
// It reads bytes (Windows-1252) from a ByteSource through a buffer of
// bufferSize bytes. Each refill keeps the unread rest, fills the buffer up and
// cuts it after its last line feed, so that no token but a double-quoted
// string (the one token that may hold line breaks) can reach the cut; a string
// that does is carried over into the next refill. A line that alone fills the
// buffer fails with "Line too long on line <n>", so memory stays at one buffer
// whatever the input.
//
// Tokens: endOfData (end of data; also a NUL byte in the data), symbolToken
// (identifier), stringToken, integerToken, floatToken, wideStringToken (a
// string holding a character code of 256 or more); any other value is a
// single byte standing for itself ("<", ">", "/", "=", "\", ...). In character
// mode every byte is its own token.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tutorel {

// Where the tokenizer takes its bytes from. read() copies up to `capacity`
// bytes to `destination` and answers how many; 0 means the source is used up.
class ByteSource {
public:
    static constexpr std::size_t unknown = std::size_t(-1);
    virtual ~ByteSource() = default;
    virtual std::size_t read(char* destination, std::size_t capacity) = 0;
    // How many bytes are left, when the source knows; lets a small file
    // take a small buffer.
    virtual std::size_t remaining() const { return unknown; }
};

// Bytes already in memory; the caller keeps them alive while reading.
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(QByteArrayView bytes) : rest_(bytes) {}
    std::size_t read(char* destination, std::size_t capacity) override;
    std::size_t remaining() const override { return std::size_t(rest_.size()); }

private:
    QByteArrayView rest_;
};

using TokenKind = unsigned char;
constexpr TokenKind endOfData = 0;
constexpr TokenKind symbolToken = 1;
constexpr TokenKind stringToken = 2;
constexpr TokenKind integerToken = 3;
constexpr TokenKind floatToken = 4;
constexpr TokenKind wideStringToken = 5;

class DialectTokenizer {
public:
    static constexpr std::size_t bufferSize = 262144;

    // Fills the buffer and reads the first token (character mode off).
    // Throws ParserError ("Line too long", "Invalid string constant").
    // A smaller capacity gives the same tokens as long as no line exceeds it.
    explicit DialectTokenizer(ByteSource& source, std::size_t capacity = bufferSize);

    // Moves to the next token and answers its kind. Throws ParserError.
    TokenKind nextToken();

    TokenKind token() const { return token_; }
    int line() const { return line_; }
    bool charMode() const { return charMode_; }
    void setCharMode(bool on) { charMode_ = on; }

    // The byte of a single-byte token (in character mode: the byte read).
    char tokenChar() const { return tokenChar_; }
    // For the string kinds the value with its quotes and character codes
    // resolved; for the other kinds the token as written.
    QString tokenString() const;
    // The token as a 64-bit integer; "$" means hexadecimal. Throws
    // ConvertError "'<text>' is not a valid integer value".
    std::int64_t tokenInt() const;
    // The token without its suffix as a floating-point number ("." is the
    // decimal point). Throws ConvertError "'<text>' is not a valid floating
    // point value".
    double tokenFloat() const;
    // True when the token is a symbol equal to `text` without regard to case.
    bool tokenSymbolIs(QStringView text) const;

    // The checks: each throws ParserError "<message> on line <n>".
    void checkToken(TokenKind kind) const;
    void checkTokens(std::initializer_list<TokenKind> kinds) const;
    void checkTokenSymbol(QStringView text) const;

    [[noreturn]] void fail(const QString& message) const;

private:
    // The token's bytes as written (for a string: with its quotes).
    QByteArrayView tokenBytes() const;
    void refill(std::size_t keepFrom);
    char at(std::size_t position) const { return buffer_[position]; }
    bool atCut() const { return pos_ == cut_ && !sourceDone_; }
    void readDoubleQuoted();
    void readQuotedRuns();
    void readNumber();

    ByteSource& source_;
    std::size_t capacity_;      // the buffer's size: the capacity asked for, or less when the data is smaller
    std::vector<char> buffer_;  // capacity_ bytes and a place for the NUL at the cut
    std::size_t filled_ = 0;    // bytes held
    std::size_t cut_ = 0;       // where scanning stops until the next refill
    char hiddenAtCut_ = 0;      // the byte the NUL at the cut stands on
    bool sourceDone_ = false;
    std::size_t pos_ = 0;
    std::size_t tokenStart_ = 0;
    std::size_t tokenEnd_ = 0;
    TokenKind token_ = endOfData;
    char tokenChar_ = 0;
    char floatSuffix_ = 0;       // "c", "d", "s" (either case) after a number, or 0
    QString stringValue_;
    int line_ = 1;
    bool charMode_ = false;
};

}  // namespace tutorel
