/*
 * Implements Variant's conversions to text, integer and Boolean, with the helpers they share: a
 * strict decimal reader, rounding to 32 bits and the formatting of doubles. toInteger and
 * toBoolean read both text kinds through toText, so wide text converts like plain text. Each
 * failure throws VariantConversionError naming the source kind and the target.
 */
#include "config/variant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "config/errors.h"

namespace tutorel {

namespace {

// toStdString gives UTF-8, so any non-ASCII character later fails numberFromText's character
// filter.
std::string trimmed(const QString& text) { return text.trimmed().toStdString(); }

// A decimal number written as text: an integer or a number with a point and
// exponent; a leading "+" is allowed.
std::optional<double> numberFromText(std::string_view text) {
    // from_chars rejects a leading "+", so one is removed here: "+5" reads as 5, while "++5" and
    // "+" alone fail.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // The filter rejects words such as "inf", "nan" and hexadecimal digits before from_chars sees
    // them.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1-2" passes the filter but stops at "-"; an out-of-range
    // text such as "1e999" reports an error, and both fail.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> roundedToInteger(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(value);  // the default rounding: halves to even
    // The range is checked on the double before the cast, since casting an out-of-range double is
    // undefined: 2147483647.5 rounds to 2147483648 and fails.
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// Fifteen significant digits in the general notation, the exponent written
// without "+" and leading zeros ("2000", "1.5", "1E20", "1E-5"); "." as the
// separator whatever the desktop's language (to_chars writes as printf does
// in the C locale, whatever locale the C library is set to).
QString doubleText(double value) {
    // NaN and infinities get fixed words before to_chars runs.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return QString::fromLatin1(text);
    // to_chars writes "1e+20" or "1e-05"; the sign and leading zeros are dropped, keeping at least
    // one digit, to give "1E20" and "1E-5".
    std::string exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.erase(0, 1);
    while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
    return QString::fromLatin1(text.substr(0, e) + (negative ? "E-" : "E") + exponent);
}

}  // namespace

bool sameAsciiWord(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Only A to Z are folded, so "TRUE" equals "true" while any other character must match
        // exactly.
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

const char* Variant::kindName() const {
    switch (kind()) {
    case Kind::Empty: return "Empty";
    case Kind::Null: return "Null";
    case Kind::Boolean: return "Boolean";
    case Kind::Integer: return "Integer";
    case Kind::Floating: return "Double";
    case Kind::Text: return "String";
    case Kind::WideText: return "OleStr";
    }
    // Reached only by a value outside the enumerators.
    return "Empty";
}

QString Variant::toText() const {
    switch (kind()) {
    case Kind::Empty: return {};
    // Null has no text; Empty gives "".
    case Kind::Null: throw VariantConversionError(kindName(), "String");
    case Kind::Boolean: return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer: return QString::number(std::get<std::int32_t>(value_));
    case Kind::Floating: return doubleText(std::get<double>(value_));
    case Kind::Text: return std::get<QString>(value_);
    case Kind::WideText: return std::get<WideText>(value_).text;
    }
    return {};
}

std::int32_t Variant::toInteger() const {
    std::optional<std::int32_t> result;
    switch (kind()) {
    case Kind::Empty: return 0;
    case Kind::Null: break;
    // True is -1, the all-bits-set integer.
    case Kind::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Kind::Integer: return std::get<std::int32_t>(value_);
    case Kind::Floating: result = roundedToInteger(std::get<double>(value_)); break;
    case Kind::Text:
    case Kind::WideText:
        // " 2.5 " gives 2, while "abc" leaves result empty and so throws.
        if (const auto number = numberFromText(trimmed(toText()))) result = roundedToInteger(*number);
        break;
    }
    if (!result) throw VariantConversionError(kindName(), "Integer");
    return *result;
}

bool Variant::toBoolean() const {
    switch (kind()) {
    case Kind::Empty: return false;
    case Kind::Null: break;
    case Kind::Boolean: return std::get<bool>(value_);
    case Kind::Integer: return std::get<std::int32_t>(value_) != 0;
    case Kind::Floating: return std::get<double>(value_) != 0;
    case Kind::Text:
    case Kind::WideText: {
        const QString word = toText().trimmed();
        if (sameAsciiWord(word, u"true")) return true;
        if (sameAsciiWord(word, u"false")) return false;
        // " TRUE " is true and "0.0" is false, while "yes" falls through to the error.
        if (const auto number = numberFromText(word.toStdString())) return *number != 0;
        break;
    }
    }
    throw VariantConversionError(kindName(), "Boolean");
}

}  // namespace tutorel
