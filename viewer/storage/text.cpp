/*
 * Converts between text and the single-byte code page byte by byte, through one table for
 * 0x80..0x9F. It also compares names code point by code point after case folding.
 */
#include "storage/text.h"

#include <array>

namespace tutorel {

namespace {

// Characters of the bytes 0x80..0x9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of a character, or -1 when the code page has none.
int byteOf(char16_t c) {
    // Every other character below 0x100 is its own byte; the table is searched only for 0x80..0x9F
    // and the characters they map to.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return int(0x80 + i);
    return -1;
}

// The next code point of s at i, advancing i over a surrogate pair.
char32_t nextCodePoint(QStringView s, qsizetype& i) {
    const char16_t c = s[i++].unicode();
    // A lone surrogate is returned as it stands.
    if (QChar::isHighSurrogate(c) && i < s.size() && QChar::isLowSurrogate(s[i].unicode()))
        return QChar::surrogateToUcs4(c, s[i++].unicode());
    return c;
}

char32_t folded(char32_t c) {
    // ASCII is folded directly, without the Unicode lookup.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // One byte gives one UTF-16 unit, so the text is exactly as long as the bytes.
        out[i] = (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray toWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Works per UTF-16 unit, so a character outside the BMP becomes two "?" bytes.
        const int b = byteOf(text[i].unicode());
        bytes[i] = char(b < 0 ? '?' : b);
    }
    return bytes;
}

bool fitsWindows1252(QStringView text) {
    for (QChar c : text)
        if (byteOf(c.unicode()) < 0) return false;
    return true;
}

int compareNames(QStringView a, QStringView b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = folded(nextCodePoint(a, i));
        const char32_t y = folded(nextCodePoint(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    // A name that is a prefix of the other sorts first: "Ab" comes before "abc".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace tutorel
