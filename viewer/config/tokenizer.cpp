/*
 * Splits a byte stream into tokens: symbols, quoted strings, decimal or $-hexadecimal integers,
 * floats, and single characters. The bytes pass through a buffer of fixed capacity. refill cuts
 * each block just after its last line feed and puts a NUL at the cut, so scanning sees 0 both at
 * the cut and at the end of the data. Only double-quoted strings therefore need a refill in
 * mid-token. The constructor reads the first token, and each nextToken call advances by one. The
 * token accessors convert the current token, and the check methods throw ParserError carrying the
 * current line.
 */
#include "config/tokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "config/errors.h"
#include "storage/text.h"

namespace tutorel {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
// NUL is excluded because it marks the cut and the end of data. Every other byte up to the space,
// including tab, CR and LF, counts as blank.
bool isBlank(char c) { return c != 0 && static_cast<unsigned char>(c) <= 32; }
bool continuesFloat(char c) { return isDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }
bool isFloatSuffix(char c) {
    return c == 'c' || c == 'C' || c == 'd' || c == 'D' || c == 's' || c == 'S';
}

// Character codes beyond this are no characters; a longer run of digits
// stops counting here so that the value cannot overflow.
constexpr std::uint32_t lastCharacterCode = 0x10FFFF;

// Codes past the last character code become U+FFFD, so the overflow-capped values from
// readQuotedRuns still yield exactly one character.
void appendCode(QString& text, std::uint32_t code) {
    if (code > lastCharacterCode)
        text.append(QChar(QChar::ReplacementCharacter));
    else
        text.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
}

// The table is built once, on first use, by decoding all 256 bytes together. The byte is indexed
// as unsigned, so bytes of 128 and above do not give negative positions.
QChar characterOfByte(char byte) {
    static const QString characters = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
        return fromWindows1252(bytes);
    }();
    return characters.at(static_cast<unsigned char>(byte));
}

}  // namespace

// The copy is limited to what is left, and the view is advanced past the bytes handed out. Once
// the view is empty, every call returns 0.
std::size_t MemoryByteSource::read(char* destination, std::size_t capacity) {
    const std::size_t left = static_cast<std::size_t>(rest_.size());
    const std::size_t n = capacity < left ? capacity : left;
    std::memcpy(destination, rest_.data(), n);
    rest_ = rest_.sliced(static_cast<qsizetype>(n));
    return n;
}

// The capacity is clamped to between 1 and the bytes remaining. The buffer is one byte larger so
// that the sentinel NUL fits even when the cut equals capacity_. Calling refill and then nextToken
// leaves the first token ready before any accessor is used.
DialectTokenizer::DialectTokenizer(ByteSource& source, std::size_t capacity)
    : source_(source), capacity_(std::max<std::size_t>(1, std::min(capacity, source.remaining()))),
      buffer_(capacity_ + 1, 0) {
    refill(0);
    nextToken();
}

// The byte hidden under the old sentinel is restored first, so it moves along with the bytes that
// are kept. pos_ and tokenStart_ are shifted by keepFrom. Example with capacity 8 holding
// "ab\ncd\nef" and more input to come: the last line feed is at 5, the cut goes to 6, 'e' is saved
// in hiddenAtCut_, and 0 takes its place.
void DialectTokenizer::refill(std::size_t keepFrom) {
    if (cut_ < filled_) buffer_[cut_] = hiddenAtCut_;
    const std::size_t kept = filled_ - keepFrom;
    std::memmove(buffer_.data(), buffer_.data() + keepFrom, kept);
    pos_ -= keepFrom;
    tokenStart_ = tokenStart_ >= keepFrom ? tokenStart_ - keepFrom : 0;
    filled_ = kept;
    // The loop reads until the buffer is full. A read of 0 means the source is finished, even if
    // it has not yet reported that nothing remains.
    while (!sourceDone_ && filled_ < capacity_) {
        const std::size_t n = source_.read(buffer_.data() + filled_, capacity_ - filled_);
        if (n == 0) sourceDone_ = true;
        filled_ += n;
    }
    if (source_.remaining() == 0) sourceDone_ = true;
    if (sourceDone_) {
        cut_ = filled_;
    } else {
        // The search looks only at bytes from pos_ onwards. A block with no line feed after the
        // current position cannot be cut on a line boundary, so that case fails as a line that is
        // too long. The sentinel is placed first, so the buffer stays terminated when fail throws.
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
            fail(errorText(texts::kLineTooLong));
        }
        cut_ = lastLineFeed + 1;
    }
    hiddenAtCut_ = buffer_[cut_];
    buffer_[cut_] = 0;
}

