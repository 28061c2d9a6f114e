/*
 * Checks the Windows-1252 conversions and the name comparison of the storage text code. Every byte
 * must survive a decode and encode round trip, and chosen high bytes must map to their exact
 * characters. The bytes without a character of their own must come back as the C1 control of the
 * same value. Characters outside the code page must encode as one question mark per UTF-16 unit.
 * compareNames must fold case beyond ASCII, give opposite signs when its arguments are swapped,
 * and sort to one folded order from any shuffle.
 */
#include <gtest/gtest.h>

#include "testsupport.h"

#include <algorithm>
#include <random>

#include <QStringList>

#include "storage/text.h"

using namespace tutorel;

TEST(Windows1252, EveryByteDecodesAndEncodesBackToItself) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = fromWindows1252(all);
    // A size of 256 shows each byte decodes to exactly one UTF-16 unit.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    EXPECT_TRUE(fitsWindows1252(text));
}

TEST(Windows1252, HighBytesAndTheFiveUndefinedOnes) {
    struct Case { unsigned char byte; char16_t character; };
    const Case cases[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x92, 0x2019}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xC4, 0x00C4},
        {0xE4, 0x00E4}, {0xFF, 0x00FF}, {0x41, 0x0041},
    };
    for (const Case& c : cases) {
        const QByteArray byte(1, char(c.byte));
        // The byte value is streamed so a failure names its case.
        EXPECT_EQ(fromWindows1252(byte), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(toWindows1252(QString(QChar(c.character))), byte) << int(c.byte);
    }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const QString text = QStringLiteral("a\u0100\u0393") + QString::fromUcs4(U"\U0001F600");
    EXPECT_FALSE(fitsWindows1252(text));
    EXPECT_EQ(toWindows1252(text), QByteArray("a????"));  // the emoji is two UTF-16 units
    EXPECT_FALSE(fitsWindows1252(QStringView(u"\u0080")));  // a C1 control the table does not map
}

TEST(CompareNames, CaseIsFoldedBeyondAscii) {
    struct Case { const char16_t* a; const char16_t* b; int sign; };
    const Case cases[] = {
        {u"Story.xml", u"story.XML", 0},
        {u"\u00C4pple", u"\u00E4PPLE", 0},   // Ä = ä
        {u"\u0160", u"\u0161", 0},           // Š = š
        {u"\u0178", u"\u00FF", 0},           // Ÿ = ÿ
        {u"a", u"B", -1},
        {u"B", u"c", -1},
        {u"ab", u"a", 1},
        {u"", u"", 0},
        {u"", u"a", -1},
        {u"z", u"\u00E4", -1},
    };
    for (const Case& c : cases) {
        const int r = compareNames(QStringView(c.a), QStringView(c.b));
        // Reduces any magnitude to a sign: r = -7 gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
        const int back = compareNames(QStringView(c.b), QStringView(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(CompareNames, IsAStrictWeakOrdering) {
    // Sorting with it gives one order whatever the start, and equal names
    // stand together.
    QStringList names = {"b", "A", "a", "\u00C4", "\u00E4x", "c", "B", "\u00E4", "ab", "AB", "_", "1"};
    // A fixed seed makes the twenty shuffles the same on every run.
    std::mt19937 random(7);
    QStringList first;
    for (int round = 0; round < 20; ++round) {
        std::shuffle(names.begin(), names.end(), random);
        QStringList sorted = names;
        std::stable_sort(sorted.begin(), sorted.end(), NameLess{});
        // Each neighbour pair must be in order by compareNames, so NameLess agrees with it.
        for (qsizetype i = 1; i < sorted.size(); ++i) ASSERT_LE(compareNames(sorted[i - 1], sorted[i]), 0);
        QStringList folded;
        // stable_sort keeps equal names such as "A" and "a" in their shuffled order; folding makes
        // such orders compare equal.
        for (const QString& s : sorted) folded.append(s.toCaseFolded());
        if (round == 0) first = folded;
        EXPECT_EQ(folded, first);
    }
}
