// The report printed into PDF files and read back: where each text stands,
// which colours the chart takes from the Printer panel, a printer that
// cannot start, and a print into a file that fails midway.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "evaluation/probe.h"
#include "report/print.h"
#include "support/failurepoint.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/pdfpage.h"
#include "support/reportsample.h"

namespace harvel::report {
namespace {

using test::bytesOf;
using test::FailingCall;
using test::chartScalePoint;
using test::PdfWord;
using test::textScalePoint;
using test::wordAt;

struct Printed {
    QTemporaryDir dir;
    QString pdf = dir.filePath("report.pdf");
    PrintOutcome outcome;
    std::vector<PdfWord> words;
    explicit Printed(const ReportContent& c) {
        QPrinter printer(QPrinter::HighResolution);
        test::setUpTestPrinter(printer, pdf);
        outcome = printReport(printer, c);
        words = test::pdfWords(pdf);
    }
    bool textAt(const std::string& text, double x, double y, bool leadingBlank = false) const {
        return wordAt(words, text, textScalePoint(x, y), leadingBlank) != nullptr;
    }
    bool chartTextAt(const std::string& text, double x, double y, bool leadingBlank = false) const {
        return wordAt(words, text, chartScalePoint(x, y), leadingBlank) != nullptr;
    }
};

// A word expected at a point of the text scale (or of the chart scale).
struct Placed {
    std::string text;
    double x, y;
    bool leadingBlank = false;
};

void expectPlaced(const Printed& p, const std::vector<Placed>& expected, bool chartScale = false) {
    for (const Placed& e : expected)
        EXPECT_TRUE(chartScale ? p.chartTextAt(e.text, e.x, e.y, e.leadingBlank) : p.textAt(e.text, e.x, e.y, e.leadingBlank))
            << "'" << e.text << "' at (" << e.x << ", " << e.y << ")";
}

TEST(PrintedReport, IsOnePortraitA4PageWithTheHeaderAndItsSplitRule) {
    ReportContent c = test::sampleContent();
    c.identity.breed = "Standardbred";  // twelve characters without a blank
    c.identity.stable = "Abcdefghij";   // exactly ten
    const Printed p(c);
    ASSERT_TRUE(p.outcome.printed) << p.outcome.failure.toStdString();
    ASSERT_FALSE(p.words.empty());
    expectPlaced(p, {
                        {"Name", 4, 31},       {"Breed", 5.5, 31},  {"Age", 7, 31},        {"Sex", 8.5, 31},
                        {"Stable", 10, 31},    {"Trainer", 11.5, 31},
                        {"Blue", 4, 30},       {"Horizon", 4, 29},  // the first word above the rest
                        {"Standardbred", 5.5, 29},                 // no blank: the whole value on the lower line
                        {"5", 7, 30},          {"Gelding", 8.5, 30}, {"Abcdefghij", 10, 30}, {"Anna", 11.5, 30},
                    });
    EXPECT_EQ(test::wordCount(p.words, "Standardbred"), 1);
    // Labels in 10 points, values in 8.
    const PdfWord* label = wordAt(p.words, "Name", textScalePoint(4, 31));
    const PdfWord* value = wordAt(p.words, "Gelding", textScalePoint(8.5, 30));
    ASSERT_TRUE(label && value);
    EXPECT_NEAR(label->height() / value->height(), 10.0 / 8.0, 0.05);
}

struct CommentCase {
    const char* comments;
    std::vector<std::pair<std::string, int>> lines;  // first word and line number 1..7
    std::vector<std::string> absent;
};

TEST(PrintedReport, CommentLinesStandSixTenthsApart) {
    const CommentCase cases[] = {
        {"ONE LINE ONLY", {{"ONE", 1}}, {}},
        {"FIRST\r\nSECOND\n\nFOURTH", {{"FIRST", 1}, {"SECOND", 2}, {"FOURTH", 4}}, {}},
        {"L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9", {{"L1", 1}, {"L4", 4}, {"L7", 7}}, {"L8", "L9"}},
    };
    for (const CommentCase& cc : cases) {
        ReportContent c = test::sampleContent();
        c.comments = cc.comments;
        const Printed p(c);
        SCOPED_TRACE(cc.comments);
        for (const auto& [word, line] : cc.lines) EXPECT_TRUE(p.textAt(word, 13, 31 - 0.6 * (line - 1))) << word;
        for (const std::string& word : cc.absent) EXPECT_EQ(test::wordCount(p.words, word), 0) << word;
    }
}

// A comment line too long for the room up to the page's right edge is
// printed smaller until it ends there, so that no word is cut off; the other
// lines keep their 8 points and every line its place.
TEST(PrintedReport, ALongCommentLineIsPrintedSmallerToEndOnThePage) {
    ReportContent c = test::sampleContent();
    c.comments = "SHORT\nHORSE FELT STRONG, SLIGHTLY TIRED AT STEP FIVE TODAY";
    const Printed p(c);
    const PdfWord* shortLine = wordAt(p.words, "SHORT", textScalePoint(13, 31));
    const PdfWord* longLine = wordAt(p.words, "HORSE", textScalePoint(13, 30.4), false, 3);
    const PdfWord* last = nullptr;
    for (const PdfWord& w : p.words)
        if (w.text == "TODAY") last = &w;
    ASSERT_TRUE(shortLine && longLine && last);
    EXPECT_LE(last->xMax, textScalePoint(16, 30.4).x());
    EXPECT_LT(longLine->height(), shortLine->height() * 0.95);
    const PdfWord* value = wordAt(p.words, "Gelding", textScalePoint(8.5, 30));
    ASSERT_TRUE(value);
    EXPECT_NEAR(shortLine->height(), value->height(), 0.05);
}

struct InputCase {
    const char* name;
    bool recovery, heartRateOnly;
    std::vector<Placed> expected;
};

TEST(PrintedReport, InputTableShowsAllSixRowsAsTyped) {
    const InputCase cases[] = {
        {"speed test", false, false,
         {{"Input", 7, 17}, {"Lactate", 6, 16}, {"Hr", 7, 16}, {"Speed", 8, 16},
          {"1.1", 6, 15.5}, {"148", 7, 15.5}, {"21.6", 8, 15.5}, {"7.9", 6, 13.5}, {"36", 8, 13.5}}},
        {"heart-rate only", false, true,
         {{"0.1", 6, 15.5}, {"0.1", 6, 15}, {"0.1", 6, 14.5}, {"0.1", 6, 14}, {"0.1", 6, 13.5}, {"0.1", 6, 13},
          {"212", 7, 13.5}}},
        {"recovery", true, false, {{"Time(min)", 8, 16}, {"0", 8, 15.5}, {"20", 8, 13.5}}},
    };
    for (const InputCase& ic : cases) {
        ReportContent c = test::sampleContent();
        c.recovery = ic.recovery;
        if (ic.heartRateOnly)
            for (harvel::TestStep& s : c.steps) s.lactate = "0.1";
        if (ic.recovery) {
            const char* minutes[] = {"0", "5", "10", "15", "20", ""};
            for (std::size_t k = 0; k < c.steps.size(); ++k) c.steps[k].speed = minutes[k];
        }
        const Printed p(c);
        SCOPED_TRACE(ic.name);
        expectPlaced(p, ic.expected);
        // "Speed" stands once in the speed column heading and once in the threshold box.
        if (ic.recovery) {
            EXPECT_EQ(test::wordCount(p.words, "(km/hour)"), 0);
        }
    }
}

TEST(PrintedReport, ThresholdValuesOnlyWhileTheProbeLactateBoxHoldsAText) {
    for (bool filled : {true, false}) {
        ReportContent c = test::sampleContent();
        if (!filled) c.probe.lactate.clear();
        const Printed p(c);
        SCOPED_TRACE(filled);
        expectPlaced(p, {{"Optional", 12, 17}, {"mmol/l", 11, 16}, {"b/min", 12, 16}, {"Speed", 13, 16}});
        const std::vector<Placed> values = {{"2.51", 11, 15},     {"181", 12, 15},   {"483", 13, 15, true},
                                            {"meter/min", 14, 15}, {"2'", 13, 14.4, true}, {"min/km", 14, 14.4}};
        ASSERT_EQ(c.probe.pace, " 2' 4.2");
        for (const Placed& v : values)
            EXPECT_EQ(p.textAt(v.text, v.x, v.y, v.leadingBlank), filled) << v.text;
    }
}

// A trotter's paces on paper as on the screen: the seconds of the fixed
// thresholds with two digits (59, 10, 00), the probe's read-out " 2' 10".
TEST(PrintedReport, PacesPrintWithTheirSecondsAsTheScreenShowsThem) {
    evaluation::CalcInputs in;
    in.discipline = "Trav";
    const char* paces[] = {"2.40", "2.30", "2.20", "2.10", "2.00"};
    const char* speeds[] = {"6.23", "6.66", "7.13", "7.68", "8.33"};
    const char* lactates[] = {"0.4", "0.7", "1.1", "2.0", "4.2"};
    const char* heartRates[] = {"147", "157", "169", "183", "199"};
    for (std::size_t i = 0; i < 5; ++i) {
        in.steps[i] = {lactates[i], heartRates[i], paces[i]};
        in.speedsInMs[i] = speeds[i];
    }
    evaluation::Evaluation ev;
    ev.setUnitMapping(false);
    chart::RecordingBackend screen;
    chart::Surface surface(screen);
    ev.calculate(in, surface);
    ReportContent c = test::sampleContent();
    c.history = ev.history();
    c.chart = chartOf(ev);
    for (std::size_t i = 0; i < 6; ++i) c.steps[i].speed = i < 5 ? paces[i] : "";
    c.speedHeading = "Speed (min/km)";
    c.probe.speed = "7.69";
    c.probe.pace = evaluation::paceText(7.69);
    ASSERT_EQ(c.history.speedAt200[0], "1:59");
    const Printed p(c);
    expectPlaced(p, {{"1:59", 7, 24.6}, {"2:10", 8, 24.6}, {"2:00", 9, 24.6}, {"2.10", 8, 14}, {"2'", 13, 14.4, true}});
    const PdfWord* minutes = wordAt(p.words, "2'", textScalePoint(13, 14.4), true);
    ASSERT_TRUE(minutes);
    const PdfWord* seconds = nullptr;
    for (const PdfWord& w : p.words)
        if (std::fabs(w.yMin - minutes->yMin) < 0.5 && w.xMin > minutes->xMax && w.xMin < minutes->xMax + 10) seconds = &w;
    ASSERT_TRUE(seconds);
    EXPECT_EQ(seconds->text, "10");
}

TEST(PrintedReport, HistoryHeadingsAndPerCentsFollowTheTest) {
    struct Case {
        const char* name;
        bool recovery;
        int perCentHeadings;
        std::vector<Placed> expected;
        std::vector<std::string> absent;
    };
    ReportContent frozen = test::sampleContent(3);
    const evaluation::HistoryTable& h = frozen.history;
    ASSERT_FALSE(h.speedAt200[2].empty());
    ASSERT_FALSE(h.speedAt200Percent[1].empty());
    const Case cases[] = {
        {"speed test", false, 5,
         {{"Fixed", 9, 26.4}, {"Date", 5, 25.4}, {"V2", 8, 25.4}, {"%", 8.6, 25.4}, {"Hr4", 11, 25.4},
          {"%", 11.6, 25.4}, {h.speedAt200[0], 7, 24.6}, {h.speedAt200[2], 7, 23.4}, {h.speedAt4[1], 9, 24.0},
          // the per cents of test k + 1 on its line, half a unit right of its value
          {h.speedAt200Percent[0], 7.5, 24.0}, {h.speedAt200Percent[1], 7.5, 23.4}, {h.heartRateAt2Percent[1], 10.5, 23.4}},
         {"La(0)", "Hr(20)"}},
        {"recovery test", true, 8,
         {{"La(5)", 8, 25.4}, {"La(20)", 10, 25.4}, {"Hr(0)", 11, 25.4}, {"Hr(20)", 14, 25.4}, {"%", 14.6, 25.4}},
         {"V200", "Hr2"}},
    };
    for (const Case& hc : cases) {
        ReportContent c = frozen;
        c.recovery = hc.recovery;
        const Printed p(c);
        SCOPED_TRACE(hc.name);
        expectPlaced(p, hc.expected);
        // A heading and its "%" close up into one word where they touch.
        int headings = 0;
        for (const PdfWord& w : p.words)
            headings += w.text.ends_with("%") && std::fabs(w.yMin - textScalePoint(0, 25.4).y()) < 2.5;
        EXPECT_EQ(headings, hc.perCentHeadings);
        for (const std::string& word : hc.absent) EXPECT_EQ(test::wordCount(p.words, word), 0) << word;
    }
}

// A cell whose text would reach the next cell on its line is printed
// smaller until it ends before it; its neighbours keep their size.
TEST(PrintedReport, ACellThatWouldReachTheNextIsPrintedSmaller) {
    struct Case {
        const char* name;
        bool recovery;
        std::array<std::string, 6> evaluation::HistoryTable::*column;
        std::size_t row;
        std::string text;
        double x, y;
        std::string next;  // the text of the next cell on the line, at nextX
        double nextX;
    };
    ReportContent base = test::sampleContent(3);
    const evaluation::HistoryTable& h = base.history;
    const Case cases[] = {
        {"a stored date with more than its time", false, &evaluation::HistoryTable::dates, 0,
         "2026-12-16 07:05:01.123456789 +0100", 5, 24.6, h.speedAt200[0], 7},
        {"a long value before its per cent", false, &evaluation::HistoryTable::speedAt200, 1, "-12345.678", 7, 24.0,
         h.speedAt200Percent[0], 7.5},
        {"a date in a recovery test's smaller type", true, &evaluation::HistoryTable::dates, 2,
         "2026-12-16 07:05:01.123456789 +0100", 5, 23.4, h.speedAt200[2], 7},
    };
    for (const Case& hc : cases) {
        SCOPED_TRACE(hc.name);
        ReportContent c = base;
        c.recovery = hc.recovery;
        (c.history.*hc.column)[hc.row] = hc.text;
        const Printed p(c);
        ASSERT_FALSE(hc.next.empty());
        const std::string firstWord = hc.text.substr(0, hc.text.find(' '));
        const PdfWord* first = wordAt(p.words, firstWord, textScalePoint(hc.x, hc.y), false, 3);
        const PdfWord* next = wordAt(p.words, hc.next, textScalePoint(hc.nextX, hc.y), false, 3);
        ASSERT_TRUE(first && next);
        double end = 0;
        for (const PdfWord& w : p.words)
            if (std::fabs(w.yMin - first->yMin) < 0.5 && w.xMin >= first->xMin && w.xMin < next->xMin) end = w.xMax;
        EXPECT_LT(end, next->xMin);
        EXPECT_LT(first->height(), next->height() * 0.95);
    }
}

// An identity value whose line would reach the next column (the trainer's:
// the comments) is printed smaller until it ends before it; a value that
// fits keeps its 8 points, and every line keeps its place.
TEST(PrintedReport, AnIdentityValueThatWouldReachTheNextColumnIsPrintedSmaller) {
    struct Case {
        const char* name;
        std::string IdentityTexts::*field;
        std::string value;
        std::string firstWord;  // of the line that would reach the next column
        double x, y;
    };
    const Case cases[] = {
        {"a name's second line", &IdentityTexts::name, "Lightning Bolt Junior the Second of Solvalla", "Bolt", 4, 29},
        {"a stable's second line", &IdentityTexts::stable, "Stall Solvalla Travbana Norrk\u00f6ping", "Solvalla", 10, 29},
        {"a value without a blank", &IdentityTexts::breed, "Standardbredtrottermare", "Standardbredtrottermare", 5.5, 29},
        {"wide letters", &IdentityTexts::age, "WWWWWWWWWWWWWW", "WWWWWWWWWWWWWW", 7, 29},
        {"the trainer's second line, before the comments", &IdentityTexts::trainer, "Ove Karlsson-Nordin Andersson",
         "Karlsson-Nordin", 11.5, 29},
    };
    ReportContent base = test::sampleContent();
    base.identity = {"Blue", "Standardbredtrotter", "5", "Gelding horse castrated", "Solvalla", "Ove Karlsson"};
    base.comments = "ONE\nTWO\nTHREE\nFOURTH LINE";
    for (const Case& ic : cases) {
        SCOPED_TRACE(ic.name);
        ReportContent c = base;
        c.identity.*ic.field = ic.value;
        const Printed p(c);
        const PdfWord* first = wordAt(p.words, ic.firstWord, textScalePoint(ic.x, ic.y), false, 3);
        const PdfWord* fitting = wordAt(p.words, "Gelding", textScalePoint(8.5, 30));
        ASSERT_TRUE(first && fitting);
        // The next column begins 1.5 to the right; the comments at 13.
        const double nextX = textScalePoint(ic.x + 1.5, ic.y).x();
        double end = 0;
        for (const PdfWord& w : p.words)
            if (std::fabs(w.yMin - first->yMin) < 0.5 && w.xMin >= first->xMin && w.xMin < nextX - 1) end = w.xMax;
        EXPECT_LT(end, nextX);
        EXPECT_LT(first->height(), fitting->height() * 0.95);
        const PdfWord* label = wordAt(p.words, "Name", textScalePoint(4, 31));
        ASSERT_TRUE(label);
        EXPECT_NEAR(label->height() / fitting->height(), 10.0 / 8.0, 0.05);
    }
}

// Neighbouring cells on paper never read as one word: between the last word
// of a cell and the first of the next one on its line there is at least a
// blank of the left cell's face and size, in the identity header (the
// trainer's before the comments) and in the history table alike. A value
// printed smaller to keep that blank is no smaller than it needs: its blank
// is not much more than one.
TEST(PrintedReport, NeighbouringCellsStayABlankApart) {
    ReportContent c = test::sampleContent(3);
    c.identity = {"Sir Lancelot du Lac of Greyhaven", "Standardbred trotter", "5", "Gelding",
                  "\u00d6vre H\u00e4stg\u00e5rdens Travstall AB", "\u00c5sa Lindqvist-Bergstr\u00f6m"};
    const Printed p(c);
    ASSERT_TRUE(p.outcome.printed);

    // The lines of cells (text scale y) and where their cells begin.
    struct Line {
        double y;
        std::vector<double> cells;
    };
    std::vector<Line> lines = {{30, {4, 5.5, 7, 8.5, 10, 11.5}}, {29, {4, 5.5, 7, 8.5, 10, 11.5}}};
    for (int k = 0; k < 3; ++k) lines.push_back({31 - 0.6 * k, {13}});
    std::vector<double> history = {5};
    for (int column = 1; column <= 8; ++column) history.insert(history.end(), {6.0 + column, 6.5 + column});
    for (int k = 0; k < 6; ++k) lines.push_back({24.6 - 0.6 * k, history});

    // Each word's cell: its line and the last cell beginning at or before it.
    struct Placed {
        const PdfWord* word;
        int line, cell;
    };
    std::vector<Placed> placed;
    for (const PdfWord& w : p.words) {
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (std::fabs(w.yMin - textScalePoint(0, lines[l].y).y()) > 2.5) continue;
            int cell = -1;
            for (std::size_t i = 0; i < lines[l].cells.size(); ++i)
                if (textScalePoint(lines[l].cells[i], 0).x() <= w.xMin + 1) cell = int(i);
            if (cell >= 0) placed.push_back({&w, int(l), cell});
        }
    }
    // A blank's width per point of a word's height, from two words of one
    // comment line.
    const PdfWord* track = wordAt(p.words, "TRACK", textScalePoint(13, 30.4), false, 3);
    const PdfWord* wet = wordAt(p.words, "WET", QPointF(track ? track->xMax : 0, track ? track->yMin : 0), true, 3);
    ASSERT_TRUE(track && wet);
    const double blankPerHeight = (wet->xMin - track->xMax) / track->height();
    ASSERT_GT(blankPerHeight, 0.1);
    auto blank = [&](const PdfWord& w) { return blankPerHeight * w.height(); };

