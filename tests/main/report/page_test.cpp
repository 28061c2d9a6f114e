// The report page drawn on a recording surface: the splitting rules, the
// printed axis rule, the chart's curves, marks and guide lines, and what bad
// style boxes leave off.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "chart/surface.h"
#include "report/page.h"
#include "support/reportsample.h"

namespace harvel::report {
namespace {

using chart::Primitive;
using chart::PrimitiveKind;

// ------------------------------------------------------------ identity values

struct SplitCase {
    // A value and the two lines it should print as; nullopt means that line is not printed at all,
    // while an empty string is a printed empty line.
    const char* value;
    std::optional<std::string> upper, lower;
};

// The rule the cases pin down: up to ten characters stay whole on the upper line; a longer value
// splits at its first blank, so "Ab cdefghij" (eleven characters, blank at index 2) gives "Ab"
// over "cdefghij"; a long value with no blank goes whole to the lower line and leaves no upper
// line. The Swedish cases hold multi-byte UTF-8 letters, so ten letters must still count as ten.
TEST(IdentityValue, SplitsLongValuesAtTheFirstBlank) {
    const SplitCase cases[] = {
        {"", "", std::nullopt},
        {"Abcdefghij", "Abcdefghij", std::nullopt},           // ten characters stay on the upper line
        {"Ab cdefghij", "Ab", "cdefghij"},                    // eleven split
        {"Blue Horizon Star", "Blue", "Horizon Star"},        // further blanks stay on the lower line
        {"Abcdefghijk", std::nullopt, "Abcdefghijk"},         // no blank: all on the lower line
        {" Leading blank!", "", "Leading blank!"},
        {"Åsa Öberg-Ängstr", "Åsa", "Öberg-Ängstr"},         // characters, not bytes, are counted
        {"Åäöåäöåäöå", "Åäöåäöåäöå", std::nullopt},
    };
    // Each case streams its value into the failure message, so a failing row names itself.
    for (const SplitCase& c : cases) {
        const IdentityLines lines = splitIdentityValue(c.value);
        EXPECT_EQ(lines.upper, c.upper) << c.value;
        EXPECT_EQ(lines.lower, c.lower) << c.value;
    }
}

// ------------------------------------------------------------ comment lines

struct CommentCase {
    // The lines expected back, in order.
    const char* text;
    std::vector<std::string> lines;
};

// The cases fix the splitting: LF and CRLF each end a line, a lone CR stays inside its line, a
// trailing break leaves one empty last line, empty text still gives one empty line, and anything
// past the seventh line is dropped.
TEST(CommentLines, SplitAtLfOrCrLfAndKeepTheFirstSeven) {
    const CommentCase cases[] = {
        {"", {""}},
        {"ONE LINE", {"ONE LINE"}},
        {"FIRST\r\nSECOND", {"FIRST", "SECOND"}},
        {"FIRST\nSECOND", {"FIRST", "SECOND"}},
        {"ENDS WITH A BREAK\n", {"ENDS WITH A BREAK", ""}},
        {"A\n\nB", {"A", "", "B"}},
        {"LONE\rCR", {"LONE\rCR"}},
        {"\r\n", {"", ""}},
        {"1\n2\n3\n4\n5\n6\n7", {"1", "2", "3", "4", "5", "6", "7"}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9", {"1", "2", "3", "4", "5", "6", "7"}},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const CommentCase& c : cases) EXPECT_EQ(commentLines(c.text), c.lines) << c.text;
}

// ------------------------------------------------------------ axis rule

struct LactateAxisCase {
    // chartLaTop before printedAxes runs; the rest is what the call must leave in the scale and in
    // the lactate labels.
    float topBefore;
    float top, scale;
    int labels, first, last;
};

// Tops above 12 take scale 0.5, above 8 take 1.0, above 6 take 1.5, the rest 2.0, and a top of 7
// is raised to 8. Example: top 24 gives twelve labels 2, 4 … 24, the last standing at 24 * 0.5 +
// 0.5 = 12.5.
TEST(PrintedAxes, LactateAxisKeepsTheScreensTopOrRoundsItUp) {
    const LactateAxisCase cases[] = {
        {24, 24, 0.5f, 12, 2, 24}, {12, 12, 1.0f, 6, 2, 12}, {8, 8, 1.5f, 4, 2, 8},
        {7, 8, 1.5f, 4, 2, 8},     {6, 6, 2.0f, 6, 1, 6},    {0, 6, 2.0f, 6, 1, 6},
    };
    for (const LactateAxisCase& c : cases) {
        // A default scale with only the lactate top set, so the result depends on that field
        // alone.
        chart::ChartScale scale;
        scale.chartLaTop = c.topBefore;
        // printedAxes rewrites the scale in place as well as returning labels, which the next
        // lines check.
        const chart::AxisLabels labels = printedAxes(scale, false);
        EXPECT_EQ(scale.chartLaTop, c.top) << c.topBefore;
        EXPECT_EQ(scale.laScale, c.scale) << c.topBefore;
        ASSERT_EQ(labels.lactate.size(), static_cast<std::size_t>(c.labels)) << c.topBefore;
        EXPECT_EQ(labels.lactate.front().value, c.first);
        EXPECT_EQ(labels.lactate.back().value, c.last);
        for (const chart::AxisLabel& l : labels.lactate) {
            // Every lactate label stands at x 15.2, half a unit above its value times the scale;
            // the double is cast to float as the page stores it.
            EXPECT_FLOAT_EQ(l.x, 15.2f);
            EXPECT_FLOAT_EQ(l.y, static_cast<float>(l.value * c.scale + 0.5));
        }
    }
}

// The heart-rate axis before and after printedAxes, and where its labels fall.
struct HeartRateAxisCase {
    float topBefore;
    std::int16_t baseBefore;
    bool recovery;
    float top;
    std::int16_t base;
    float scale;
    int labels, first, last;
    double firstY;
};

// Example: top 240 and base 60 keep scale 1/15 and twelve labels 75 … 240, the first at (75 - 60)
// / 15 + 0.3 = 1.3. A base other than 60 with a top above 185 raises the top to 240 and labels 120
// … 240. Recovery always ends at 240/60 with thirteen labels from 60.
TEST(PrintedAxes, HeartRateLabelsStandAtTheirValues) {
    const HeartRateAxisCase cases[] = {
        {240, 60, false, 240, 60, 1.0f / 15, 12, 75, 240, 1.3},   // at the height of 75, as on the screen
        {240, 120, false, 240, 120, 0.1f, 13, 120, 240, 0.3},
        {200, 65, false, 240, 65, 0.1f, 13, 120, 240, 0.3},       // a base other than 60 takes the 120 labels
        {185, 65, false, 185, 65, 0.1f, 12, 75, 185, 1.5},
        {135, 75, false, 135, 75, 0.2f, 13, 75, 135, 0.5},
        {0, 0, false, 135, 0, 0.2f, 13, 75, 135, 0.5},            // no calculation yet: the base stays
        {135, 75, true, 240, 60, 12.0f / 180, 13, 60, 240, 0.3},  // recovery, whatever the tops were
    };
    for (const HeartRateAxisCase& c : cases) {
        chart::ChartScale scale;
        scale.chartHrTop = c.topBefore;
        scale.hrAxisBase = c.baseBefore;
        const chart::AxisLabels labels = printedAxes(scale, c.recovery);
        // Names the failing case's inputs, because the assertions below print only values.
        SCOPED_TRACE(testing::Message() << "top " << c.topBefore << " base " << c.baseBefore);
        EXPECT_EQ(scale.chartHrTop, c.top);
        EXPECT_EQ(scale.hrAxisBase, c.base);
        EXPECT_FLOAT_EQ(scale.hrScale, c.scale);
        ASSERT_EQ(labels.heartRate.size(), static_cast<std::size_t>(c.labels));
        EXPECT_EQ(labels.heartRate.front().value, c.first);
        EXPECT_EQ(labels.heartRate.back().value, c.last);
        // Labels stand one chart unit apart, so label k is at k plus the first height.
        for (std::size_t k = 0; k < labels.heartRate.size(); ++k) {
            EXPECT_FLOAT_EQ(labels.heartRate[k].x, 3.2f);
            EXPECT_FLOAT_EQ(labels.heartRate[k].y, static_cast<float>(k + c.firstY));
        }
    }
}

// The paper chooses its heart-rate axis from what the screen left: for every
// axis the screen can choose, the printed labels are the screen's, at the
// same heights.
TEST(PrintedAxes, EachScreenHeartRateAxisPrintsItsOwnLabels) {
    // Inputs to both the screen's axis choice and its layout, with the axis kind the screen must
    // choose.
    struct ScreenCase {
        const char* name;
        float heartRate;
        bool recovery;
        double firstStepHr;
        chart::HeartRateAxisKind kind;
    };
    using K = chart::HeartRateAxisKind;
    // The boundaries: at heart rate 190 a first step of 120 takes the 120–240 axis and 119 the
    // 60–240 axis; 186 takes 60–240, 185 the 65–185 axis and 135 the 75–135 axis; recovery wins
    // whatever the rates.
    const ScreenCase cases[] = {
        {"recovery", 150, true, 90, K::Recovery},
        {"fast, first step above 119", 190, false, 120, K::From120To240},
        {"fast, first step at 119", 190, false, 119, K::From60To240},
        {"middle", 186, false, 100, K::From60To240},
        {"up to 185", 185, false, 130, K::From65To185},
        {"up to 135", 135, false, 130, K::From75To135},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chart::screenHeartRateAxis(c.heartRate, c.recovery, c.firstStepHr), c.kind);
        chart::ChartScale scale;
        // chooseChartAxes fills the scale as the screen would and returns the screen's labels.
        const chart::AxisLabels screen = chart::chooseChartAxes(scale, 5, c.heartRate, c.recovery, c.firstStepHr);
        // A copy taken before printedAxes touches the scale, so the checks below prove the paper
        // keeps the screen's top, base and scale.
        const chart::ChartScale screenScale = scale;
        const chart::AxisLabels paper = printedAxes(scale, c.recovery);
        EXPECT_EQ(scale.chartHrTop, screenScale.chartHrTop);
        EXPECT_EQ(scale.hrAxisBase, screenScale.hrAxisBase);
        EXPECT_EQ(scale.hrScale, screenScale.hrScale);
        ASSERT_EQ(paper.heartRate.size(), screen.heartRate.size());
        for (std::size_t k = 0; k < paper.heartRate.size(); ++k) {
            EXPECT_EQ(paper.heartRate[k].value, screen.heartRate[k].value);
            // Compared within 1e-5 rather than exactly, since the two label sets come from
            // different calls.
            EXPECT_NEAR(paper.heartRate[k].y, screen.heartRate[k].y, 1e-5) << paper.heartRate[k].value;
        }
    }
}

// ------------------------------------------------------------ the drawn page

struct Drawn {
    // Records every primitive drawn, for the tests to query.
    chart::RecordingBackend paper{4800, 6800};
    // Declared after paper so that, by member order, it is built once the backend it draws on
    // exists.
    chart::Surface page{paper};
    ReportWrites writes;
    // Draws the whole report at construction and keeps what drawReport hands back.
    explicit Drawn(const ReportContent& c) { writes = drawReport(page, c); }

    // The short dashes of the curves in one colour.
    std::size_t dashes(chart::Colour c) const {
        // A curve is drawn as horizontal dashes 0.01 long; only lines of exactly that shape in the
        // colour count.
        std::size_t n = 0;
        for (const Primitive& p : paper.log())
            if (p.kind == PrimitiveKind::Line && p.colour == c && p.y1 == p.y2 && std::fabs(p.x2 - p.x1 - 0.01) < 1e-4)
                ++n;
        return n;
    }
    // All lines of one colour, whatever their shape: axes, guides and dashes alike.
    std::vector<Primitive> lines(chart::Colour c) const {
        std::vector<Primitive> out;
        for (const Primitive& p : paper.of(PrimitiveKind::Line))
            if (p.colour == c) out.push_back(p);
        return out;
    }
    // Circles counted by outline colour; the bool adds 0 or 1.
    std::size_t circles(chart::Colour outline) const {
        std::size_t n = 0;
        for (const Primitive& p : paper.of(PrimitiveKind::Circle)) n += p.colour == outline;
        return n;
    }
};

// Distinct colours for the chart's elements.
ReportContent colouredSample(int tests = 1) {
    // Palette numbers as the style boxes hold them, each element in its own colour so the
    // recording can tell them apart.
    ReportContent c = test::sampleContent(tests);
    c.style.heartRateColour = "9";
    c.style.lactateColour = "12";
    c.style.lactateMarkColour = "13";
    c.style.heartRateMarkColour = "6";
    c.style.guideLineColour = "3";
    // A lactate width set, so its dashes are not drawn with the heart-rate width.
    c.style.lactateCurveWidth = "3";
    return c;
}
// The same palette numbers resolved once, to match against recorded colours.
const chart::Colour kHeartRate = chart::paletteColour(9), kLactate = chart::paletteColour(12);
const chart::Colour kLactateMark = chart::paletteColour(13), kHeartRateMark = chart::paletteColour(6);
const chart::Colour kGuide = chart::paletteColour(3);

// Each frozen test adds five lactate and five heart-rate marks and one curve of each kind over 6
// to 10 m/s: 4 / 0.01 = 400 dashes, with two more allowed per test for the ends.
TEST(ReportChart, EveryFrozenTestGetsItsMarksLineAndCurveInTheSameColours) {
    for (int tests : {1, 3, 6}) {
        const Drawn d(colouredSample(tests));
        SCOPED_TRACE(tests);
        EXPECT_EQ(d.circles(kLactateMark), 5u * tests);
        EXPECT_EQ(d.circles(kHeartRateMark), 5u * tests);
        const std::size_t hrDashes = d.dashes(kHeartRate), laDashes = d.dashes(kLactate);
        EXPECT_GE(hrDashes, 400u * tests);  // 6 to 10 m/s in steps of 0.01
        EXPECT_LE(hrDashes, 402u * tests);
        EXPECT_EQ(laDashes, hrDashes);
        EXPECT_EQ(d.writes.testStepCount, std::optional<std::int16_t>(5));
        EXPECT_EQ(d.writes.curveIdx, tests);
    }
}

// The chart on paper stands where its values put it: a lactate at its value
// times the scale of the lactate axis's top, a heart rate at its height above
// the axis base, each label just above the value it names. The scales are
// written out here from the axis rule, so a wrong scale or offset on paper
// fails here and not only in the scale the page leaves behind.
TEST(ReportChart, MarksCurvesAndLabelsStandAtTheirValues) {
    // One and three frozen tests, so a per-curve offset shows up in the later curves.
    for (int tests : {1, 3}) {
        SCOPED_TRACE(tests);
        const ReportContent c = colouredSample(tests);
        const Drawn d(c);
        const float laTop = c.chart.scale.chartLaTop;
        // The axis rule restated by hand, e.g. a top of 8 is not above 8 but is above 6, so 1.5.
        const double laScale = laTop > 12 ? 0.5 : laTop > 8 ? 1.0 : laTop > 6 ? 1.5 : 2.0;
        const double hrTop = c.chart.scale.chartHrTop;
        const double base = c.chart.scale.hrAxisBase;  // the paper keeps the screen's base
        // The 1/15 scale holds only for a top above 185 on base 60; 240 on base 65 gives 0.1.
        const double hrScale = hrTop > 185 && base == 60 ? 1.0 / 15 : hrTop > 135 ? 0.1 : 0.2;
        auto laY = [&](double lactate) { return lactate * laScale; };
        auto hrY = [&](double heartRate) { return (heartRate - base) * hrScale; };

        // Marks: speed tests take the stored speeds as chart x.
        std::vector<Primitive> lactateMarks, heartRateMarks;
        // Any circle not in the lactate-mark colour is taken for a heart-rate mark; the size
        // checks below catch a stray one.
        for (const Primitive& p : d.paper.of(PrimitiveKind::Circle))
            (p.colour == kLactateMark ? lactateMarks : heartRateMarks).push_back(p);
        ASSERT_EQ(lactateMarks.size(), 5u * tests);
        ASSERT_EQ(heartRateMarks.size(), 5u * tests);
        for (int j = 1; j <= tests; ++j) {
            // Frozen curves are read from index 1; the loop never reads index 0.
            const evaluation::FrozenCurve& curve = c.chart.frozen.curves[static_cast<std::size_t>(j)];
            for (std::size_t k = 0; k < 5; ++k) {
                // Marks are expected in drawing order: five per curve, curve after curve.
                const Primitive& la = lactateMarks[5 * (j - 1) + k];
                const Primitive& hr = heartRateMarks[5 * (j - 1) + k];
                EXPECT_NEAR(la.x1, curve.stepX[k], 1e-4);
                EXPECT_NEAR(la.y1, laY(curve.stepLactate[k]), 1e-4) << "curve " << j << " step " << k;
                EXPECT_NEAR(hr.x1, curve.stepX[k], 1e-4);
                EXPECT_NEAR(hr.y1, hrY(curve.stepHeartRate[k]), 1e-4) << "curve " << j << " step " << k;
            }
        }

        // Curves: every dash lies on the fit of one of the curves.
        const auto& fits = c.chart.frozen.fits;
        // A dash may belong to any frozen curve, so its error is the distance to the nearest one.
        auto nearest = [&](double y, auto&& curveY) {
            double best = 1e9;
            for (int j = 1; j <= tests; ++j) best = std::min(best, std::fabs(y - curveY(fits[static_cast<std::size_t>(j)])));
            return best;
        };
        std::size_t lactateDashes = 0, heartRateDashes = 0;
        for (const Primitive& p : d.paper.of(PrimitiveKind::Line)) {
            // Skips everything that is not a 0.01-long horizontal dash.
            if (p.y1 != p.y2 || std::fabs(p.x2 - p.x1 - 0.01) > 1e-4) continue;
            if (p.colour == kLactate) {
                EXPECT_LT(nearest(p.y1, [&](const evaluation::FrozenFit& f) {
                              // The lactate fit is exponential in x, taken as float before
                              // scaling, and compared within 1e-3.
                              return laY(static_cast<float>(std::exp(f.laIntercept + p.x1 * f.laSlope)));
                          }),
                          1e-3)
                    << "lactate at x " << p.x1;
                ++lactateDashes;
            } else if (p.colour == kHeartRate) {
                // The heart-rate fit is a straight line, measured above the axis base.
                EXPECT_LT(nearest(p.y1, [&](const evaluation::FrozenFit& f) { return hrY(f.hrIntercept + p.x1 * f.hrSlope); }),
                          1e-3)
                    << "heart rate at x " << p.x1;
                ++heartRateDashes;
            }
        }
        EXPECT_GE(lactateDashes, 400u * tests);
        EXPECT_GE(heartRateDashes, 400u * tests);

        // Labels: lactate at x 15.2, half a unit above its value; heart rate
        // at x 3.2, 0.3 above its value on the axes to 240 and 0.5 on the lower ones.
        const double hrLabelOffset = hrTop > 185 ? 0.3 : 0.5;
        std::size_t lactateLabels = 0, heartRateLabels = 0;
        for (const Primitive& p : d.paper.of(PrimitiveKind::Text)) {
            // Labels are told apart by their x; std::stoi skips the leading blank in texts such as
            // " 300".
            if (std::fabs(p.x1 - 15.2) < 1e-4) {
                EXPECT_NEAR(p.y1, laY(std::stoi(p.text)) + 0.5, 1e-4) << "lactate label" << p.text;
                ++lactateLabels;
            } else if (std::fabs(p.x1 - 3.2) < 1e-4) {
                EXPECT_NEAR(p.y1, hrY(std::stoi(p.text)) + hrLabelOffset, 1e-4) << "heart-rate label" << p.text;
                ++heartRateLabels;
            }
        }
        // At least this many labels, so a page that prints none cannot pass.
        EXPECT_GE(lactateLabels, 4u);
        EXPECT_GE(heartRateLabels, 10u);
    }
}

// The ticks of the x axis, one per label and one per minute, each a thin
// solid line at its place: a speed test's at 4..14 m/s (240..840 m/min),
// from just below the axis to 0.2 above it, in black; a recovery test's at
// every minute 0..32 (x = 4 + minutes / 3) from the axis up, in the colour
// value of the Screen panel's recovery time box.
TEST(ReportChart, AxisTicksStandAtEveryMarkOfTheAxis) {
    for (bool recovery : {false, true}) {
        SCOPED_TRACE(recovery ? "recovery" : "speed");
        ReportContent c = colouredSample();
        c.recovery = recovery;
        // The recovery ticks must come out in rgb(0, 255, 0), as the next line expects.
        c.style.recoveryTimeColour = "65280";
        const Drawn d(c);
        const chart::Colour colour = recovery ? chart::rgb(0, 255, 0) : chart::rgb(0, 0, 0);
        const double bottom = recovery ? 0 : -0.1;
        std::vector<double> ticks;
        for (const Primitive& p : d.paper.of(PrimitiveKind::Line)) {
            // Keeps only vertical lines rising to 0.2 from somewhere between -0.2 and 0; other
            // lines are not ticks.
            if (p.x1 != p.x2 || p.y1 > 0 || p.y1 < -0.2 || std::fabs(p.y2 - 0.2) > 1e-6) continue;
            EXPECT_EQ(p.colour, colour) << "tick at " << p.x1;
            EXPECT_NEAR(p.y1, bottom, 1e-6) << "tick at " << p.x1;
            EXPECT_EQ(p.pen.width, 1) << "tick at " << p.x1;
            EXPECT_EQ(p.pen.drawStyle, 0) << "tick at " << p.x1;
            // Rounded to four decimals so float positions compare exactly with the expected list.
            ticks.push_back(std::round(p.x1 * 1e4) / 1e4);
        }
        std::vector<double> expected;
        // Eleven speed ticks at x 4 … 14, or thirty-three recovery ticks at 4 + k/3, e.g. minute
        // 32 at about 14.6667.
        for (int k = 0; k <= (recovery ? 32 : 10); ++k)
            expected.push_back(std::round((recovery ? 4 + k / 3.0 : 4 + k) * 1e4) / 1e4);
        EXPECT_EQ(ticks, expected);
    }
}

// With no frozen curve only the frame is drawn: no marks, dashes or guides, one heart-rate line
// for the axis, its labels still printed, and no step count written.
TEST(ReportChart, NoFrozenCurveLeavesTheFrameOnly) {
    ReportContent c = colouredSample();
    c.chart.frozenCount = 0;
    const Drawn d(c);
    EXPECT_EQ(d.paper.count(PrimitiveKind::Circle), 0u);
    EXPECT_EQ(d.dashes(kHeartRate) + d.dashes(kLactate), 0u);
    EXPECT_TRUE(d.lines(kGuide).empty());
    EXPECT_EQ(d.lines(kHeartRate).size(), 1u);  // the heart-rate axis
    EXPECT_NE(d.paper.findText(" 900"), nullptr);
    EXPECT_FALSE(d.writes.testStepCount.has_value());
}

// One probe setting and whether the four guide lines must appear.
struct GuideCase {
    const char* probeSpeed;
    bool freezeTicked;
    const char* firstLactate;
    bool drawn;
};

// Guides need the whole probe speed text to be a number ("8.05x" fails), Freeze curve unticked,
// and a first lactate other than 0.1.
TEST(ReportChart, GuideLinesOnlyAtANumberInTheProbeSpeedWhileNotFrozen) {
    const GuideCase cases[] = {
        {"8.05", false, "1.1", true},
        {"8.05", true, "1.1", false},
        {"", false, "1.1", false},
        {"8.05x", false, "1.1", false},
        {"abc", false, "1.1", false},
        {"8.05", false, "0.1", false},  // a heart-rate-only test has no lactate curve to mark
    };
    for (const GuideCase& g : cases) {
        ReportContent c = colouredSample();
        c.probe.speed = g.probeSpeed;
        c.freezeTicked = g.freezeTicked;
        c.steps[0].lactate = g.firstLactate;
        const Drawn d(c);
        const std::vector<Primitive> guides = d.lines(kGuide);
        SCOPED_TRACE(testing::Message() << g.probeSpeed << " " << g.freezeTicked << " " << g.firstLactate);
        if (!g.drawn) {
            EXPECT_TRUE(guides.empty());
            continue;
        }
        ASSERT_EQ(guides.size(), 4u);
        const ReportChart& f = c.chart;
        // The lactate guide height: the fit at 8.05, taken as float, times the lactate scale the
        // page wrote.
        const double laY = static_cast<float>(std::exp(f.laSlope * 8.05 + f.laIntercept)) * d.writes.scale.laScale;
        // The heart rate is floored above the base before scaling, so the guide stands at whole
        // beats.
        const double hrY = std::floor(f.hrSlope * 8.05 + f.hrIntercept - d.writes.scale.hrAxisBase) *
                           d.writes.scale.hrScale;
        // In drawing order: across from x 15 to the probe at the lactate height, up from the axis
        // to it, up from the axis to the heart-rate height, then back to x 4 at that height.
        const double expected[4][4] = {{15, laY, 8.05, laY}, {8.05, 0, 8.05, laY}, {8.05, 0, 8.05, hrY},
                                       {8.05, hrY, 4, hrY}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(guides[i].x1, expected[i][0], 1e-4);
            EXPECT_NEAR(guides[i].y1, expected[i][1], 1e-4);
            EXPECT_NEAR(guides[i].x2, expected[i][2], 1e-4);
            EXPECT_NEAR(guides[i].y2, expected[i][3], 1e-4);
            // Each guide is expected with pen width 4.
            EXPECT_EQ(guides[i].pen.width, 4);
        }
    }
}

// With every step at lactate 0.1 no lactate curve is drawn, yet each of the two frozen curves
// still gets its five lactate marks.
TEST(ReportChart, HeartRateOnlyTestDrawsNoLactateCurvesButShortCurvesKeepTheirOwnMarks) {
    ReportContent c = colouredSample(2);
    for (harvel::TestStep& s : c.steps) s.lactate = "0.1";
    const Drawn d(c);
    EXPECT_EQ(d.dashes(kLactate), 0u);
    EXPECT_GT(d.dashes(kHeartRate), 0u);
    // Both stored five-step curves had lactates of their own.
    EXPECT_EQ(d.circles(kLactateMark), 10u);
    EXPECT_EQ(d.circles(kHeartRateMark), 10u);
}

// An empty lactate width falls back to the heart-rate width, here 7.
TEST(ReportChart, EmptyLactateWidthKeepsTheHeartRateWidth) {
    ReportContent c = colouredSample();
    c.style.lactateCurveWidth = "";
    c.style.heartRateLineWidth = "7";
    const Drawn d(c);
    const std::vector<Primitive> lactate = d.lines(kLactate);
    ASSERT_GT(lactate.size(), 1u);
    EXPECT_EQ(lactate.back().pen.width, 7);
}

// A recovery print leaves the scale at 240 on base 60 for the screen whatever it held, keeps the
// lactate top, and passes on five steps and curve index 1.
TEST(ReportChart, LeavesTheChartScaleForTheScreen) {
    ReportContent c = colouredSample();
    c.recovery = true;
    c.chart.scale.chartHrTop = 185;
    c.chart.scale.hrAxisBase = 65;
    const Drawn d(c);
    evaluation::Evaluation ev;
    d.writes.applyTo(ev);
    EXPECT_EQ(ev.scale().chartHrTop, 240);
    EXPECT_EQ(ev.scale().hrAxisBase, 60);
    EXPECT_EQ(ev.scale().chartLaTop, c.chart.scale.chartLaTop);
    EXPECT_EQ(ev.testStepCount(), 5);
    EXPECT_EQ(ev.curveIdx(), 1);
}

// Every style box with letters, 0, a negative or a huge value: nothing
// throws, every text of the page is still printed, and only the element that
// needs the box is left off.
TEST(ReportChart, BadStyleBoxesLeaveOffOnlyWhatNeedsThem) {
    // The texts of an unspoiled page, which every spoiled page must repeat exactly.
    const std::vector<std::string> fullTexts = Drawn(colouredSample()).paper.texts();
    // Pointers to members, so one loop can spoil each of the fifteen boxes in turn.
    std::string PrinterStyle::*boxes[] = {
        &PrinterStyle::lactateCurveWidth,  &PrinterStyle::lactateColour,     &PrinterStyle::heartRateLineWidth,
        &PrinterStyle::heartRateColour,    &PrinterStyle::markSize,          &PrinterStyle::markWidth,
        &PrinterStyle::lactateMarkColour,  &PrinterStyle::lactateMarkFill,   &PrinterStyle::heartRateMarkColour,
        &PrinterStyle::heartRateMarkFill,  &PrinterStyle::markFillStyle,     &PrinterStyle::guideLineWidth,
        &PrinterStyle::guideLineColour,    &PrinterStyle::gridColour,        &PrinterStyle::recoveryTimeColour,
    };
    // Every value in every box, one box at a time; the message names the box by index.
    for (const char* value : {"", "abc", "0", "-5", "1e9", "99999999999999999999", "8"})
        for (std::size_t b = 0; b < std::size(boxes); ++b) {
            ReportContent c = colouredSample();
            // Writes the value into the chosen box through the member pointer.
            c.style.*boxes[b] = value;
            const Drawn d(c);
            EXPECT_EQ(d.paper.texts(), fullTexts) << "box " << b << " value '" << value << "'";
        }

    // An unreadable lactate-mark colour drops those five marks alone; heart-rate marks and both
    // curves stay, and nothing is drawn in palette colour 2.
    ReportContent c = colouredSample();
    c.style.lactateMarkColour = "abc";
    c.style.guideLineColour = "16";
    const Drawn d(c);
    EXPECT_EQ(d.circles(kLactateMark), 0u);
    EXPECT_EQ(d.circles(kHeartRateMark), 5u);
    EXPECT_TRUE(d.lines(chart::paletteColour(2)).empty());
    EXPECT_EQ(d.dashes(kLactate), d.dashes(kHeartRate));
}

// A printed text and the font it must have.
struct FontCase {
    std::string text;
    double size;
    bool bold;
};

TEST(ReportPage, EachSectionHasItsSizeAndWeight) {
    ReportContent c = test::sampleContent();
    // A marker text that lets findText reach one history cell.
    c.history.heartRateAt5[0] = "HR5CELL";
    const FontCase cases[] = {
        {"Name", 10, true},           {"Gelding", 8, true},          {"TRACK WET", 8, true},
        {"Input data", 10, true},     {"Lactate", 10, true},         {"148", 10, false},
        {"Optional threshold", 10, true}, {"mmol/l", 10, true},      {"2.51", 10, false},
        {"Fixed thresholds", 10, true}, {"V200", 10, true},          {"HR5CELL", 10, false},
        {"Max hr", 10, true},         {"220", 10, false},            {"b/min", 10, true},
        {"Speed(meter/minute)", 10, true}, {" 300", 10, false},
    };
    const Drawn d(c);
    for (const FontCase& f : cases) {
        const Primitive* p = d.paper.findText(f.text);
        ASSERT_NE(p, nullptr) << f.text;
        EXPECT_EQ(p->font.size, f.size) << f.text;
        EXPECT_EQ(p->font.bold, f.bold) << f.text;
    }
    // In a recovery test the whole table is in 8 points, the zones stay in 10.
    c.recovery = true;
    const Drawn recovery(c);
    // The recovery table switches to 8 points, while the zone heading stays at 10.
    for (const FontCase& f : {FontCase{"La(0)", 8, true}, FontCase{"HR5CELL", 8, false}, FontCase{"Max hr", 10, true}}) {
        const Primitive* p = recovery.paper.findText(f.text);
        ASSERT_NE(p, nullptr) << f.text;
        EXPECT_EQ(p->font.size, f.size) << f.text;
        EXPECT_EQ(p->font.bold, f.bold) << f.text;
    }
}

// Long texts must print whole: a 10,000-character comment, a 255-character name, and a trainer
// whose first blank sends the U half to the lower line, with every table emptied.
TEST(ReportPage, HostileTextsStillPrint) {
    ReportContent c = test::sampleContent();
    c.comments = std::string(10000, 'X');
    c.identity.name = std::string(255, 'N');
    c.identity.trainer = std::string(127, 'T') + " " + std::string(127, 'U');
    c.history = {};
    c.zones = {};
    c.maxHeartRate.clear();
    c.probe = {};
    const Drawn d(c);
    EXPECT_NE(d.paper.findText(std::string(10000, 'X')), nullptr);
    EXPECT_NE(d.paper.findText(std::string(255, 'N')), nullptr);
    EXPECT_NE(d.paper.findText(std::string(127, 'U')), nullptr);
    EXPECT_NE(d.paper.findText("Fixed thresholds"), nullptr);

    // Five thousand breaks print like six, which give seven empty lines, because only the first
    // seven comment lines are kept.
    c.comments = std::string(5000, '\n');
    EXPECT_EQ(Drawn(c).paper.texts(), Drawn([&] {
                  ReportContent seven = c;
                  seven.comments = "\n\n\n\n\n\n";
                  return seven;
              }()).paper.texts());
}

}  // namespace
}  // namespace harvel::report
