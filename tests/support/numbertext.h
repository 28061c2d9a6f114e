// Number texts the tests type into the program, made as the C locale makes
// them whatever locale the test runs in: std::to_string and std::stod follow
// the C library's locale, which a decimal-comma desktop changes.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace harvel::test {

// What std::to_string(value) gives in the C locale: six decimals.
inline std::string fixedText(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    return std::string(text, end);
}

// The number a text with a point begins with (0 when none).
inline double pointNumber(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace harvel::test
