#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/settings.h"

using namespace harvel;

namespace {
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto end = bytes.find("\r\n", i);
        out.push_back(bytes.substr(i, end - i));
        i = end + 2;
    }
    return out;
}

// The value that line `line` (1-based) of def4.txt holds.
std::string& valueOnLine(SettingsValues& v, std::size_t line) {
    return line == 26 ? v.dbPath : line == 27 ? v.lastHrmFolder : line == 28 ? v.frameColour : v.style[line - 1];
}
}  // namespace

TEST(Settings, FormDefaultsWriteTheShippedFile) {
    std::ifstream in(HARVEL_SOURCE_DIR "/assets/def4.txt", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(writeSettings(formDefaults()), shipped.str());
    auto lines = linesOf(shipped.str());
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], " 0 ");
    EXPECT_EQ(lines[16], ".07");
    EXPECT_EQ(lines[27], " 7 ");
}

TEST(Settings, ReadShowsNumbersInTheirPlainText) {
    SettingsValues v = formDefaults();
    v.style[2] = "0,05";  // Text27 typed with a comma
    v.dbPath = "/home/a.b/c/Tests.mdb";
    v.lastHrmFolder = "/home/hrm/";
    v.frameColour = "11";
    auto back = readSettings(writeSettings(v));
    EXPECT_EQ(back.style[0], "0");       // Text40 empty -> " 0 " -> "0"
    EXPECT_EQ(back.style[2], "0.05");
    EXPECT_EQ(back.style[16], "0.07");   // ".07" comes back as 0.07
    EXPECT_EQ(back.style[22], "12");
    EXPECT_EQ(back.dbPath, v.dbPath);
    EXPECT_EQ(back.lastHrmFolder, "/home/hrm/");
    EXPECT_EQ(back.frameColour, "11");
}

TEST(Settings, NumberLinesAndLine28) {
    EXPECT_EQ(numberLine("4"), " 4 ");
    EXPECT_EQ(numberLine(""), " 0 ");
    EXPECT_EQ(numberLine("-3abc"), "-3 ");
    EXPECT_EQ(numberLine("0.5"), " 0.5 ");
    EXPECT_EQ(frameColourValue("7.5"), 8);
    EXPECT_EQ(frameColourValue("x"), 0);
    EXPECT_EQ(frameColourValue("99999"), 0);
}

TEST(Settings, BadFilesNeverFail) {
    // Short file: the rest comes back empty, Text59 shows 0.
    auto shortFile = readSettings(" 3 \r\nabc\r\n");
    EXPECT_EQ(shortFile.style[0], "3");
    EXPECT_EQ(shortFile.style[1], "abc");
    EXPECT_EQ(shortFile.style[24], "");
    EXPECT_EQ(shortFile.dbPath, "");
    EXPECT_EQ(shortFile.frameColour, "0");
    // LF-only lines, extra lines, a garbled line 28, an overlong line.
    std::string bytes;
    for (int i = 0; i < 27; ++i) bytes += (i == 3 ? std::string(100000, 'x') : std::to_string(i)) + "\n";
    bytes += "zz\nextra\nextra\n";
    auto odd = readSettings(bytes);
    EXPECT_EQ(odd.style[3].size(), kMaxLineLength);
    EXPECT_EQ(odd.dbPath, "25");
    EXPECT_EQ(odd.frameColour, "0");
    EXPECT_EQ(readSettings(std::string("\0\xff\r\n", 4)).style[0], std::string("\0\xff", 2));
    // What is written is always 28 lines, even with line breaks in a value.
    SettingsValues v;
    v.dbPath = "a\r\nb";
    EXPECT_EQ(linesOf(writeSettings(v)).size(), 28u);
}

TEST(Settings, PathSplit) {
    auto s = splitPath("/a/b/c/d/e/f/g/h/Test.mdb");
    EXPECT_EQ(s.folder, "/a/b/c/d/e/f/g/h/");
    EXPECT_EQ(s.fileName, "Test.mdb");
    s = splitPath("Start.mdb");
    EXPECT_EQ(s.folder, "");
    EXPECT_EQ(s.fileName, "Start.mdb");
    s = splitPath("/data/Häst, 'x'/");
    EXPECT_EQ(s.fileName, "");
    std::string before;
    EXPECT_TRUE(pathBeforeFirstPoint("/home/a.b/c/T.mdb", before));
    EXPECT_EQ(before, "/home/a");
    EXPECT_FALSE(pathBeforeFirstPoint("/home/ab", before));
}

TEST(Settings, SmallScreenRule) {
    EXPECT_TRUE(isSmallScreen(767));   // 11505 twips
    EXPECT_FALSE(isSmallScreen(768));  // exactly 11520 twips
}

