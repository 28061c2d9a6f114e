// The browser engine's switches: the viewer's own in force whatever the
// user's QTWEBENGINE_CHROMIUM_FLAGS holds.
#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include "../qtprinters.h"
#include "protocol/engineswitches.h"

using namespace tutorel;

namespace {

// The switches the engine takes from a part list, as it reads them: "--"
// or "-" before a name, the value after "=", the last value of a switch
// given twice, nothing after "--".
QMap<QString, QString> engineReads(const QStringList& parts) {
    // Stands in for the engine's reading of its switches, so the tests check the effect of the
    // built text and not its exact spelling.
    QMap<QString, QString> switches;
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        // "--" ends the switches, and parts after it are not read.
        if (p == QLatin1String("--")) break;
        // Parts without a leading dash, and a lone "-", are not switches.
        if (!p.startsWith(u'-') || p.size() < 2) continue;
        // One or two leading dashes give the same key, so "-x" and "--x" are one switch.
        const QString body = p.mid(p.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = body.indexOf(u'=');
        // Without "=", left(-1) returns the whole body and the value is empty. A later part with
        // the same key overwrites the earlier value.
        switches[body.left(equals)] = equals < 0 ? QString() : body.mid(equals + 1);
    }
    return switches;
}

// The switches the viewer must always have in force, with the values the engine must end up
// reading.
const QMap<QString, QString> kViewers = {
    {"force-webrtc-ip-handling-policy", "disable_non_proxied_udp"},
    {"host-resolver-rules", "MAP * ~NOTFOUND"},
    {"disable-blink-features", "WebTransport,SharedWorker"},
    {"disable-features", "WebRtcHideLocalIpsWithMdns"},
};

TEST(EngineSwitches, TheEngineSplitsItsTextAtBlanksOutsideDoubleQuotes) {
    struct Case { const char* text; QStringList parts; bool unpaired; };
    // Blanks split only outside double quotes. The quotes themselves are removed, and the text
    // around them joins ("a\"b c\"d" gives "ab cd"). Single quotes, backslashes and tabs are
    // ordinary characters. An empty pair gives an empty part, but not at the end. An unpaired
    // quote keeps only the parts before it and sets the flag.
    const Case cases[] = {
        {"", {}, false},
        {"  --a  --b=1 ", {"--a", "--b=1"}, false},
        {"--a=\"x y\" z", {"--a=x y", "z"}, false},
        {"\"--a=x y\"", {"--a=x y"}, false},
        {"a\"b c\"d", {"ab cd"}, false},
        {"'x y' a\\", {"'x", "y'", "a\\"}, false},
        {"\"\" a", {"", "a"}, false},
        {"a \"\"", {"a"}, false},
        {"--a\t--b", {"--a\t--b"}, false},
        {"--no-sandbox \"", {"--no-sandbox"}, true},
        {"--a \"--b --c", {"--a"}, true},
    };
    for (const Case& c : cases) {
        const EngineText text = splitEngineText(QString::fromLatin1(c.text));
        EXPECT_EQ(text.parts, c.parts) << c.text;
        EXPECT_EQ(text.unpairedQuote, c.unpaired) << c.text;
    }
}

// Whatever the user's text, the engine reads the viewer's four switches
// with their values, and the user's own switches beside them; a list
// switch keeps the user's entries.
TEST(EngineSwitches, TheViewersSwitchesHoldBesideTheUsers) {
    struct Case {
        const char* name;
        // nullopt stands for an unset variable, as distinct from one set to empty.
        std::optional<QString> text;
        QMap<QString, QString> users;  // what the engine reads of the user's besides the viewer's
        QMap<QString, QString> lists;  // the viewer's list switches as the engine reads them
        bool refused;
    };
    // A refused text contributes nothing and only the viewer's switches remain. A user's value for
    // one of the viewer's own switches is overridden. For list switches the last user value wins
    // ("D") and the viewer's entries are appended. Enabling lists lose any entry that names a
    // feature the viewer disables, whatever decoration is attached to it.
    const Case cases[] = {
        {"not set", std::nullopt, {}, {}, false},
        {"empty", QString(), {}, {}, false},
        {"blanks", QStringLiteral("   "), {}, {}, false},
        {"a double quote without its pair", QStringLiteral("--no-sandbox \""), {}, {}, true},
        {"a pair and a quote alone", QStringLiteral("\"--a=1\" --b \"--c"), {}, {}, true},
        {"the end of the switches", QStringLiteral("--no-sandbox -- --x"), {}, {}, true},
        {"the end of the switches, quoted with blanks", QStringLiteral("--a \" -- \""), {}, {}, true},
        {"a single quote and a backslash", QStringLiteral("--user-agent='a --b=\\"),
         {{"user-agent", "'a"}, {"b", "\\"}}, {}, false},
        {"the user's own resolver rules", QStringLiteral("\"--host-resolver-rules=MAP * 127.0.0.1\" --no-sandbox"),
         {{"no-sandbox", ""}}, {}, false},
        {"the user's own policy, single dash", QStringLiteral("-force-webrtc-ip-handling-policy=default"), {}, {},
         false},
        {"the user's own lists", QStringLiteral("--disable-features=A,B --disable-blink-features=C -disable-features=D"),
         {},
         {{"disable-features", "D,WebRtcHideLocalIpsWithMdns"}, {"disable-blink-features", "C,WebTransport,SharedWorker"}},
         false},
        {"the user's lists that turn the viewer's features on",
         QStringLiteral("--enable-features=A,WebRtcHideLocalIpsWithMdns<Trial,B "
                        "--enable-blink-features=SharedWorker,C,*WebTransport:p/1"),
         {{"enable-features", "A,B"}, {"enable-blink-features", "C"}}, {}, false},
        {"a part with blanks", QStringLiteral("\"--user-agent=a \"--b\" c\" --d"), {{"user-agent", "a --b c"}, {"d", ""}},
         {}, false},
    };
    for (const Case& c : cases) {
        const EngineSwitches switches = engineSwitches(c.text);
        // The variable produced must itself split without an unpaired quote, or the engine would
        // read it differently.
        const EngineText text = splitEngineText(switches.variable);
        EXPECT_FALSE(text.unpairedQuote) << c.name;
        const QMap<QString, QString> read = engineReads(text.parts);
        QMap<QString, QString> expected = kViewers;
        // The expected reading is the viewer's switches overlaid with the user's switches, then
        // with the merged lists.
        for (auto s = c.users.begin(); s != c.users.end(); ++s) expected[s.key()] = s.value();
        for (auto s = c.lists.begin(); s != c.lists.end(); ++s) expected[s.key()] = s.value();
        EXPECT_EQ(read, expected) << c.name << ": " << switches.variable;
        EXPECT_EQ(!switches.refusal.isEmpty(), c.refused) << c.name;
    }
}

TEST(EngineSwitches, ARefusalSaysWhy) {
    // An accepted text gives an empty refusal, so callers can test for emptiness.
    EXPECT_EQ(engineSwitches(QStringLiteral("--a \"")).refusal, "it has a double quote without its pair");
    EXPECT_EQ(engineSwitches(QStringLiteral("--a --")).refusal, "it ends the engine's switches with \"--\"");
    EXPECT_EQ(engineSwitches(QStringLiteral("--a")).refusal, "");
}

}  // namespace
