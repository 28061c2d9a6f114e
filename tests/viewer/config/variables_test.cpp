// The variables: loading with nested references resolved, cycles stopped,
// and the expansion of references in texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/errors.h"
#include "config/variables.h"
#include "image.h"

namespace tutorel {
namespace {

using support::failureOf;

// A variables file defining the pairs in order.
std::string fileOf(const std::vector<std::pair<std::string, std::string>>& definitions) {
    // Values go in unescaped, so a value may hold references and raw markup.
    std::string file = "<variables>\n";
    for (const auto& [name, value] : definitions) file += "  <v Name=\"" + name + "\">" + value + "</v>\n";
    return file + "</variables>";
}

// The default strips a leading dollar sign from each value.
Variables variablesOf(const std::vector<std::pair<std::string, std::string>>& definitions, bool stripDollar = true) {
    return Variables(QByteArray::fromStdString(fileOf(definitions)), stripDollar);
}

// Reads the value stored at load time, after its references were resolved.
std::string valueOf(const Variables& variables, const char* name) {
    return variables.items().getString(QString::fromUtf8(name)).toStdString();
}

std::string expanded(const Variables& variables, const char* text) {
    return variables.expand(QString::fromUtf8(text)).toStdString();
}

TEST(Variables, NestedReferencesAreResolvedWhenLoading) {
    // Names match without regard to case in definitions and references, so %{C} finds c and %{A}
    // finds a. A reference that names no variable is left as written.
    const Variables v = variablesOf({{"a", "x%{b}y"}, {"B", "1%{C}"}, {"c", "2"}, {"d", "[%{A}|%{a}]"}});
    EXPECT_EQ(valueOf(v, "a"), "x12y");
    EXPECT_EQ(valueOf(v, "b"), "12");
    EXPECT_EQ(valueOf(v, "d"), "[x12y|x12y]");
    EXPECT_EQ(expanded(v, "%{A}-%{z}"), "x12y-%{z}");
}

// Expansion scans the text once and never rescans what it inserted, so %{pct}{a} gives %{a}. A
// doubled percent sign, an unclosed brace, an empty name and nested braces all stay as written. A
// missing name stays but scanning goes on after it.
TEST(Variables, ExpansionScansOnce) {
    const Variables v = variablesOf({{"a", "A"}, {"pct", "%"}, {"brace", "{a}"}, {"empty", ""}});
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"%{a}", "A"},
        {"%{a}%{A}", "AA"},
        {"%%{a}", "%%{a}"},
        {"%{a", "%{a"},
        {"%x{a}", "%x{a}"},
        {"100% sure", "100% sure"},
        {"%{}", "%{}"},
        {"%{%{a}}", "%{%{a}}"},
        {"%{missing}%{a}", "%{missing}A"},
        {"%{pct}{a}", "%{a}"},
        {"%%{brace}", "%%{brace}"},
        {"%{pct}%{brace}", "%{a}"},
        {"<%{empty}>", "<>"},
        {"", ""},
        {"no references", "no references"},
    };
    for (const auto& c : cases) EXPECT_EQ(expanded(v, c.text), c.result) << c.text;
}

// The message names the variable met a second time, spelt as in the reference that reached it, so
// the third case says B. A variable that only leads into a cycle, like ok, is not the one named.
TEST(Variables, RecursiveReferencesFailNamingTheVariableMetAgain) {
    const struct {
        std::vector<std::pair<std::string, std::string>> definitions;
        const char* named;
    } cases[] = {
        {{{"a", "%{b}"}, {"b", "%{a}"}}, "a"},
        {{{"a", "x%{A}"}}, "A"},
        {{{"a", "%{b}"}, {"b", "%{c}"}, {"c", "%{B}"}}, "B"},
        {{{"ok", "%{a}"}, {"a", "%{b}"}, {"b", "%{a}"}}, "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { variablesOf(c.definitions); }),
                  std::string("Cycling reference encountered during loading variable \"") + c.named + "\"")
            << c.named;
    }
}