    // Every word and the nearest word of another cell to its right that
    // stands beside it.
    int pairs = 0;
    std::map<std::string, double> gaps;  // by the left word
    for (const Placed& a : placed) {
        const Placed* next = nullptr;
        for (const Placed& b : placed) {
            if (b.line == a.line && b.cell == a.cell) continue;
            const double overlap = std::min(a.word->yMax, b.word->yMax) - std::max(a.word->yMin, b.word->yMin);
            if (b.word->xMin < a.word->xMin || overlap < 0.3 * std::min(a.word->height(), b.word->height())) continue;
            if (!next || b.word->xMin < next->word->xMin) next = &b;
        }
        if (!next) continue;
        ++pairs;
        const double gap = next->word->xMin - a.word->xMax;
        gaps[a.word->text] = gap;
        EXPECT_GE(gap, blank(*a.word) - 0.05) << "'" << a.word->text << "' before '" << next->word->text << "'";
    }
    EXPECT_GE(pairs, 20);
    // The values that had to be printed smaller end a blank before the next
    // cell, not further.
    for (const char* word : {"Greyhaven", "AB"}) {
        const PdfWord* w = nullptr;
        for (const Placed& a : placed)
            if (a.word->text == word) w = a.word;
        ASSERT_TRUE(w && gaps.count(word)) << word;
        EXPECT_LE(gaps[word], blank(*w) + 0.8) << word;
    }
}

TEST(PrintedReport, ZoneLineWithTheMaximumAsTyped) {
    const Printed p(test::sampleContent());
    expectPlaced(p, {{"Max", 5.5, 12}, {"Very", 8, 12},  {"Light", 9.5, 12},
                     {"Moderate", 11, 12}, {"Hard", 12.5, 12},  {"Max", 14, 12},  {"220", 5.5, 11.4},
                     {"110-132", 8, 11.4, true}, {"133-154", 9.5, 11.4, true}, {"199-220", 14, 11.4, true}});
}

struct AxisCase {
    const char* name;
    bool recovery;
    float hrTop;
    std::int16_t hrBase;
    std::vector<Placed> expected;
    std::vector<Placed> absent;
};

TEST(PrintedReport, AxisLabelsFollowThePrintedRule) {
    const AxisCase cases[] = {
        {"speed test, base 120", false, 240, 120,
         {{"b/min", 4, 13}, {"mmol/l", 14, 13}, {"Speed(meter/minute)", 9, -2}, {"300", 4.9, -0.5, true},
          {"900", 14.9, -0.5, true}, {"120", 3.2, 0.3, true}, {"240", 3.2, 12.3, true}, {"2", 15.2, 3.5, true},
          {"8", 15.2, 12.5, true}},
         {}},
        {"base 60: each label at the height of its value", false, 240, 60,
         {{"75", 3.2, 1.3, true}, {"240", 3.2, 12.3, true}},
         {{"75", 3.2, 0.5, true}}},
        {"recovery", true, 185, 65,
         {{"Time(minutes)", 9, -2}, {"60", 3.2, 0.3, true}, {"240", 3.2, 12.3, true},
          {"2", 2.0 / 3 + 4 - 0.15, -0.5, true}, {"32", 32.0 / 3 + 4 - 0.15, -0.5, true}},
         {{"Speed(meter/minute)", 9, -2}}},
    };
    for (const AxisCase& ac : cases) {
        ReportContent c = test::sampleContent();
        c.recovery = ac.recovery;
        c.chart.scale.chartHrTop = ac.hrTop;
        c.chart.scale.hrAxisBase = ac.hrBase;
        const Printed p(c);
        SCOPED_TRACE(ac.name);
        expectPlaced(p, ac.expected, true);
        for (const Placed& a : ac.absent)
            EXPECT_FALSE(p.chartTextAt(a.text, a.x, a.y, a.leadingBlank)) << a.text << " at " << a.y;
    }
}

// The x axis's ticks on paper: a speed test's reach below the axis at each
// whole m/s (the labels' 240..840 m/min stand at them), a recovery test's
// stand above it at every minute, in the recovery time colour; between the
// ticks the axis has nothing below or above it.
TEST(PrintedReport, AxisTicksArePrintedAtTheirPlaces) {
    constexpr int dpi = 300;
    for (bool recovery : {false, true}) {
        SCOPED_TRACE(recovery ? "recovery" : "speed");
        ReportContent c = test::sampleContent();
        c.recovery = recovery;
        c.style.recoveryTimeColour = "65280";  // green as a colour value
        c.chart.frozenCount = 0;               // nothing but the frame near the axis
        const Printed p(c);
        ASSERT_TRUE(p.outcome.printed);
        const QImage page = test::pdfImage(p.pdf, dpi);
        ASSERT_FALSE(page.isNull());
        const chart::Colour colour = recovery ? chart::rgb(0, 255, 0) : chart::rgb(0, 0, 0);
        // Below the axis's line for a speed test, above it for a recovery test.
        const double y1 = recovery ? 0.18 : -0.06, y2 = recovery ? 0.06 : -0.095;
        const int count = recovery ? 33 : 11;
        const double step = recovery ? 1.0 / 3 : 1;
        for (int k = 0; k < count; ++k) {
            const double x = 4 + k * step;
            EXPECT_GT(test::pixelsOf(page, colour, chartScalePoint(x - 0.02, y1), chartScalePoint(x + 0.02, y2), dpi), 0)
                << "tick " << k;
            if (k + 1 == count) continue;
            EXPECT_EQ(test::pixelsOf(page, colour, chartScalePoint(x + step / 2 - 0.05, y1),
                                     chartScalePoint(x + step / 2 + 0.05, y2), dpi),
                      0)
                << "between ticks " << k << " and " << k + 1;
        }
    }
}

TEST(PrintedReport, ChartTakesItsColoursFromThePrinterPanel) {
    ReportContent c = test::sampleContent();
    PrinterStyle& s = c.style;
    s.heartRateColour = "9";          // blue
    s.lactateColour = "12";           // red
    s.gridColour = "8";               // grey
    s.lactateMarkColour = "13";       // magenta
    s.heartRateMarkColour = "6";      // olive
    s.lactateMarkFill = "65280";      // green as a colour value
    s.heartRateMarkFill = "33023";    // orange: red 255, green 128
    s.guideLineColour = "3";          // teal
    s.markSize = "0.15";
    s.markWidth = "3";
    const Printed p(c);
    ASSERT_TRUE(p.outcome.printed);
    constexpr int dpi = 100;
    const QImage page = test::pdfImage(p.pdf, dpi);
    ASSERT_FALSE(page.isNull());
    const ReportChart& f = c.chart;
    const chart::ChartScale& scale = p.outcome.writes.scale;
    const double lactateMarkY = f.frozen.curves[1].stepLactate[0] * scale.laScale;
    const double heartRateMarkY = (f.frozen.curves[1].stepHeartRate[0] - scale.hrAxisBase) * scale.hrScale;
    const double markX = f.frozen.curves[1].stepX[0];

    struct Region {
        const char* element;
        chart::Colour colour;
        double x1, y1, x2, y2;  // chart scale
        int atLeast;
    };
    const Region regions[] = {
        {"heart-rate axis", chart::paletteColour(9), 3.95, 11, 4.05, 1, 20},
        {"lactate axis", chart::paletteColour(12), 14.95, 11, 15.05, 1, 20},
        {"speed axis", chart::paletteColour(0), 4.5, 0.05, 14.5, -0.05, 40},
        {"grid", chart::paletteColour(8), 4.2, 6.05, 14.8, 5.95, 20},
        {"heart-rate line", chart::paletteColour(9), 6.5, 12, 9.5, 0, 30},
        {"lactate curve", chart::paletteColour(12), 6.5, 12, 9.5, 0, 30},
        {"lactate mark outline", chart::paletteColour(13), markX - 0.2, lactateMarkY + 0.6, markX + 0.2,
         lactateMarkY - 0.6, 5},
        {"lactate mark fill", chart::rgb(0, 255, 0), markX - 0.2, lactateMarkY + 0.6, markX + 0.2, lactateMarkY - 0.6,
         5},
        {"heart-rate mark outline", chart::paletteColour(6), markX - 0.2, heartRateMarkY + 0.6, markX + 0.2,
         heartRateMarkY - 0.6, 5},
        {"heart-rate mark fill", chart::rgb(255, 128, 0), markX - 0.2, heartRateMarkY + 0.6, markX + 0.2,
         heartRateMarkY - 0.6, 5},
        {"guide line", chart::paletteColour(3), 8.0, 0.9, 8.1, 0.1, 3},
    };
    for (const Region& r : regions)
        EXPECT_GE(test::pixelsOf(page, r.colour, chartScalePoint(r.x1, r.y1), chartScalePoint(r.x2, r.y2), dpi), r.atLeast)
            << r.element;
    // Nothing of the chart's colours outside the chart's part of the page.
    EXPECT_EQ(test::pixelsOf(page, chart::paletteColour(9), textScalePoint(4, 31), textScalePoint(16, 12), dpi), 0);
}

TEST(PrintedReport, HostileInputStillPrintsAPage) {
    struct Variant {
        const char *markSize, *width, *probeSpeed;
    };
    // Radii and probe speeds beyond any page, the widest pens the boxes take.
    for (const Variant& v : {Variant{"1e300", "abc", "8.05"}, Variant{"1e30", "0", "1e30"},
                             Variant{"1e9", "32767", "-1e30"}}) {
        ReportContent c = test::sampleContent();
        c.comments = std::string(10000, 'W') + "\rLONE CR\n" + std::string(200, '\n');
        c.identity = {std::string(255, 'N'), std::string(255, 'B'), "", "", std::string(254, 'S') + " X", ""};
        c.history = {};
        c.style.lactateColour = "-5";
        c.style.markSize = v.markSize;
        c.style.markWidth = c.style.heartRateLineWidth = c.style.guideLineWidth = v.width;
        c.probe.speed = v.probeSpeed;
        const Printed p(c);
        SCOPED_TRACE(v.markSize);
        EXPECT_TRUE(p.outcome.printed);
        EXPECT_TRUE(p.textAt("Fixed", 9, 26.4));
        EXPECT_TRUE(p.chartTextAt("b/min", 4, 13));
    }
}

TEST(PrintedReport, PrinterThatCannotStartOrFinishGivesTheOneMessage) {
    QTemporaryDir dir;
    // A file that cannot be made, and a device where every write fails.
    for (const QString& output : {dir.filePath("no such folder/report.pdf"), QString("/dev/full")}) {
        QPrinter printer(QPrinter::HighResolution);
        test::setUpTestPrinter(printer, output);
        const PrintOutcome outcome = printReport(printer, test::sampleContent());
        EXPECT_FALSE(outcome.printed) << output.toStdString();
        EXPECT_EQ(outcome.failure, kPrintFailedMessage);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no such folder/report.pdf")));
    // A device is written as it stands: nothing is put beside it.
    EXPECT_EQ(QDir("/dev").entryList({"full.*"}, QDir::AllEntries | QDir::System | QDir::Hidden), QStringList());
}

// The names in `dir` but those of the words that pdfWords() read.
QStringList namesIn(const QTemporaryDir& dir) {
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeIf([](const QString& name) { return name.endsWith(".pdf.html"); });
    return names;
}

// The sample report with the horse's name `name`.
ReportContent named(const std::string& name) {
    ReportContent c = test::sampleContent();
    c.identity.name = name;
    return c;
}

bool printedWhole(const QString& pdf, const std::string& name) {
    const std::vector<PdfWord> words = test::pdfWords(pdf);
    return std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == name; });
}

