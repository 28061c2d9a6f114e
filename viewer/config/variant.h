// The value of an attribute of the configuration dialect: Empty (never
// assigned), Null, Boolean, 32-bit integer, double, text (Windows-1252
// bytes) or wide text (UTF-16). Readers convert at the point of use; a value
// that cannot be converted throws VariantConversionError.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tutorel {

class Variant {
public:
    struct NullValue {
        bool operator==(const NullValue&) const = default;
    };
    enum class Kind { empty, null, boolean, integer, floating, text, wideText };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(std::u16string value) : value_(std::move(value)) {}
    static Variant null() { Variant v; v.value_ = NullValue{}; return v; }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool operator==(const Variant&) const = default;

    // Text: numbers as their decimal text, Booleans as "True"/"False", wide
    // text in Windows-1252, Empty as "". Null fails.
    std::string toText() const;
    // Integer: text read as a decimal number (rounded, halves to even), a
    // double rounded likewise, True as -1, Empty as 0. Null, other text and
    // values beyond 32 bits fail.
    std::int32_t toInteger() const;
    // Boolean: text "True"/"False" in any case or a number (non-zero is
    // true), Empty as false. Null and other text fail.
    bool toBoolean() const;

    // The name of the kind in conversion errors: "Empty", "Null", "Boolean",
    // "Integer", "Double", "String", "OleStr".
    const char* kindName() const;

private:
    std::variant<std::monostate, NullValue, bool, std::int32_t, double, std::string, std::u16string> value_;
};

} // namespace tutorel