// In character mode every byte, blanks included, is its own token, whose kind is its unsigned
// value. The token kind for the end is endOfData.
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

    // Blanks are skipped across cuts by refilling from pos_. Nothing before the next token is
    // kept.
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
    // Symbols, numbers and $-hexadecimal values do not refill. Each block ends just after a line
    // feed, which stops these scans before the NUL at the cut.
    if (c == 0) {
        token_ = endOfData;
    } else if (isLetter(c)) {
        while (isLetter(at(pos_)) || isDigit(at(pos_))) ++pos_;
        token_ = symbolToken;
    } else if (c == '"') {
        readDoubleQuoted();
    } else if (c == '\'' || c == '#') {
        readQuotedRuns();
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

// A doubled quote stands for one quote, so "a""b" gives a"b. Line feeds may appear inside the
// string and are counted. The collected bytes are decoded through the code page only at the end.
void DialectTokenizer::readDoubleQuoted() {
    QByteArray value;
    ++pos_;
    for (;;) {
        const char c = at(pos_);
        if (c == 0) {
            // The buffer's cut, not the data's end: the string goes on in
            // the next block.
            if (atCut()) {
                // Keeping everything from tokenStart_ preserves the opening quote for tokenBytes.
                // A string that fills a whole block without a line feed fails as a line that is
                // too long.
                refill(tokenStart_);
                continue;
            }
            fail(errorText(texts::kInvalidString));
        }
        ++pos_;
        if (c == '"') {
            if (at(pos_) != '"') break;
            ++pos_;
        } else if (c == '\n') {
            ++line_;
        }
        value.append(c);
    }
    stringValue_ = fromWindows1252(value);
    token_ = stringToken;
}

// This reads runs such as 'ab'#13#10'cd', joining quoted parts and #-codes until some other byte
// follows. A '#' with no digits gives code 0.
void DialectTokenizer::readQuotedRuns() {
    // Quoted bytes and codes below 256 are bytes of the code page, whether
    // or not a higher code makes the value a wide string.
    stringValue_.clear();
    bool wide = false;
    for (;;) {
        const char c = at(pos_);
        if (c == '\'') {
            ++pos_;
            for (;;) {
                const char inside = at(pos_);
                // A quoted part must close on its own line, so NUL, LF and CR fail inside it.
                if (inside == 0 || inside == '\n' || inside == '\r') fail(errorText(texts::kInvalidString));
                ++pos_;
                if (inside == '\'') {
                    if (at(pos_) != '\'') break;
                    ++pos_;
                }
                stringValue_.append(characterOfByte(inside));
            }
        } else if (c == '#') {
            ++pos_;
            std::uint32_t code = 0;
            while (isDigit(at(pos_))) {
                // Accumulation stops once the code passes lastCharacterCode. The largest value
                // reached, 0x10FFFF*10+9, still fits in 32 bits.
                if (code <= lastCharacterCode) code = code * 10 + static_cast<std::uint32_t>(at(pos_) - '0');
                ++pos_;
            }
            if (code >= 256) {
                wide = true;
                appendCode(stringValue_, code);
            } else {
                stringValue_.append(characterOfByte(static_cast<char>(code)));
            }
        } else {
            break;
        }
    }
    token_ = wide ? wideStringToken : stringToken;
}

// The first byte, a '-' or a digit, is consumed unchecked. Any later digit, sign, dot or exponent
// letter makes the token a float; for example, "12" is an integer and "1.5e3" is a float. A
// trailing c, d or s is remembered so that tokenFloat can drop it: "3d" is a float with suffix
// 'd'.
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

// String tokens give their decoded value. Every other token gives its raw bytes decoded through
// the code page.
QString DialectTokenizer::tokenString() const {
    if (token_ == stringToken || token_ == wideStringToken) return stringValue_;
    return fromWindows1252(tokenBytes());
}

// The view points into the buffer, whose contents refill moves, so it is valid only until the next
// token is read.
QByteArrayView DialectTokenizer::tokenBytes() const {
    return QByteArrayView(buffer_.data() + tokenStart_, static_cast<qsizetype>(tokenEnd_ - tokenStart_));
}

// The whole text must parse. Hexadecimal is read unsigned and then cast, so $FFFFFFFFFFFFFFFF
// gives -1. A lone "$" or "-" is rejected.
std::int64_t DialectTokenizer::tokenInt() const {
    const std::string text = tokenBytes().toByteArray().toStdString();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text[0] == '$') {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(first + 1, last, value, 16);
        if (text.size() == 1 || error != std::errc() || end != last) throw ConvertError(errorText(texts::kInvalidInteger, QString::fromLatin1(text)));
        return static_cast<std::int64_t>(value);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last) throw ConvertError(errorText(texts::kInvalidInteger, QString::fromLatin1(text)));
    return value;
}