// A disk that fills while the page is written: the print fails with the
// one message, an earlier report of that name stays byte for byte, no file
// of the print's is left (under the earlier name or a new one), and the next
// print on the same chosen printer is whole.
TEST(PrintedReport, AFailedWriteKeepsTheEarlierFileAndNeverAffectsTheNextPrint) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QPrinter chosen(QPrinter::HighResolution);
    test::setUpTestPrinter(chosen, pdf);
    ASSERT_TRUE(printReport(chosen, named("First")).printed);
    const QByteArray earlier = bytesOf(pdf);
    constexpr rlim_t kRoom = 4096;
    ASSERT_GT(earlier.size(), qsizetype(2 * kRoom));
    for (const char* name : {"report.pdf", "new.pdf"}) {
        SCOPED_TRACE(name);
        chosen.setOutputFileName(dir.filePath(name));
        PrintOutcome outcome;
        {
            test::FileSizeLimit full(kRoom);
            outcome = printReport(chosen, named("Second"));
        }
        EXPECT_FALSE(outcome.printed);
        EXPECT_EQ(outcome.failure, kPrintFailedMessage);
        EXPECT_EQ(bytesOf(pdf), earlier);
        EXPECT_EQ(namesIn(dir), QStringList{"report.pdf"});
    }
    for (const char* name : {"report.pdf", "new.pdf"}) {
        chosen.setOutputFileName(dir.filePath(name));
        EXPECT_TRUE(printReport(chosen, named("Third")).printed) << name;
        EXPECT_TRUE(printedWhole(dir.filePath(name), "Third")) << name;
    }
    EXPECT_EQ(namesIn(dir), (QStringList{"new.pdf", "report.pdf"}));
}