TEST(Variables, DefinitionRules) {
    // Definitions without a Name or with an empty one are skipped. FIRST repeats first, so only
    // the first definition counts, giving six in all. Only one leading dollar is stripped,
    // whitespace and line breaks stay, an unresolved reference stays literal, and the parser turns
    // the backslash escapes into markup characters.
    const Variables v(QByteArrayView(R"(<vars>
  <v Name='price'>$5</v><v Name='twice'>$$5</v><v Name='first'>one</v><v Name='FIRST'>two</v>
  <v>no name</v><v Name="">empty name</v><v Name='spaced'>  a
 b </v><v Name='missing'>%{nowhere}</v><v Name='escaped'>\<b\></v>
</vars>)"),
                      true);
    EXPECT_EQ(v.items().count(), 6);
    EXPECT_EQ(valueOf(v, "price"), "5");
    EXPECT_EQ(valueOf(v, "twice"), "$5");
    EXPECT_EQ(valueOf(v, "first"), "one");
    EXPECT_EQ(valueOf(v, "spaced"), "  a\n b ");
    EXPECT_EQ(valueOf(v, "missing"), "%{nowhere}");
    EXPECT_EQ(valueOf(v, "escaped"), "<b>");

    // With stripping off, the dollar stays.
    EXPECT_EQ(valueOf(variablesOf({{"price", "$5"}}, false), "price"), "$5");
    // No bytes at all give no variables, but mismatched tags fail with the parser's message.
    EXPECT_EQ(Variables(QByteArrayView(), true).items().count(), 0);
    EXPECT_EQ(failureOf([] { Variables(QByteArrayView("<v><v Name='a'></w></v>"), true); }), "v expected on line 1");
}

TEST(Variables, ALongChainResolvesWithoutRecursion) {
    std::vector<std::pair<std::string, std::string>> chain;
    const int length = 100000;
    // Each of 100000 variables refers to the next, and the last is plain text, so every one
    // resolves to end.
    for (int i = 0; i < length; ++i) chain.push_back({"v" + std::to_string(i), "%{v" + std::to_string(i + 1) + "}"});
    chain.push_back({"v" + std::to_string(length), "end"});
    const Variables v = variablesOf(chain);
    EXPECT_EQ(valueOf(v, "v0"), "end");
    EXPECT_EQ(valueOf(v, "v77777"), "end");
}

TEST(Variables, ReferencesThatDoubleAtEveryLevelStop) {
    std::vector<std::pair<std::string, std::string>> doubling;
    // Each level refers twice to the next, so d0 would grow to 2^41 characters. Loading stops with
    // the bound's message, and only its prefix is checked because the variable named may be any of
    // the d's.
    for (int i = 0; i < 40; ++i)
        doubling.push_back({"d" + std::to_string(i), "%{d" + std::to_string(i + 1) + "}%{d" + std::to_string(i + 1) + "}"});
    doubling.push_back({"d40", "xx"});
    const std::string failure = failureOf([&] { variablesOf(doubling); });
    EXPECT_EQ(failure.rfind("Text grows too large while expanding variable \"d", 0), 0u) << failure;

    // An expansion has the same bound.
    std::string megabyte;
    // 1024 lines of 1024 characters, one mebibyte in all. Ten copies stay within the bound and
    // twenty exceed it.
    for (int line = 0; line < 1024; ++line) megabyte += std::string(1023, 'x') + "\n";
    const Variables big = variablesOf({{"big", megabyte}});
    std::string text;
    for (int i = 0; i < 10; ++i) text += "%{big}";
    EXPECT_EQ(failureOf([&] { big.expand(QString::fromStdString(text)); }), "<no failure>");
    for (int i = 0; i < 10; ++i) text += "%{big}";
    EXPECT_EQ(failureOf([&] { big.expand(QString::fromStdString(text)); }),
              "Text grows too large while expanding variable \"big\"");
}

TEST(Variables, BytesExpandThroughTheCodePage) {
    // Bytes expand through the code page: the bytes around the reference come back unchanged, and
    // the value's bytes come back as they were in the file. EURO finds euro. A default-constructed
    // Variables returns the bytes untouched.
    const Variables v(QByteArrayView("<v><v Name='euro'>\x80 and \xE9</v></v>"), true);
    const QByteArray page("<p>\x81%{EURO}\x9D</p>");
    EXPECT_EQ(v.expand(QByteArrayView(page)), QByteArray("<p>\x81\x80 and \xE9\x9D</p>"));
    EXPECT_EQ(Variables().expand(QByteArrayView(page)), page);
}

TEST(Variables, FromTheImage) {
    const auto image = support::imageWith({{"\\book\\Variables.xml", "<v><v Name='a'>$1</v></v>"}});
    MfsSession& session = image->session();
    // Lookup in the image accepts forward slashes and any case. A missing file or an empty path
    // gives no variables rather than a failure.
    EXPECT_EQ(valueOf(Variables::fromImage(session, QStringLiteral("/book/variables.xml"), true), "a"), "1");
    EXPECT_EQ(Variables::fromImage(session, QStringLiteral("\\none.xml"), true).items().count(), 0);
    EXPECT_EQ(Variables::fromImage(session, QString(), true).items().count(), 0);
}

}  // namespace
}  // namespace tutorel