double DialectTokenizer::tokenFloat() const {
    std::string text = tokenBytes().toByteArray().toStdString();
    // The suffix byte is dropped before parsing, so "2.5d" is read as 2.5.
    if (floatSuffix_ != 0 && !text.empty()) text.pop_back();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) throw ConvertError(errorText(texts::kInvalidFloat, QString::fromLatin1(text)));
    return value;
}

bool DialectTokenizer::tokenSymbolIs(QStringView text) const {
    return token_ == symbolToken && sameName(tokenString(), text);
}

namespace {

// The message a failed check gives for one kind: "Identifier expected",
// "String expected", "Number expected", "''<'' expected", "''toEOF'' expected".
QString expectedMessage(TokenKind kind) {
    switch (kind) {
    case symbolToken: return errorText(texts::kIdentifierExpected);
    case stringToken:
    case wideStringToken: return errorText(texts::kStringExpected);
    case integerToken:
    case floatToken: return errorText(texts::kNumberExpected);
    case endOfData: return errorText(texts::kCharExpected, QStringLiteral("toEOF"));
    default: return errorText(texts::kCharExpected, characterOfByte(static_cast<char>(kind)));
    }
}

}  // namespace

void DialectTokenizer::checkToken(TokenKind kind) const {
    if (token_ != kind) fail(expectedMessage(kind));
}

// The message joins one expected text per kind with the "or" text. An empty list never matches and
// fails with an empty message.
void DialectTokenizer::checkTokens(std::initializer_list<TokenKind> kinds) const {
    if (std::find(kinds.begin(), kinds.end(), token_) != kinds.end()) return;
    QString message;
    for (TokenKind kind : kinds) {
        if (!message.isEmpty()) message += errorText(texts::kExpectedOr);
        message += expectedMessage(kind);
    }
    fail(message);
}

void DialectTokenizer::checkTokenSymbol(QStringView text) const {
    if (!tokenSymbolIs(text)) fail(errorText(texts::kSymbolExpected, text.toString()));
}

// The line is the count of line feeds passed so far, including those inside strings.
void DialectTokenizer::fail(const QString& message) const { throw ParserError(message, line_); }

}  // namespace tutorel
