/*
 * Reads numbers from texts and writes numbers as texts independently of the C locale, and gives
 * checked arithmetic that throws StepFailure. scanNumber finds how far a number extends, and
 * convert turns that span into a double with from_chars. lenientNumber and parseNumber differ only
 * in how much of the text must be the number. toInt16, toInt32 and the checked functions throw
 * StepFailure, while defaultText and its variants all format through generalText.
 */
#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace harvel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number that starts at text[pos] (sign, digits, point,
// fraction, exponent), 0 when no digit is found.
std::size_t scanNumber(std::string_view text, std::size_t pos, bool& sawDigit) {
    std::size_t i = pos;
    sawDigit = false;
    // "-.5" is accepted, but a lone "-" or "." sees no digit and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && isDigit(text[i])) { ++i; sawDigit = true; }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) { ++i; sawDigit = true; }
    }
    if (!sawDigit) return 0;
    // The exponent is taken only when digits follow it: "2E" and "2E+" both scan as "2".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i - pos;
}

// Converts a span that scanNumber accepted. Exponent letters D/d become E.
std::optional<double> convert(std::string_view span) {
    std::string s(span);
    for (char& c : s)
        if (c == 'd' || c == 'D') c = 'e';
    // from_chars rejects a leading '+' but accepts '-', so only the '+' is skipped.
    std::size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    double value = 0;
    auto res = std::from_chars(s.data() + start, s.data() + s.size(), value);
    // "1e400" gives nullopt and "1e-400" gives 0. Out of range without any exponent letter, as
    // with a very long digit string, also gives nullopt.
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow to zero is harmless; overflow is not a usable number.
        bool negative = !s.empty() && s[0] == '-';
        std::size_t e = s.find_first_of("eE");
        bool bigExponent = e != std::string::npos && s.find('-', e) == std::string::npos;
        if (bigExponent || e == std::string::npos) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    // The whole span must be consumed.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// printf's "%.<digits>g" in the C locale ("1e+20", "0.25"), whatever locale
// the C library is set to: the Qt application sets it from the desktop's
// language, and printf would then write "0,25" in Swedish or German.
std::string generalText(double x, int digits) {
    char buf[40];
    // to_chars ignores the locale, so the separator is always ".".
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, digits);
    std::string s(buf, res.ptr);
    // to_chars writes "1e+20"; the window writes "1E+20".
    for (char& c : s)
        if (c == 'e') c = 'E';
    // Negative zero, or a tiny negative value rounded away, is written as "0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace

double lenientNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool sawDigit = false;
    std::size_t len = scanNumber(text, i, sawDigit);
    // "abc" gives 0, and so does a blank before the sign, since only blanks in front are skipped.
    if (len == 0) return 0;
    auto value = convert(text.substr(i, len));
    // An overflowing value also reads as 0.
    return value.value_or(0);
}

std::optional<double> parseNumber(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool sawDigit = false;
    std::size_t len = scanNumber(text, b, sawDigit);
    // "2.5x" fails because the scanned span ends before the trimmed end.
    if (len == 0 || b + len != e) return std::nullopt;
    return convert(text.substr(b, len));
}

double strictNumber(std::string_view text) {
    auto v = parseNumber(text);
    if (!v) throw StepFailure("not a number");
    return *v;
}

std::int16_t toInt16(double x) {
    if (std::isnan(x)) throw StepFailure("overflow");
    double r = std::nearbyint(x);  // default rounding mode: halves to even
    // The range is checked after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and
    // fails.
    if (r < -32768.0 || r > 32767.0) throw StepFailure("overflow");
    return static_cast<std::int16_t>(r);
}

std::int32_t toInt32(double x) {
    if (std::isnan(x)) throw StepFailure("overflow");
    double r = std::nearbyint(x);
    if (r < -2147483648.0 || r > 2147483647.0) throw StepFailure("overflow");
    return static_cast<std::int32_t>(r);
}

std::int16_t strictWhole(std::string_view text) { return toInt16(strictNumber(text)); }

double floorValue(double x) { return std::floor(x); }

double checkedDiv(double a, double b) {
    // A zero divisor always fails, including 0 / 0. A non-finite quotient such as 1e308 / 1e-10
    // also fails.
    if (b == 0) throw StepFailure("division by zero");
    return requireFinite(a / b);
}

double checkedLog(double x) {
    // Written as !(x > 0) so that NaN fails as well.
    if (!(x > 0)) throw StepFailure("invalid argument");
    return std::log(x);
}

double checkedExp(double x) { return requireFinite(std::exp(x)); }

double requireFinite(double x) {
    if (!std::isfinite(x)) throw StepFailure("overflow");
    return x;
}

std::string defaultText(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    return generalText(x, 15);
}

std::string defaultTextSingle(float x) {
    // Seven digits make 0.1f print as "0.1", not the double's longer digits.
    if (std::isnan(x) || std::isinf(x)) return defaultText(x);
    return generalText(static_cast<double>(x), 7);
}

std::string signedText(double x) {
    std::string t = defaultText(x);
    // The empty check guards the read of t[0].
    return (t.empty() || t[0] != '-') ? " " + t : t;
}

std::string commaToPoint(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

}  // namespace harvel