class PrintIntoAFileFaults : public ::testing::TestWithParam<FailingCall> {};

// Each call of the temporary file's made to fail in turn (the Nth call of
// one kind, N = 1, 2, ... until a print makes fewer): the print is whole
// under the chosen name, or it failed with the one message and the earlier
// file is there byte for byte; never a file beside it.
TEST_P(PrintIntoAFileFaults, TheEarlierFileStaysOrTheNewOneIsThereWhole) {
    const FailingCall c = GetParam();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QPrinter chosen(QPrinter::HighResolution);
    test::setUpTestPrinter(chosen, pdf);
    ASSERT_TRUE(printReport(chosen, named("First")).printed);
    QByteArray earlier = bytesOf(pdf);
    test::FailurePoint point;
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(std::string("call ") + std::to_string(n) + " of kind " + test::nameOf(c.kind) + " fails");
        point.arm(c.kind, n, c.error);
        const std::string name = "Run" + std::to_string(n);
        const PrintOutcome outcome = printReport(chosen, named(name), point);
        if (outcome.printed) {
            EXPECT_TRUE(printedWhole(pdf, name));
            earlier = bytesOf(pdf);
        } else {
            EXPECT_TRUE(point.failed());
            EXPECT_EQ(outcome.failure, kPrintFailedMessage);
            EXPECT_EQ(bytesOf(pdf), earlier);
        }
        EXPECT_EQ(namesIn(dir), QStringList{"report.pdf"});
        if (point.calls(c.kind) < n) {
            EXPECT_TRUE(outcome.printed);
            break;
        }
        ASSERT_LT(n, 100);
    }
    EXPECT_GT(n, 1) << "the print makes no call of kind " << test::nameOf(c.kind);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PrintIntoAFileFaults,
                         ::testing::Values(FailingCall{"open_full", test::FileCall::Open, ENOSPC},
                                           FailingCall{"mode", test::FileCall::Mode, EPERM},
                                           FailingCall{"sync_full", test::FileCall::Sync, ENOSPC},
                                           FailingCall{"close", test::FileCall::Close, EIO},
                                           FailingCall{"rename", test::FileCall::Rename, EIO}),
                         [](const ::testing::TestParamInfo<FailingCall>& info) { return info.param.name; });

// A chosen file that is a link: the print replaces the file it names and
// the link stays.
TEST(PrintedReport, APrintIntoALinkReplacesTheFileItNames) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("reports");
    const QString target = dir.filePath("reports/report.pdf"), link = dir.filePath("latest.pdf");
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, link));
    QPrinter chosen(QPrinter::HighResolution);
    test::setUpTestPrinter(chosen, link);
    ASSERT_TRUE(printReport(chosen, named("Linked")).printed);
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_TRUE(printedWhole(target, "Linked"));
    EXPECT_EQ(namesIn(dir), (QStringList{"latest.pdf", "reports"}));
}

}  // namespace
}  // namespace harvel::report

int main(int argc, char** argv) {
    // The test lists itself at build time too, where no display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