// Exit against the file start-up read: a value whose bytes are not UTF-8 goes
// back byte for byte while the user left it alone; a value that cannot stand
// on one line is not stored and the line as read stays.
TEST(Settings, ExitKeepsWhatItCannotWriteAnew) {
    const std::string latin1Path = "/home/h\xe4st/Test.mdb";  // "häst" in Latin-1
    const std::string shownPath = "/home/h\xef\xbf\xbdst/Test.mdb";  // as the window shows it
    struct Case {
        const char* what;
        std::size_t line;        // 1-based
        std::string read;        // the line's bytes in the file start-up read
        std::string shown;       // the box's text right after start-up
        std::string now;         // the box's text at Exit
        std::string written;     // the line Exit writes
        bool kept;               // reported as not stored
    };
    const Case cases[] = {
        {"Latin-1 path left alone", 26, latin1Path, shownPath, shownPath, latin1Path, false},
        {"Latin-1 path changed", 26, latin1Path, shownPath, "/home/ny/Test.mdb", "/home/ny/Test.mdb", false},
        {"Latin-1 import folder", 27, "/hrm/\xc5r/", "/hrm/\xef\xbf\xbdr/", "/hrm/\xef\xbf\xbdr/", "/hrm/\xc5r/", false},
        {"Latin-1 in a number box", 1, "4\xb0", "4\xef\xbf\xbd", "4\xef\xbf\xbd", " 4 ", false},
        {"Latin-1 number box changed", 1, "4\xb0", "4\xef\xbf\xbd", "5", " 5 ", false},
        {"UTF-8 path", 26, "/home/h\xc3\xa4st/T.mdb", "/home/h\xc3\xa4st/T.mdb", "/a/T.mdb", "/a/T.mdb", false},
        {"path with a line break", 26, "/old/T.mdb", "/old/T.mdb", "/new\nfolder/T.mdb", "/old/T.mdb", true},
        {"path with a CR", 26, "/old/T.mdb", "/old/T.mdb", "/new\rx/T.mdb", "/old/T.mdb", true},
        {"text box with a line break", 2, "4", "4", "5\r\n6", "4", true},
        {"Latin-1 path then a line break", 26, latin1Path, shownPath, "/a\n/T.mdb", latin1Path, true},
    };
    for (const Case& c : cases) {
        SettingsValues asRead = formDefaults(), atStart = formDefaults();
        valueOnLine(asRead, c.line) = c.read;
        valueOnLine(atStart, c.line) = c.shown;
        SettingsValues now = atStart;
        valueOnLine(now, c.line) = c.now;
        const SettingsOutput out = writeSettings(now, asRead, atStart);
        const auto lines = linesOf(out.bytes);
        ASSERT_EQ(lines.size(), 28u) << c.what;
        EXPECT_EQ(lines[c.line - 1], c.written) << c.what;
        EXPECT_EQ(out.keptLines, c.kept ? std::vector<std::size_t>{c.line} : std::vector<std::size_t>{}) << c.what;
    }
}

// Exit over a file that another run wrote since this one read it: the lines
// this run changed are its own, the lines only the other run changed stay as
// that run wrote them, and a file nobody else wrote is written as before.
TEST(Settings, ExitKeepsTheLinesAnotherRunWrote) {
    const SettingsLines read = settingsLinesOf(writeSettings(formDefaults()));
    SettingsValues atStart = readSettings(read);
    atStart.dbPath = "/prog/Start.mdb";  // the default database, as start-up found it
    struct Line {
        std::size_t line;  // 1-based
        std::string value;
    };
    struct Case {
        const char* what;
        std::vector<Line> ours;    // this run's values (boxes, database, folder)
        std::vector<Line> theirs;  // the file's lines at Exit, over those read
        int linesAtExit;           // lines the file holds at Exit; -1: no file
        std::vector<Line> written;
        std::vector<std::size_t> kept;
    };
    const Case cases[] = {
        {"their colour, our database", {{26, "/a/T.mdb"}}, {{28, " 3 "}}, 28, {{26, "/a/T.mdb"}, {28, " 3 "}}, {}},
        {"their database, our colour", {{28, "5"}}, {{26, "/b/T.mdb"}}, 28, {{26, "/b/T.mdb"}, {28, " 5 "}}, {}},
        {"both changed the colour: ours", {{28, "5"}}, {{28, " 3 "}}, 28, {{28, " 5 "}}, {}},
        {"their import folder and box, our box",
         {{17, "0.1"}},
         {{27, "/hrm/"}, {2, "6"}, {5, "7"}},
         28,
         {{17, "0.1"}, {27, "/hrm/"}, {2, "6"}, {5, "7"}},
         {}},
        {"nobody else wrote", {}, {}, 28, {{26, "/prog/Start.mdb"}, {1, " 0 "}, {28, " 7 "}}, {}},
        {"no file at Exit", {{28, "5"}}, {{28, " 3 "}}, -1, {{26, "/prog/Start.mdb"}, {28, " 5 "}}, {}},
        {"a shorter file at Exit", {}, {{3, "0.5"}}, 10, {{3, "0.5"}, {26, "/prog/Start.mdb"}, {28, " 7 "}}, {}},
        {"ours cannot be stored, theirs stays", {{26, "/x\ny/T.mdb"}}, {{26, "/b/T.mdb"}}, 28, {{26, "/b/T.mdb"}}, {26}},
        {"ours cannot be stored, nobody else wrote", {{26, "/x\ny/T.mdb"}}, {}, 28, {{26, "Start.mdb"}}, {26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsValues now = atStart;
        for (const Line& l : c.ours) valueOnLine(now, l.line) = l.value;
        std::optional<SettingsLines> atExit;
        if (c.linesAtExit >= 0) {
            atExit = read;
            for (const Line& l : c.theirs) atExit->lines[l.line - 1] = l.value;
            atExit->count = std::size_t(c.linesAtExit);
        }
        const SettingsOutput out = writeSettingsOver(now, atStart, read, atExit);
        const auto lines = linesOf(out.bytes);
        ASSERT_EQ(lines.size(), 28u);
        for (const Line& l : c.written) EXPECT_EQ(lines[l.line - 1], l.value) << "line " << l.line;
        EXPECT_EQ(out.keptLines, c.kept);
        // Every other line is the one this run alone writes.
        const auto alone = linesOf(writeSettings(now, readSettings(read), atStart).bytes);
        for (std::size_t i = 0; i < 28; ++i) {
            const bool named = std::any_of(c.written.begin(), c.written.end(), [i](const Line& l) { return l.line == i + 1; });
            if (!named) {
                EXPECT_EQ(lines[i], alone[i]) << "line " << i + 1;
            }
        }
    }
}
