/*
 * Checks the number helpers. lenientNumber takes the leading number of a text and gives 0 where
 * there is none. parseNumber needs the whole text. strictNumber, toInt16, strictWhole and the
 * checked arithmetic throw StepFailure where a step cannot go on. defaultText, defaultTextSingle
 * and signedText write numbers with a point in any locale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers.h"
#include "support/desktoplocale.h"

using namespace harvel;

TEST(Numbers, LenientReadsTheLeadingNumber) {
    struct Case { const char* text; double value; };
    // A comma or colon ends the number ("150,5" reads 150), "D" marks an exponent like "E" ("1D2"
    // reads 100), and an overflowing "1e999" reads 0.
    const Case cases[] = {
        {"", 0},       {"abc", 0},   {"4.5", 4.5},   {" 4 ", 4},     {".07", 0.07}, {"1:30", 1},
        {"150,5", 150}, {"-2.5x", -2.5}, {"1e3", 1000}, {"1e", 1},    {"+7", 7},     {"4.5.6", 4.5},
        {"-", 0},      {".", 0},     {"2.30", 2.3},  {"1D2", 100},   {"1e999", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(lenientNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, StrictNeedsTheWholeText) {
    EXPECT_EQ(parseNumber(" 12 "), 12.0);
    EXPECT_EQ(parseNumber(".07"), 0.07);
    EXPECT_EQ(parseNumber("-3"), -3.0);
    EXPECT_EQ(parseNumber("4."), 4.0);
    // Surrounding spaces and a trailing point are allowed, but infinities, NaN, hex and a comma
    // are refused.
    for (const char* bad : {"", " ", "4a", "4,5", "abc", "-", ".", "1e999", "inf", "nan", "0x10"})
        EXPECT_FALSE(parseNumber(bad).has_value()) << '"' << bad << '"';
    EXPECT_THROW(strictNumber("x"), StepFailure);
}

TEST(Numbers, RndRoundsHalvesToEvenWithin16Bits) {
    // Rounding is half to even, then checked against -32768..32767. So 32767.5 rounds to 32768 and
    // throws, while -32768.5 rounds to -32768 and passes.
    EXPECT_EQ(toInt16(2.5), 2);
    EXPECT_EQ(toInt16(3.5), 4);
    EXPECT_EQ(toInt16(-2.5), -2);
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(-32768.5), -32768);
    EXPECT_THROW(toInt16(32767.5), StepFailure);
    EXPECT_THROW(toInt16(-32769), StepFailure);
    EXPECT_THROW(toInt16(std::nan("")), StepFailure);
    // "12.5" rounds to even, giving 12.
    EXPECT_EQ(strictWhole("12.5"), 12);
    EXPECT_THROW(strictWhole(""), StepFailure);
}

TEST(Numbers, CheckedArithmeticFails) {
    EXPECT_THROW(checkedDiv(1, 0), StepFailure);
    EXPECT_THROW(checkedLog(0), StepFailure);
    EXPECT_THROW(checkedLog(-1), StepFailure);
    EXPECT_THROW(checkedExp(1000), StepFailure);
    EXPECT_DOUBLE_EQ(checkedDiv(1, 4), 0.25);
}

struct TextCase {
    double value;
    const char* text;
};
// Texts keep up to 15 significant digits. So 0.1 + 0.2 shows as 0.3, a 16-digit whole number
// switches to E form, and E exponents have at least two digits ("1E-05"). Negative zero shows as
// "0".
const TextCase kDefaultTexts[] = {
    {6.66, "6.66"}, {10, "10"}, {0.13, "0.13"}, {12.5, "12.5"}, {-0.5, "-0.5"}, {0, "0"},
    {-0.0, "0"}, {0.1 + 0.2, "0.3"}, {123456789012345.0, "123456789012345"}, {1e20, "1E+20"},
    {0.0001, "0.0001"}, {0.00001, "1E-05"}, {666.0 / 100, "6.66"}, {-2.5e-300, "-2.5E-300"},
    {1234567890123456.0, "1.23456789012346E+15"}, {1.0 / 3, "0.333333333333333"},
};
// Single precision: at most seven digits of the float's value.
const TextCase kSingleTexts[] = {
    {1.1, "1.1"}, {0.3, "0.3"}, {15.3, "15.3"}, {-2.1, "-2.1"}, {1e-7, "1E-07"}, {123456789, "1.234568E+08"},
};

// Kept in one function so the same expectations run both in the default locale and in each
// decimal-comma locale.
void expectTheTexts() {
    for (const auto& c : kDefaultTexts) EXPECT_EQ(defaultText(c.value), c.text);
    for (const auto& c : kSingleTexts) EXPECT_EQ(defaultTextSingle(static_cast<float>(c.value)), c.text);
    // A number that is not negative gets a leading space where the minus sign would go.
    EXPECT_EQ(signedText(4.5), " 4.5");
    EXPECT_EQ(signedText(-4.5), "-4.5");
    EXPECT_DOUBLE_EQ(lenientNumber("15.3"), 15.3);
    EXPECT_DOUBLE_EQ(lenientNumber("15,3"), 15);
    EXPECT_EQ(parseNumber("0.25"), 0.25);
    EXPECT_EQ(parseNumber("0,25"), std::nullopt);
}

TEST(Numbers, DefaultText) {
    expectTheTexts();
    EXPECT_EQ(signedText(4), " 4");
    EXPECT_EQ(signedText(-4), "-4");
    EXPECT_EQ(commaToPoint("1,2,3"), "1.2.3");
}

// The desktop's language never changes a text or a reading.
TEST(Numbers, TextsKeepThePointInADecimalCommaLocale) {
    for (const char* name : test::kDecimalCommaLocales) {
        SCOPED_TRACE(name);
        const test::DesktopLocale locale(name);
        // A locale the system cannot set fails the case and reports why.
        ASSERT_TRUE(locale.inForce()) << locale.whyNot();
        expectTheTexts();
    }
}
