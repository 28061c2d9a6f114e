#include <gtest/gtest.h>

#include <fstream>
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
