// The configuration dialect: grammar, error texts with their lines, typed
// values and defaults, the buffer's line rules and the limits on hostile
// input.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>
#include <string>

#include "config/errors.h"
#include "config/xmldialect.h"
#include "image.h"
#include "support/desktoplocale.h"

namespace tutorel {
namespace {

// Runs one parse on a fresh parser, so no tree from an earlier case is kept, and returns the text
// of whatever it throws. The expected messages below are compared against this string with any "on
// line N" part included.
std::string failureOf(const std::string& document) {
    return support::failureOf([&] {
        XmlParser parser;
        parser.parse(document);
    });
}

// A test name from free text: letters and digits kept, the rest "_".
std::string testName(const char* text) {
    std::string name;
    // A character that is not a letter or digit becomes "_", so "byte order mark" gives
    // "byte_order_mark". The cast to unsigned char keeps bytes above 127 out of isalnum's
    // undefined negative range. Two titles that map to the same name would clash as test names, so
    // titles must stay distinct after this mapping.
    for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The document is a std::string rather than a char pointer so that a case can carry a NUL byte and
// the bytes after it.
struct FailureCase {
    const char* title;
    std::string document;
    std::string message;
};

// gtest prints a failing parameter through this overload, so a failure shows the short title
// instead of the raw document bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.title; }

class ReaderFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ReaderFailure, GivesItsFixedTextAndLine) {
    EXPECT_EQ(failureOf(GetParam().document), GetParam().message);
}

// A missing value token lists every alternative the reader tried, joined by "\r\nor ". The " on
// line N" suffix is appended once, after the last alternative, as in the "attribute with no value
// token" case.
const std::string anyValue =
    "String expected\r\nor String expected\r\nor Number expected\r\nor Number expected\r\nor Identifier expected";

INSTANTIATE_TEST_SUITE_P(
    Grammar, ReaderFailure,
    testing::Values(
        FailureCase{"byte order mark", "\xEF\xBB\xBF<a/>", "''<'' expected on line 1"},
        FailureCase{"declaration", "<?xml version=1?>\n<a/>", "Identifier expected on line 1"},
        FailureCase{"comment in content", "<a>\n<!-- note --></a>",
                    "Identifier expected\r\nor ''/'' expected on line 2"},
        FailureCase{"closing tag alone", "</a>", "Identifier expected on line 1"},
        FailureCase{"name not a word", "<1/>", "Identifier expected on line 1"},
        FailureCase{"wrong closing name", "<a></b>", "a expected on line 1"},
        FailureCase{"wrong closing name lines down", "\n\n<a>\n</b>", "a expected on line 4"},
        FailureCase{"element never closed", "<a><b/>", "Error in XML"},
        FailureCase{"start tag never closed", "<a b=1", "Error in XML"},
        FailureCase{"closing tag cut short", "<a>\n\n</a", "''>'' expected on line 3"},
        FailureCase{"text after the root", "<a/>x", "''toEOF'' expected on line 1"},
        FailureCase{"second root", "<a/>\n<b/>", "''toEOF'' expected on line 2"},
        FailureCase{"stray character in a tag", "<a\n\n b=1 & />", "Error in XML"},
        FailureCase{"attribute without value", "<a b/>", "''='' expected on line 1"},
        FailureCase{"attribute with no value token", "<a b=/>", anyValue + " on line 1"},
        FailureCase{"bare word value", "<a b=yes/>", "Attribute type not supported"},
        FailureCase{"double quote unterminated", "<a b=\"x/>", "Invalid string constant on line 1"},
        FailureCase{"double quote unterminated over lines", "<a b=\"1\n2\n3/>", "Invalid string constant on line 3"},
        FailureCase{"single quote unterminated", "<a b='x/>", "Invalid string constant on line 1"},
        FailureCase{"single quote at a line end", "<a b='x\n'/>", "Invalid string constant on line 1"},
        FailureCase{"lone minus", "<a b=-/>", "'-' is not a valid integer value"},
        FailureCase{"dollar without digits", "<a b=$/>", "'$' is not a valid integer value"},
        FailureCase{"integer beyond 64 bits", "<a b=99999999999999999999/>",
                    "'99999999999999999999' is not a valid integer value"},
        FailureCase{"two points", "<a b=1.2.3/>", "'1.2.3' is not a valid floating point value"},
        FailureCase{"float with suffix and two points", "<a b=1.2.3d/>", "'1.2.3' is not a valid floating point value"},
        FailureCase{"float overflow", "<a b=1e999/>", "'1e999' is not a valid floating point value"},
        FailureCase{"backslash at the end", "<a>x\\", "Error in XML"},
        FailureCase{"NUL byte ends the data", std::string("<a>x\0</a>", 9), "Error in XML"},
        FailureCase{"invalid bytes in a tag", "<a \x81\xFE=1/>", "Error in XML"}),
    [](const auto& info) { return testName(info.param.title); });

// One attribute spelling, paired with the Variant the parser must store for it.
struct ValueCase {
    const char* written;
    Variant value;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.written; }

class AttributeValue : public testing::TestWithParam<ValueCase> {};

TEST_P(AttributeValue, IsTypedAsWritten) {
    XmlParser parser;
    // The attribute is written "v" but looked up below as "V", so every case also checks that
    // attribute names match without regard to case.
    parser.parse(std::string("<a v=") + GetParam().written + "/>");
    const Variant* value = parser.root().attributes().find(u"V");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, GetParam().value) << GetParam().written;
}

// Worked values: "$10" is hexadecimal 16. "$FFFFFFFF" gives -1 and "4294967297" (2^32+1) gives 1,
// so integers are kept in 32 bits. A "d" or "c" suffix makes a double. Keywords match without
// case. "null" and "Empty" give two different Variants. Quoted pieces and "#" codes join into one
// string, and a doubled quote inside quotes of the same kind stands for one. "#128" and "#8364"
// yield the same character, but only the code that does not fit one byte makes wide text. The
// index prefix keeps names unique, since "''" alone maps to "__".
INSTANTIATE_TEST_SUITE_P(
    Kinds, AttributeValue,
    testing::Values(ValueCase{"1", Variant(1)}, ValueCase{"-2", Variant(-2)}, ValueCase{"$10", Variant(16)},
                    ValueCase{"$FFFFFFFF", Variant(-1)}, ValueCase{"4294967297", Variant(1)},
                    ValueCase{"1.5", Variant(1.5)}, ValueCase{"2e3", Variant(2000.0)},
                    ValueCase{"1.5d", Variant(1.5)}, ValueCase{"12c", Variant(12.0)},
                    ValueCase{"True", Variant(true)}, ValueCase{"FALSE", Variant(false)},
                    ValueCase{"null", Variant::null()}, ValueCase{"Empty", Variant()},
                    ValueCase{"'p'#65'q'", Variant("pAq")}, ValueCase{"'it''s'", Variant("it's")},
                    ValueCase{"\"x\"\"y\"", Variant("x\"y")}, ValueCase{"\"two\r\nlines\"", Variant("two\r\nlines")},
                    ValueCase{"#8364' '#233", Variant::wideText(QString::fromUtf16(u"\u20AC \u00E9"))},
                    ValueCase{"#128#233", Variant(QString::fromUtf16(u"\u20AC\u00E9"))},
                    ValueCase{"''", Variant("")}),
    [](const auto& info) { return std::to_string(info.index) + "_" + testName(info.param.written); });

TEST(XmlTree, NamesMatchWithoutCaseAndTextSkipsChildren) {
    XmlParser parser;
    // The root opens as "A" and closes as "a". The name is kept as first written, and text()
    // gathers only the root's own text, "x" and "y", not the text of its child.
    parser.parse("<A>x<b/>y</a>");
    const XmlNode& root = parser.root();
    EXPECT_EQ(root.name(), "A");
    EXPECT_EQ(root.text(), "xy");
    ASSERT_EQ(root.childCount(), 1u);
    EXPECT_EQ(root.child(0).name(), "b");
    EXPECT_EQ(root.child(0).level(), 1);
    EXPECT_EQ(root.child(0).index(), 0);
    EXPECT_EQ(root.child(0).text(), "");
    EXPECT_EQ(root.child(0).parent(), &root);
}

// textBytes() gives content byte for byte. A backslash makes the next character literal: "\\<b\\>"
// is text, not a child element, "\\\\" is one backslash, and "\\\n" is a newline. Blanks around a
// child, quote marks and high bytes all pass through unchanged.
TEST(XmlTree, ContentIsKeptAsWrittenWithBackslashEscapes) {
    struct {
        std::string document;
        std::string text;
        std::size_t children;
    } cases[] = {
        {"<a>\\<b\\></a>", "<b>", 0},
        {"<a>\r\n  <b/>\r\n</a>", "\r\n  \r\n", 1},
        {"<a>1\\\\2 \\\n</a>", "1\\2 \n", 0},
        {"<a> x = 'y' \"z\" </a>", " x = 'y' \"z\" ", 0},
        {"<a>\x80\xFF\x01</a>", "\x80\xFF\x01", 0},
    };
    for (const auto& c : cases) {
        XmlParser parser;
        parser.parse(c.document);
        EXPECT_EQ(parser.root().textBytes().toStdString(), c.text) << c.document;
        EXPECT_EQ(parser.root().childCount(), c.children) << c.document;
    }
}

// Empty or blank input is accepted without an error and leaves a root with an empty name and no
// children.
TEST(XmlTree, EmptyOrBlankInputGivesAnUnnamedRoot) {
    for (const char* document : {"", " \t\r\n "}) {
        XmlParser parser;
        parser.parse(document);
        EXPECT_EQ(parser.root().name(), "");
        EXPECT_EQ(parser.root().childCount(), 0u);
    }
}

TEST(XmlTree, LevelsIndexesAndLookUps) {
    XmlParser parser;
    // The attributes "a=1" and "A=2" are one name once case is ignored, so only one entry remains
    // and the later value 2 wins. findChild returns the first child that matches without case, so
    // "X" finds n=1 and not n=2. Levels count from 0 at the root, and index() is the position
    // among siblings.
    parser.parse("  \n<root a=1 A=2>\n <x n=1/><Y/><x n=2>\n  <z/><z/></x>\n</ROOT>  \n");
    const XmlNode& root = parser.root();
    EXPECT_EQ(root.attributes().count(), 1u);
    EXPECT_EQ(root.integerAttribute(u"a", 0), 2);
    ASSERT_EQ(root.childCount(), 3u);
    EXPECT_EQ(root.findChild(u"X")->integerAttribute(u"n", 0), 1);
    EXPECT_EQ(root.findChild(u"y"), &root.child(1));
    EXPECT_EQ(root.findChild(u"w"), nullptr);
    const XmlNode& second = root.child(2);
    EXPECT_EQ(second.index(), 2);
    EXPECT_EQ(second.child(1).level(), 2);
    EXPECT_EQ(second.child(1).index(), 1);
    EXPECT_EQ(second.child(0).nextSibling(), &second.child(1));
    EXPECT_EQ(second.child(0).priorSibling(), nullptr);
    EXPECT_EQ(root.nextSibling(), nullptr);
}

TEST(XmlTree, AFailedReadKeepsTheTreeBefore) {
    XmlParser parser;
    parser.parse("<kept/>");
    // The second document fails because "</a>" arrives while "<b>" is still open. The check that
    // follows shows that a failed parse leaves the earlier tree in place.
    EXPECT_THROW(parser.parse("<a><b></a>"), ParserError);
    EXPECT_EQ(parser.root().name(), "kept");
}

TEST(XmlTree, WideTextIsReadThroughTheCodePage) {
    XmlParser parser;
    // loadFromString takes UTF-16 text. The content is stored as single bytes through the code
    // page (one byte for the one character), text() maps those bytes back, and the attribute still
    // returns both of its characters.
    parser.loadFromString(u"<a t='\u00E9\u20AC'>\u00C4</a>");
    EXPECT_EQ(parser.root().textBytes(), QByteArray("\xC4"));
    EXPECT_EQ(parser.root().text(), QString::fromUtf16(u"\u00C4"));
    EXPECT_EQ(parser.root().textAttribute(u"T"), QString::fromUtf16(u"\u00E9\u20AC"));
}

// One row per attribute spelling, giving the expected result of each of the three typed reads for
// that value.
struct ReadCase {
    const char* attribute;  // written after "v=", or nullptr for none
    QString text;           // textAttribute("v", "dflt")
    std::optional<std::int32_t> integer;  // integerAttribute("v", 7); none: it fails
    bool boolean;           // booleanAttribute("v", true)
};

// The same table is run under the default locale and under decimal-comma locales, so every row
// must hold in both. Worked rows: "True" reads as integer -1. "'TRUE'" is a string, so the integer
// read throws while the boolean read still gives true. " 2.5 " reads as 2 and the double 3.5 as 4.
// "1e20" is shown as "1E20" and has no integer. The long fraction is cut to 15 digits. "empty"
// gives "", 0 and false.
void expectTheTypedReads() {
    const ReadCase cases[] = {
        {nullptr, "dflt", 7, true},    {"800", "800", 800, true},     {"\"800\"", "800", 800, true},
        {"0", "0", 0, false},          {"True", "True", -1, true},    {"false", "False", 0, false},
        {"'TRUE'", "TRUE", std::nullopt, true},   {"\" 2.5 \"", " 2.5 ", 2, true}, {"3.5", "3.5", 4, true},
        {"empty", "", 0, false},       {"2e3", "2000", 2000, true},   {"1e20", "1E20", std::nullopt, true},
        {"-1.25e-7", "-1.25E-7", 0, true}, {"0.333333333333333333", "0.333333333333333", 0, true},
        {"1234567.125", "1234567.125", 1234567, true}, {"\"0.5\"", "0.5", 0, true},
    };
    for (const ReadCase& c : cases) {
        XmlParser parser;
        parser.parse(c.attribute ? std::string("<a v=") + c.attribute + "/>" : std::string("<a/>"));
        const XmlNode& node = parser.root();
        const std::string label = c.attribute ? c.attribute : "(absent)";
        // The text read looks up "V" while the other reads use "v", so case-blind lookup is
        // checked on both spellings.
        EXPECT_EQ(node.textAttribute(u"V", QStringLiteral("dflt")), c.text) << label;
        if (c.integer)
            EXPECT_EQ(node.integerAttribute(u"v", 7), *c.integer) << label;
        else
            EXPECT_THROW(node.integerAttribute(u"v", 7), VariantConversionError) << label;
        EXPECT_EQ(node.booleanAttribute(u"v", true), c.boolean) << label;
    }
}

TEST(TypedRead, ConvertsAtThePointOfUseWithDefaults) { expectTheTypedReads(); }

// A number's text has "." as its separator, and a text is read with it,
// whatever the desktop's language.
TEST(TypedRead, NumbersKeepThePointInADecimalCommaLocale) {
    for (const char* name : harvel::test::kDecimalCommaLocales) {
        SCOPED_TRACE(name);
        const harvel::test::DesktopLocale locale(name);
        // If a locale cannot be set, the test stops with the reason instead of passing without
        // having checked anything.
        ASSERT_TRUE(locale.inForce()) << locale.whyNot();
        expectTheTypedReads();
        // Converting a double to text must use "." in every locale, not the desktop's decimal
        // comma.
        EXPECT_EQ(Variant(0.25).toText(), QStringLiteral("0.25"));
    }
}

TEST(TypedRead, AnAbsentElementGivesTheDefaults) {
    XmlParser parser;
    parser.parse("<a><b v=5/></a>");
    const XmlNode* absent = parser.root().findChild(u"c");
    ASSERT_EQ(absent, nullptr);
    // The free functions accept a null node and return the caller's default for it, so an optional
    // element can be read without a null check.
    EXPECT_EQ(textAttribute(absent, u"v", QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(integerAttribute(absent, u"v", 7), 7);
    EXPECT_TRUE(booleanAttribute(absent, u"v", true));
    // Both the child name "B" and the attribute name "V" are matched without case.
    EXPECT_EQ(integerAttribute(parser.root().findChild(u"B"), u"V", 7), 5);
}

// Each message names the stored Variant type and the type requested. A read that succeeds yields
// "<no failure>". Only "null" fails all three reads. "1e20" fails only the integer read. A "#"
// code beyond one byte is stored as OleStr.
TEST(TypedRead, UnconvertibleValuesFailWithTheConversionError) {
    const struct {
        const char* attribute;
        std::string integerError;
        std::string booleanError;
        std::string textError;
    } cases[] = {
        {"\"wide\"", "Could not convert variant of type (String) into type (Integer)",
         "Could not convert variant of type (String) into type (Boolean)", "<no failure>"},
        {"null", "Could not convert variant of type (Null) into type (Integer)",
         "Could not convert variant of type (Null) into type (Boolean)",
         "Could not convert variant of type (Null) into type (String)"},
        {"1e20", "Could not convert variant of type (Double) into type (Integer)", "<no failure>", "<no failure>"},
        {"#8364", "Could not convert variant of type (OleStr) into type (Integer)",
         "Could not convert variant of type (OleStr) into type (Boolean)", "<no failure>"},
    };
    const auto errorOf = [](auto read) { return support::failureOf(read); };
    for (const auto& c : cases) {
        XmlParser parser;
        parser.parse(std::string("<a v=") + c.attribute + "/>");
        const XmlNode& node = parser.root();
        EXPECT_EQ(errorOf([&] { node.integerAttribute(u"v", 0); }), c.integerError) << c.attribute;
        EXPECT_EQ(errorOf([&] { node.booleanAttribute(u"v", false); }), c.booleanError) << c.attribute;
        EXPECT_EQ(errorOf([&] { node.textAttribute(u"v"); }), c.textError) << c.attribute;
    }
}

// ---- the buffer and hostile input ----

std::string manyLines(std::size_t lines) {
    std::string text;
    // Each line is exactly 16 bytes, so bufferSize / 16 lines fill one buffer. The buffer tests
    // below rely on this figure.
    for (std::size_t i = 0; i < lines; ++i) text += "line of content\n";
    return text;
}

// A snapshot of one token, so that whole token sequences can be compared with the defaulted ==.
struct Token {
    TokenKind kind;
    std::string text;
    int line;
    bool operator==(const Token&) const = default;
};

// capacity sets the tokenizer's buffer size. In char mode the first token is fetched by a
// nextToken call before the loop reads token(). Tokens are collected, each with its line, until
// endOfData.
std::vector<Token> tokensOf(const std::string& document, std::size_t capacity, bool charMode) {
    MemoryByteSource source(document);
    DialectTokenizer tokens(source, capacity);
    tokens.setCharMode(charMode);
    if (charMode) tokens.nextToken();
    std::vector<Token> result;
    for (; tokens.token() != endOfData; tokens.nextToken())
        result.push_back({tokens.token(), tokens.tokenString().toStdString(), tokens.line()});
    return result;
}

TEST(ReaderBuffer, TokensDoNotDependOnWhereTheBufferIsCut) {
    const std::string documents[] = {
        "<a b=\"x\ny\nz\" c='q'#65>\n te\\<xt\n<d e=1.5/>\n</a>\n",
        "\n\n\n<story path=\"b\">\n<p page=\"1\n2\n3\n4\n5\"/>\n</story>",
        "<x v=$1F w=-12 y=3e5d\n z=\"\"\"\"/>\n\n",
    };
    for (const std::string& document : documents) {
        for (bool charMode : {false, true}) {
            const std::vector<Token> whole = tokensOf(document, DialectTokenizer::bufferSize, charMode);
            // These capacities are far below the default, so refills land inside tokens,
            // multi-line strings and escapes. The odd size 25 moves the cut points away from those
            // of the even sizes. Every cut must give the same tokens and lines as the whole
            // buffer.
            for (std::size_t capacity : {24, 25, 32, 48})
                EXPECT_EQ(tokensOf(document, capacity, charMode), whole) << document << " in " << capacity;
        }
    }
}

TEST(ReaderBuffer, LinesAreCountedAcrossRefills) {
    const std::size_t lines = 3 * DialectTokenizer::bufferSize / 16;
    EXPECT_EQ(failureOf("<a>\n" + manyLines(lines) + "</b>"),
              "a expected on line " + std::to_string(lines + 2));
}

TEST(ReaderBuffer, AMultiLineStringMayCrossTheBuffersCut) {
    // The attribute opens just before the first block ends and closes in
    // the next one.
    std::string document = "<a>" + manyLines(DialectTokenizer::bufferSize / 16 - 1) + "<b v=\"first\n";
    document += std::string(100, 'x') + "\nlast\"/>\n</a>";
    XmlParser parser;
    parser.parse(document);
    ASSERT_EQ(parser.root().childCount(), 1u);
    EXPECT_EQ(parser.root().child(0).textAttribute(u"v").toStdString(), "first\n" + std::string(100, 'x') + "\nlast");
}

TEST(ReaderBuffer, ALineThatFillsTheBufferIsTooLong) {
    const std::string longLine(DialectTokenizer::bufferSize + 10, 'x');
    EXPECT_EQ(failureOf("<a>\n\n" + longLine + "\n</a>"), "Line too long on line 3");
    EXPECT_EQ(failureOf("<a v=\"" + longLine + "\"/>"), "Line too long on line 1");
    // Just below the buffer the same line is fine.
    XmlParser parser;
    parser.parse("<a>" + std::string(DialectTokenizer::bufferSize - 10, 'x') + "\n</a>");
    // The expected size is the bufferSize - 10 'x' bytes plus the newline that ends them, which is
    // bufferSize - 9.
    EXPECT_EQ(std::size_t(parser.root().textBytes().size()), DialectTokenizer::bufferSize - 9);
}

TEST(ReaderLimits, DeepNestingStopsWithTheReadersError) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>\n";
    // Very deep nesting fails with the generic message rather than running out of stack.
    EXPECT_EQ(failureOf(deep), "Error in XML");

    std::string allowed;
    // Exactly maxDepth nested elements must still be accepted, which fixes maxDepth as the deepest
    // nesting allowed.
    for (int i = 0; i < XmlParser::maxDepth; ++i) allowed += "<a>";
    for (int i = 0; i < XmlParser::maxDepth; ++i) allowed += "</a>";
    XmlParser parser;
    parser.parse(allowed);
    EXPECT_EQ(parser.root().name(), "a");
}

TEST(ReaderLimits, AFiftyMegabyteDocument) {
    const std::string line = "text of a long page, line after line\n";
    std::string text = "<a>\n";
    while (text.size() < 50u << 20) text += line;
    XmlParser parser;
    parser.parse(text + "</a>\n");
    // The content is everything after "<a>", so its size is text.size() - 3, with the leading
    // newline counted.
    EXPECT_EQ(std::size_t(parser.root().textBytes().size()), text.size() - 3);

    // The same size in small elements stops at the limit, long before the end.
    std::string elements = "<a>\n";
    while (elements.size() < 50u << 20) elements += "<p v=1/><p v=2/><p v=3/><p v=4/>\n";
    EXPECT_EQ(failureOf(elements + "</a>"), "Error in XML");
}

TEST(ReaderLimits, TooManyElementsOrAttributesStop) {
    std::string elements = "<a>";
    // With the root included this makes maxItems + 1 elements, and the parse must fail.
    for (std::size_t i = 0; i < XmlParser::maxItems; ++i) elements += "<b/>\n";
    EXPECT_EQ(failureOf(elements + "</a>"), "Error in XML");

    std::string attributes = "<a";
    for (std::size_t i = 0; i < XmlParser::maxItems; ++i) attributes += " b" + std::to_string(i) + "=1\n";
    // maxItems distinct attribute names on one element also exceed the limit.
    EXPECT_EQ(failureOf(attributes + "/>"), "Error in XML");

    // Repeating one attribute costs nothing.
    std::string repeated = "<a";
    // The same name written maxItems + 10 times collapses into one attribute and does not count
    // toward the limit.
    for (std::size_t i = 0; i < XmlParser::maxItems + 10; ++i) repeated += " b=1\n";
    XmlParser parser;
    parser.parse(repeated + "/>");
    EXPECT_EQ(parser.root().attributes().count(), 1u);
}

} // namespace
} // namespace tutorel
