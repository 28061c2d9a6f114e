// The value of an attribute of the configuration dialect: Empty (never
// assigned), Null, Boolean, 32-bit integer, double, text, or wide text (text
// that held a character code of 256 or more). Readers convert at the point
// of use; a value that cannot be converted throws VariantConversionError.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <variant>

namespace tutorel {

class Variant {
public:
    enum class Kind { Empty, Null, Boolean, Integer, Floating, Text, WideText };

    Variant() = default;
    Variant(bool value) : value_(value) {}
    Variant(std::int32_t value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(QString value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(QString::fromUtf8(value)) {}
    static Variant null() { return Variant(NullValue{}); }
    static Variant wideText(QString value) { return Variant(WideText{std::move(value)}); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool operator==(const Variant&) const = default;

    // Text: numbers as their decimal text, Booleans as "True"/"False",
    // Empty as "". Null fails.
    QString toText() const;
    // Integer: text read as a decimal number (rounded, halves to even), a
    // double rounded likewise, True as -1, Empty as 0. Null, other text and
    // values beyond 32 bits fail.
    std::int32_t toInteger() const;
    // Boolean: text "True"/"False" in any case or a number (non-zero is
    // true), Empty as false. Null and other text fail.
    bool toBoolean() const;

    // The kind's name in conversion errors: "Empty", "Null", "Boolean",
    // "Integer", "Double", "String", "OleStr".
    const char* kindName() const;

private:
    struct NullValue {
        bool operator==(const NullValue&) const = default;
    };
    struct WideText {
        QString text;
        bool operator==(const WideText&) const = default;
    };
    explicit Variant(NullValue value) : value_(value) {}
    explicit Variant(WideText value) : value_(std::move(value)) {}

    std::variant<std::monostate, NullValue, bool, std::int32_t, double, QString, WideText> value_;
};

// Equal when the texts differ at most in the case of ASCII letters.
bool sameAsciiWord(QStringView a, QStringView b);

}  // namespace tutorel
