// Whole calculation runs on a recording chart: history texts, axes, what the
// chart shows, the frozen-curve store and bad input.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "chart/surface.h"
#include "core/failure.h"
#include "evaluation/evaluation.h"
#include "support/evaluationaccess.h"
#include "support/gridsteps.h"

namespace harvel::evaluation {
using namespace harvel::test;

namespace {

using chart::Primitive;
using chart::PrimitiveKind;

// The colours the run draws with while the style boxes keep their defaults; dashes() and countOf()
// pick one curve or one kind of mark out of the recorded primitives by matching one of these.
const chart::Colour kLactate = chart::paletteColour(9);      // Text44 default
const chart::Colour kHeartRate = chart::paletteColour(12);   // Text45 default
const chart::Colour kBlack = chart::paletteColour(0);

// Pads or cuts a column to the six step boxes: six({"1", "2"}) gives {"1", "2", "", "", "", ""},
// and values past the sixth are dropped, so a shorter vector is how a test gets fewer steps.
std::array<std::string, 6> six(std::vector<std::string> v) {
    std::array<std::string, 6> a;
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) a[i] = v[i];
    return a;
}

// A speed test with the converted speeds as the timer writes them.
CalcInputs speedTest(const std::string& discipline, std::vector<std::string> x, std::vector<std::string> la,
                     std::vector<std::string> hr) {
    // Only the discipline, the converted speeds and the lactate and heart-rate columns are set;
    // style, freeze, recovery and every other input keep their CalcInputs defaults.
    CalcInputs in;
    in.discipline = discipline;
    in.speedsInMs = six(x);
    fillColumn(in, &TestStep::lactate, six(la));
    fillColumn(in, &TestStep::heartRate, six(hr));
    return in;
}

// A recovery test: the typed times are the x values.
CalcInputs recoveryTest(std::vector<std::string> minutes, std::vector<std::string> la, std::vector<std::string> hr) {
    // Built from speedTest with no speeds, so the discipline is "Recovery" and the typed minutes
    // go into the speed boxes, where the run reads its x values.
    CalcInputs in = speedTest("Recovery", {}, la, hr);
    in.recovery = true;
    fillColumn(in, &TestStep::speed, six(minutes));
    // Only four slots get "99", so slots five and six stay empty; CommonFrameOfARecoveryTest
    // replaces these with real minutes because the common frame reads this column.
    in.speedsInMs = six({"99", "99", "99", "99"});  // converted minutes: not read by the run
    return in;
}

// The dashes of a curve: horizontal lines 0.01 long in one colour.
std::vector<Primitive> dashes(const std::vector<Primitive>& drawn, chart::Colour colour) {
    // Lengths are compared within 1e-5 rather than exactly, because a 0.01 width worked out from
    // two stored coordinates need not be exactly 0.01; step marks and axis lines never pass this
    // filter.
    std::vector<Primitive> out;
    for (const Primitive& p : drawn)
        if (p.kind == PrimitiveKind::Line && p.colour == colour && p.y1 == p.y2 && std::fabs(p.x2 - p.x1 - 0.01) < 1e-5)
            out.push_back(p);
    return out;
}

// Counts primitives of one kind in one colour, for example the circle marks of the lactate or the
// heart-rate curve.
std::size_t countOf(const std::vector<Primitive>& drawn, PrimitiveKind kind, chart::Colour colour) {
    std::size_t n = 0;
    for (const Primitive& p : drawn)
        if (p.kind == kind && p.colour == colour) ++n;
    return n;
}

// Matches the whole text, including the leading space that number labels carry, so " 6" and "6"
// count apart.
std::size_t countText(const std::vector<Primitive>& drawn, const std::string& text) {
    std::size_t n = 0;
    for (const Primitive& p : drawn)
        if (p.kind == PrimitiveKind::Text && p.text == text) ++n;
    return n;
}

// Each test gets a fresh fixture, so the recorded log, the surface state and the evaluation start
// empty unless a test sets them.
class EvaluationTest : public ::testing::Test {
protected:
    // The unit mapping is set from the inputs before every calculate, so one fixture can run speed
    // and recovery tests in turn and each maps its x values by its own kind.
    CalcOutputs run(const CalcInputs& in) {
        ev.setUnitMapping(in.recovery);
        return ev.calculate(in, lakta);
    }
    // Only what was drawn after the last Clear, which is what the chart shows; the log itself may
    // hold earlier drawings.
    std::vector<Primitive> visible() const { return backend.sinceClear(); }

    // Members are built in declaration order, so backend exists before lakta is built on it and ev
    // exists before inner wraps it; reordering these fields would bind to unbuilt objects.
    chart::RecordingBackend backend;
    chart::Surface lakta{backend};
    Evaluation ev;
    EvaluationTestAccess inner{ev};
};

// ---------------------------------------------------------------------------
// Whole tests, one per discipline and kind

struct WholeTest {
    // The expected history texts as the table shows them; an empty string means the cell must stay
    // empty.
    const char* name;
    CalcInputs in;
    const char* speedAt200;
    const char* vla2;
    const char* vla4;
    const char* hr2x;
    const char* hr4x;
    const char* hr5;
    const char* hr10;
    const char* hr20;
    // Expected lactate and heart-rate tops of the chart, then the heart-rate axis base.
    float laTop, hrTop;
    int hrBase;
    // Expected upper limit the run reports for the second slider.
    int slider2Max;
};

// Tests pick entries by position, so the order must stay: 0 Trav, 1 Endur, 2 Rid, 3 Galopp, 4
// heart rate only, 5 Recovery.
std::vector<WholeTest> wholeTests() {
    // Empty lactate boxes with the lactate column hidden; the run refills those boxes with 0.1, as
    // HeartRateOnlyRefillsTheLactateBoxes checks.
    CalcInputs hrOnly = speedTest("Trav", {"6.66", "7.68", "8.68", "9.51"}, {"", "", "", ""}, {"120", "140", "160", "180"});
    hrOnly.lactateShown = false;
    return {
        // Typed 2.30, 2.10, 1.55, 1.45 min/km.
        {"Trav", speedTest("Trav", {"6.66", "7.68", "8.68", "9.51"}, {"1.2", "1.9", "3.6", "6.8"}, {"150", "172", "190", "205"}),
         "1:48", "2:11", "1:54", "169", "191", "", "", "", 8, 240, 120, 80},
        // Typed 24, 27, 30, 33, 36 km/h.
        {"Endur",
         speedTest("Endur", {"6.66", "7.5", "8.33", "9.16", "10"}, {"1", "1.4", "2.3", "4.1", "7.9"},
                   {"140", "158", "176", "195", "212"}),
         "33.94", "28.63", "32.62", "168", "192", "", "", "", 8, 240, 120, 80},
        // Typed 400, 450, 500 m/min.
        {"Rid", speedTest("Rid", {"6.66", "7.5", "8.33"}, {"1.1", "2", "4.4"}, {"160", "180", "200"}), "499.9", "445.2",
         "495.3", "178", "198", "", "", "", 6, 240, 120, 60},
        // Typed 30, 27, 24, 21, 18, 16 s/200 m.
        {"Galopp",
         speedTest("Galopp", {"6.66", "7.4", "8.33", "9.52", "11.11", "12.5"}, {"0.9", "1.2", "1.8", "3", "6.5", "13"},
                   {"130", "150", "170", "190", "210", "225"}),
         "18.9", "23.5", "20", "167", "191", "", "", "", 24, 240, 120, 240},
        {"heart rate only", hrOnly, "1:35", "", "", "", "", "", "", "", 6, 185, 65, 60},
        {"Recovery", recoveryTest({"1", "5", "10", "20"}, {"8", "6.1", "4.2", "2"}, {"180", "120", "100", "90"}), "8.7",
         "6.03", "4.18", "2.01", "159", "139", "118", "77", 8, 240, 60, 80},
    };
}

TEST_F(EvaluationTest, WholeTestsGiveTheirHistoryRowAndAxes) {
    for (const WholeTest& t : wholeTests()) {
        SCOPED_TRACE(t.name);
        // Assigning a default Evaluation drops every history row, frozen curve and scale left by
        // the previous entry, which is why both counts can be expected to be exactly 1 after one
        // run.
        Evaluation fresh;
        ev = fresh;
        const CalcOutputs out = run(t.in);
        EXPECT_TRUE(out.completed);
        const HistoryTable& h = ev.history();
        EXPECT_EQ(h.speedAt200[0], t.speedAt200);
        EXPECT_EQ(h.speedAt2[0], t.vla2);
        EXPECT_EQ(h.speedAt4[0], t.vla4);
        EXPECT_EQ(h.heartRateAt2[0], t.hr2x);
        EXPECT_EQ(h.heartRateAt4[0], t.hr4x);
        EXPECT_EQ(h.heartRateAt5[0], t.hr5);
        EXPECT_EQ(h.heartRateAt10[0], t.hr10);
        EXPECT_EQ(h.heartRateAt20[0], t.hr20);
        EXPECT_EQ(ev.scale().chartLaTop, t.laTop);
        EXPECT_EQ(ev.scale().chartHrTop, t.hrTop);
        EXPECT_EQ(ev.scale().hrAxisBase, t.hrBase);
        ASSERT_TRUE(out.slider2Max.has_value());
        EXPECT_EQ(*out.slider2Max, t.slider2Max);
        EXPECT_EQ(ev.historyRowCount(), 1);
        EXPECT_EQ(ev.frozenCount(), 1);
        // Row 1, columns 6 and 7 of the results hold the heart-rate fit's intercept and slope,
        // copied unrounded from the current fit.
        EXPECT_EQ(ev.testResults()[1][6], ev.currentFit().fitHrIntercept);
        EXPECT_EQ(ev.testResults()[1][7], ev.currentFit().fitHrSlope);
    }
}

// The Trav test keeps its thresholds as single-precision metres per second, while the history
// cells show them converted to typed units.
TEST_F(EvaluationTest, SpeedTestKeepsItsThresholdsInMetresPerSecond) {
    run(wholeTests()[0].in);
    ASSERT_TRUE(ev.historySpeeds().v200[0] && ev.historySpeeds().v2[0] && ev.historySpeeds().v4[0]);
    EXPECT_FLOAT_EQ(*ev.historySpeeds().v200[0], 9.213744f);
    EXPECT_FLOAT_EQ(*ev.historySpeeds().v2[0], 7.619531f);
    EXPECT_FLOAT_EQ(*ev.historySpeeds().v4[0], 8.757840f);
    EXPECT_EQ(ev.testStepCount(), 4);
    // 9.51 is the x of the fourth step, the last filled one.
    EXPECT_EQ(ev.lastStepX(), 9.51f);
    // The stored lactate slope is the double fit slope cast to float.
    EXPECT_EQ(ev.currentFit().laSlope, static_cast<float>(ev.currentFit().fitLaSlope));
    EXPECT_NEAR(ev.currentFit().fitLaSlope, 0.6089272095878625, 1e-13);
    EXPECT_NEAR(ev.currentFit().fitHrIntercept, 23.18034472761505, 1e-10);
}

// Four heart-rate marks for the four steps and none for lactate; V200 is still worked out from
// heart rate, while V2 and V4 need a lactate fit and stay empty.
TEST_F(EvaluationTest, HeartRateOnlyRefillsTheLactateBoxes) {
    const WholeTest t = wholeTests()[4];
    const CalcOutputs out = run(t.in);
    for (const std::string& box : out.lactates) EXPECT_EQ(box, "0.1");
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kLactate), 0u);
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kHeartRate), 4u);
    EXPECT_TRUE(dashes(visible(), kLactate).empty());
    EXPECT_FALSE(dashes(visible(), kHeartRate).empty());
    EXPECT_TRUE(ev.historySpeeds().v200[0].has_value());
    EXPECT_FALSE(ev.historySpeeds().v2[0].has_value());
    EXPECT_FALSE(ev.historySpeeds().v4[0].has_value());
    // The store keeps the filler lactate and the 6-top axis.
    EXPECT_EQ(ev.frozen().curves[1].stepLactate[0], 0.1f);
    EXPECT_EQ(ev.frozen().curves[1].lactateTop, 6);
}

// Even the boxes holding readable numbers such as "5" and "7.5" are overwritten with 0.1 while the
// column is hidden.
TEST_F(EvaluationTest, HiddenLactateBoxesAreRefilledWhateverTheyHeld) {
    CalcInputs in = wholeTests()[4].in;
    fillColumn(in, &TestStep::lactate, six({"5", "x", "", "7.5", "0", "2,5"}));
    const CalcOutputs out = run(in);
    for (const std::string& box : out.lactates) EXPECT_EQ(box, "0.1");
    EXPECT_EQ(ev.history().speedAt200[0], "1:35");
    EXPECT_EQ(ev.scale().chartLaTop, 6);
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kLactate), 0u);
    // The refill is done even when the run ends during the chart preparation.
    in.style.gridPenWidth = "0";
    EXPECT_EQ(run(in).lactates[0], "0.1");
}

// The Rid chart is left on screen, then a ticked Trav run with an empty grid width fails; the
// frozen count set to 3 by hand must still read 3, and nothing may be drawn after the last Clear.
TEST_F(EvaluationTest, ABadHelpLineWidthWithFreezeTickedLeavesTheChartAsItWas) {
    run(wholeTests()[2].in);
    const std::size_t shown = visible().size();
    CalcInputs in = wholeTests()[0].in;
    in.freezeValue = 1;
    in.style.gridPenWidth = "";
    inner.frozenCount() = 3;
    const CalcOutputs out = run(in);
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(visible().size(), shown);
    EXPECT_EQ(ev.frozenCount(), 3);  // the count goes up only after the drawing
}

// A recovery run takes its x values from the typed times, so stepX holds "5" and the last step x
// is 20, and no V200 is kept.
TEST_F(EvaluationTest, RecoveryReadsTheTypedTimes) {
    run(wholeTests()[5].in);
    EXPECT_EQ(ev.stepX()[1], "5");
    EXPECT_EQ(ev.lastStepX(), 20.0f);
    EXPECT_FALSE(ev.historySpeeds().v200[0].has_value());
    // Commas in the typed times count as points.
    CalcInputs in = recoveryTest({"1,0", "5", "10", "20"}, {"8", "6.1", "4.2", "2"}, {"180", "120", "100", "90"});
    run(in);
    // The comma is turned into a point in the stored text, and the V200 cell matches the run with
    // "1".
    EXPECT_EQ(ev.stepX()[0], "1.0");
    EXPECT_EQ(ev.history().speedAt200[0], "8.7");
}

// ---------------------------------------------------------------------------
// Dates

TEST_F(EvaluationTest, DateCellsComeFromTheLoadedTestOrStayAsTheImportWroteThem) {
    // Unticked, only row one is written: it takes the loaded test's date, and the "old" text put
    // in row two is emptied.
    CalcInputs in = wholeTests()[2].in;
    in.loadedTestDate = "2024-05-01";
    inner.history().dates[1] = "old";
    run(in);
    EXPECT_EQ(ev.history().dates[0], "2024-05-01");
    EXPECT_EQ(ev.history().dates[1], "");

    in.loadedTestDate = "";  // the window forgets the date when cleared
    run(in);
    EXPECT_EQ(ev.history().dates[0], "");

    // For an imported test the date set by setFirstDate wins over the loaded test's date.
    ev.setFirstDate("2024-06-02 10:15");
    in.importedTest = true;
    in.loadedTestDate = "2024-05-01";
    run(in);
    EXPECT_EQ(ev.history().dates[0], "2024-06-02 10:15");
}

// ---------------------------------------------------------------------------
// Axis inputs

TEST_F(EvaluationTest, ImportedAndLiveTestsGetTheTallHeartRateAxis) {
    // The Rid heart rates are lowered to 110, 130, 150 so the first step lies at or below 119 and
    // the base drops to 60; the tall top of 240 is kept.
    CalcInputs in = wholeTests()[2].in;  // last heart rate 200
    fillColumn(in, &TestStep::heartRate, six({"110", "130", "150"}));
    in.importedTest = true;
    in.liveAxis = true;
    CalcOutputs out = run(in);
    EXPECT_EQ(ev.scale().chartHrTop, 240);
    EXPECT_EQ(ev.scale().hrAxisBase, 60);  // first step not above 119
    // The run hands back liveAxis as false and reports the typed first heart rate.
    EXPECT_FALSE(out.liveAxis);
    EXPECT_EQ(out.firstHeartRate, "110");

    in.importedTest = false;
    in.live = true;
    in.liveAxis = true;
    out = run(in);
    // A live run reports 120 as the first heart rate and bases the axis at 120, though the typed
    // first step is still 110.
    EXPECT_EQ(out.firstHeartRate, "120");
    EXPECT_FALSE(out.liveAxis);
    EXPECT_EQ(ev.scale().chartHrTop, 240);
    EXPECT_EQ(ev.scale().hrAxisBase, 120);
}

// ---------------------------------------------------------------------------
// What the chart shows

TEST_F(EvaluationTest, SpeedChartFrame) {
    // The Rid test is typed in metres per minute, so the speed labels read 300 to 900 and the
    // caption names that unit.
    run(wholeTests()[2].in);
    const auto drawn = visible();
    for (const char* text : {"b/min", "mmol/l", "Speed (meter/minute)", " 300", " 900"})
        EXPECT_EQ(countText(drawn, text), 1u) << text;
    // 12 grid rows of 111 black points.
    for (int y = 1; y <= 12; ++y) {
        std::size_t row = 0;
        for (const Primitive& p : drawn)
            if (p.kind == PrimitiveKind::Point && p.colour == kBlack && p.y1 == y) ++row;
        EXPECT_EQ(row, 111u) << "row " << y;
    }
    // Ten ticks, coloured by the number 7 itself.
    std::size_t ticks = 0;
    // Ticks are the vertical 0.2-long lines from the x axis; here their colour is the raw value 7,
    // not paletteColour(7).
    for (const Primitive& p : drawn)
        if (p.kind == PrimitiveKind::Line && p.y1 == 0 && p.y2 == 0.2f && p.x1 == p.x2) {
            ++ticks;
            EXPECT_EQ(p.colour, 7u);
        }
    EXPECT_EQ(ticks, 10u);
    // The axis labels: lactate 1..6 at x 15.2, heart rate 120..240 at x 3.2.
    const Primitive* six = backend.findText(" 6");
    ASSERT_NE(six, nullptr);
    EXPECT_FLOAT_EQ(six->x1, 15.2f);
    EXPECT_EQ(six->colour, kLactate);
    const Primitive* top = backend.findText(" 240");
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->x1, 3.2f);
    // The top heart-rate label sits at y 12.3, just above the 12-unit chart height.
    EXPECT_FLOAT_EQ(top->y1, 12.3f);
    EXPECT_EQ(top->colour, kHeartRate);
    // The caption's colour is the speed axis's; the run ends in font size 10.
    EXPECT_EQ(backend.findText("Speed (meter/minute)")->colour, chart::paletteColour(7));
    // Font size 10 and draw style 0 are what the run leaves on the surface for whatever draws
    // next.
    EXPECT_EQ(lakta.fontSize(), 10);
    EXPECT_EQ(lakta.drawStyle(), 0);
}

// The recovery run has 33 ticks; even minutes 2 to 32 are labelled, those up to 8 appear twice and
// 34 never does.
TEST_F(EvaluationTest, RecoveryChartFrame) {
    run(wholeTests()[5].in);
    const auto drawn = visible();
    EXPECT_EQ(countText(drawn, "Time (minutes)"), 1u);
    std::size_t ticks = 0;
    for (const Primitive& p : drawn)
        if (p.kind == PrimitiveKind::Line && p.y1 == 0 && p.y2 == 0.2f && p.x1 == p.x2) ++ticks;
    EXPECT_EQ(ticks, 33u);
    for (int m = 2; m <= 32; m += 2) EXPECT_EQ(countText(drawn, " " + std::to_string(m)), m <= 8 ? 2u : 1u) << m;
    EXPECT_EQ(countText(drawn, " 34"), 0u);
    // Minutes are drawn at a third of their value from the origin at x 4: 32 minutes give 32 / 3 +
    // 4 = 14.667, and the label starts 0.15 to the left, at 14.517.
    EXPECT_FLOAT_EQ(backend.findText(" 32")->x1, static_cast<float>(16 * (2.0 / 3) + 4 - 0.15));
}

// Curves are drawn as one dash every 0.01 of x from the first step: 4.00 to 8.30 gives 431 dashes,
// and for a last step of 7.1 the last dash lies at 7.09, giving 310.
TEST_F(EvaluationTest, CurvesAreSampledEveryHundredthUpToTheLastStep) {
    struct Case {
        const char* last;
        std::size_t samples;
        float lastX;
    };
    for (const Case c : {Case{"8.3", 431, 8.3f}, Case{"7.1", 310, 7.09f}}) {
        SCOPED_TRACE(c.last);
        backend.forget();
        run(speedTest("Endur", {"4", "6", c.last}, {"1", "2", "4"}, {"120", "150", "170"}));
        const auto hr = dashes(backend.log(), kHeartRate);
        const auto la = dashes(backend.log(), kLactate);
        EXPECT_EQ(hr.size(), c.samples);
        EXPECT_EQ(la.size(), c.samples);
        ASSERT_FALSE(la.empty());
        EXPECT_EQ(la.front().x1, 4.0f);
        EXPECT_EQ(la.back().x1, c.lastX);
        // Heart-rate dash before lactate dash at each x.
        EXPECT_FLOAT_EQ(ev.probeLactate(), static_cast<float>(std::exp(ev.currentFit().fitLaSlope * la.back().x1 + ev.currentFit().fitLaIntercept)));
    }
}

// With four steps the marks get fill style 1 whatever fill was in force; with three steps the fill
// style 0 set here is kept.
TEST_F(EvaluationTest, StepCirclesAndTheirFill) {
    // Four steps: hollow circles.
    lakta.setFillStyle(0);
    run(wholeTests()[0].in);
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kLactate), 4u);
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kHeartRate), 4u);
    for (const Primitive& p : backend.of(PrimitiveKind::Circle)) {
        EXPECT_EQ(p.fill.style, 1);
        EXPECT_FLOAT_EQ(p.radius, 0.07f);
    }
    // Three steps: the fill in force stays.
    lakta.setFillStyle(0);
    backend.forget();
    run(wholeTests()[2].in);
    for (const Primitive& p : backend.of(PrimitiveKind::Circle)) EXPECT_EQ(p.fill.style, 0);
    const auto circles = backend.of(PrimitiveKind::Circle);
    ASSERT_EQ(circles.size(), 6u);
    // Marks come per kind: the three lactate marks first, then the heart-rate marks, so circles[3]
    // is the first heart-rate mark at (160 - 120) · 0.1 = 4.
    EXPECT_FLOAT_EQ(circles[0].x1, 6.66f);
    EXPECT_FLOAT_EQ(circles[0].y1, 2.2f);           // 1.1 mmol/l at scale 2
    EXPECT_FLOAT_EQ(circles[3].y1, static_cast<float>((160 - 120) * static_cast<double>(0.1f)));
}

// A lactate colour outside the palette drops the lactate marks and curve only; the three
// heart-rate marks, the heart-rate curve and the history cell are still produced.
TEST_F(EvaluationTest, AColourBoxOutOfRangeLeavesOutOnlyWhatUsesIt) {
    CalcInputs in = wholeTests()[2].in;
    in.style.lactateColour = "16";
    run(in);
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kHeartRate), 3u);
    EXPECT_EQ(backend.of(PrimitiveKind::Circle).size(), 3u);
    EXPECT_FALSE(dashes(visible(), kHeartRate).empty());
    EXPECT_EQ(ev.history().speedAt200[0], "499.9");
}

// Each bad grid width ends the run: it reports not completed, gives no slider limit, draws nothing
// after the Clear and leaves the fit and history of the Rid run before it.
TEST_F(EvaluationTest, ABadHelpLineWidthEndsTheRunAfterThePreparation) {
    run(wholeTests()[2].in);
    const double slope = ev.currentFit().fitLaSlope;
    for (const char* width : {"0", "", "wide"}) {
        SCOPED_TRACE(width);
        CalcInputs in = wholeTests()[0].in;
        in.style.gridPenWidth = width;
        backend.forget();
        const CalcOutputs out = run(in);
        EXPECT_FALSE(out.completed);
        EXPECT_FALSE(out.slider2Max.has_value());
        EXPECT_TRUE(visible().empty());
        EXPECT_EQ(ev.currentFit().fitLaSlope, slope);
        EXPECT_EQ(ev.history().speedAt200[0], "499.9");
    }
}

// ---------------------------------------------------------------------------
// Pointer table

TEST_F(EvaluationTest, PointerTableHoldsTheFirstThreeSteps) {
    // Expected entries are chart values times ten, cut to whole numbers: x 6.66 gives 66, x 8.33
    // gives 83, lactate 4.4 at scale 2 gives 88.
    run(wholeTests()[2].in);  // 6.66, 7.5, 8.33; scale 2; base 120, 0.1
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 0, 1), 66);
    EXPECT_EQ(ev.frozenPoints().at(1, 3, 0, 2), 83);
    EXPECT_EQ(ev.frozenPoints().at(2, 1, 0, 1), 40);  // (160 - 120) · 10 · 0.1
    EXPECT_EQ(ev.frozenPoints().at(2, 3, 0, 1), 80);
    EXPECT_EQ(ev.frozenPoints().at(2, 1, 0, 2), 22);  // 1.1 · 10 · 2
    EXPECT_EQ(ev.frozenPoints().at(2, 3, 0, 2), 88);

    // A lactate that reads only leniently keeps its previous height.
    CalcInputs in = wholeTests()[2].in;
    // "1.5x" is not read as a whole number, so its entry is not written and keeps the 22 of the
    // previous run.
    in.steps[0].lactate = "1.5x";
    run(in);
    EXPECT_EQ(ev.frozenPoints().at(2, 1, 0, 2), 22);

    // clearFrozenPoints empties the entries the runs wrote, while this entry, set by hand at a
    // further position, keeps its 5.
    inner.frozenPoints().at(1, 1, 6, 1) = 5;
    ev.clearFrozenPoints();
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 0, 1), 0);
    EXPECT_EQ(ev.frozenPoints().at(2, 3, 0, 2), 0);
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 6, 1), 5);
}

// ---------------------------------------------------------------------------
// Freeze curve

TEST_F(EvaluationTest, UntickedEveryRunWritesRowOneAndCurveOne) {
    // A results cell set by hand before the runs must be zeroed; after the two unticked runs only
    // the heart-rate fit cells of row 1 are non-zero.
    inner.testResults()[3][2] = 7;
    run(wholeTests()[0].in);
    run(wholeTests()[2].in);
    EXPECT_EQ(ev.frozenCount(), 1);
    EXPECT_EQ(ev.historyRowCount(), 1);
    EXPECT_EQ(ev.history().speedAt200[0], "499.9");
    EXPECT_EQ(ev.history().speedAt200[1], "");
    EXPECT_EQ(ev.frozen().curves[1].stepCount, 3);
    EXPECT_EQ(ev.frozen().curves[1].stepX[0], 6.66f);
    // Rid has three steps, so the sixth slot of curve one is cleared although the Trav run before
    // it had filled four.
    EXPECT_EQ(ev.frozen().curves[1].stepHeartRate[5], 0);
    EXPECT_EQ(ev.testResults()[3][2], 0);
    for (int r = 0; r <= 6; ++r)
        for (int c = 0; c <= 7; ++c)
            if (!(r == 1 && (c == 6 || c == 7))) {
                EXPECT_EQ(ev.testResults()[r][c], 0) << r << "," << c;
            }
}

// The hook stands in for the common-scale redraw and records the frozen count it sees at each
// call.
TEST_F(EvaluationTest, FrozenRunsFillRowsAndTheSeventhClears) {
    int hookCalls = 0;
    std::vector<int> countsSeen;
    ev.replaceCommonScaleRedraw([&](Evaluation& e, const CalcInputs&, chart::Surface&) {
        ++hookCalls;
        countsSeen.push_back(e.frozenCount());
    });
    ev.freezeChanged(lakta);
    // Changing the freeze box clears the chart before any run.
    EXPECT_EQ(backend.log().back().kind, PrimitiveKind::Clear);
    const auto tests = wholeTests();
    const int order[] = {2, 0, 1, 3, 2, 0};  // Rid, Trav, Endur, Galopp, Rid, Trav
    for (int k = 0; k < 6; ++k) {
        CalcInputs in = tests[static_cast<std::size_t>(order[k])].in;
        in.freezeValue = 1;
        run(in);
        EXPECT_EQ(ev.frozenCount(), k + 1);
        EXPECT_EQ(ev.historyRowCount(), k + 1);
        EXPECT_EQ(ev.history().speedAt200[static_cast<std::size_t>(k)], tests[static_cast<std::size_t>(order[k])].speedAt200);
        if (k >= 1) {
            // From the second frozen run on, only the common frame is drawn, so its unit caption
            // appears once.
            EXPECT_EQ(countText(visible(), "b/min"), 1u);  // the common frame alone
        }
    }
    // The first frozen run draws its own chart; runs two to six call the hook, and the last call
    // already sees the count at 6.
    EXPECT_EQ(hookCalls, 5);
    EXPECT_EQ(countsSeen.back(), 6);
    EXPECT_EQ(ev.scale().chartLaTop, 24);  // the Galopp test's axis
    // The sixth curve was a Trav run with an 8 top, yet it holds 24 because the frozen tops are
    // sorted upwards and Galopp's 24 ends up last.
    EXPECT_EQ(ev.frozen().curves[6].lactateTop, 24);
    // The sixth run, Trav, writes its first x of 6.66 as 66.
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 5, 1), 66);

    // The seventh run ends with an empty chart and the count at 0.
    CalcInputs in = tests[2].in;
    in.freezeValue = 1;
    const HistoryTable before = ev.history();
    run(in);
    // The seventh run still adds a history row, keeps its V200 and stores fit 7, but empties the
    // chart, resets the count to 0 and leaves the history texts as they were.
    EXPECT_EQ(ev.frozenCount(), 0);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(countsSeen.back(), 0);
    EXPECT_EQ(ev.historyRowCount(), 7);
    EXPECT_EQ(ev.history().speedAt200, before.speedAt200);
    EXPECT_TRUE(ev.historySpeeds().v200[6].has_value());
    EXPECT_EQ(ev.frozen().fits[7].laSlope, static_cast<float>(ev.currentFit().fitLaSlope));

    // The eighth shows its curve alone as curve 1; its points find no row.
    inner.frozenPoints().at(1, 1, 0, 1) = 0;
    // After the reset the eighth run becomes curve one again, while the history goes on to row 8;
    // its pointer entries stay 0.
    run(in);
    EXPECT_EQ(ev.frozenCount(), 1);
    EXPECT_EQ(ev.historyRowCount(), 8);
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 0, 1), 0);
    EXPECT_EQ(countText(visible(), "b/min"), 1u);
    EXPECT_FALSE(visible().empty());

    // Any change of the box starts over.
    ev.freezeChanged(lakta);
    EXPECT_EQ(ev.frozenCount(), 0);
    EXPECT_EQ(ev.historyRowCount(), 0);
    EXPECT_EQ(ev.frozenPoints().at(1, 1, 5, 1), 0);
    run(in);
    EXPECT_EQ(ev.frozenCount(), 1);
    EXPECT_EQ(ev.historyRowCount(), 1);
}

// In the common frame both vertical axes, at x 4 and x 15, are drawn in the heart-rate colour.
TEST_F(EvaluationTest, CommonFrameUsesThePulseColourForBothAxes) {
    auto tests = wholeTests();
    ev.freezeChanged(lakta);
    for (int k : {2, 3}) {
        CalcInputs in = tests[static_cast<std::size_t>(k)].in;
        in.freezeValue = 1;
        run(in);
    }
    std::size_t pulseAxes = 0;
    for (const Primitive& p : visible())
        if (p.kind == PrimitiveKind::Line && p.colour == kHeartRate && p.y1 == 0 && p.y2 == 12) ++pulseAxes;
    EXPECT_EQ(pulseAxes, 2u);
    // The common frame fills stepX from the converted speeds, not the typed ones.
    EXPECT_EQ(ev.stepX()[0], "6.66");  // the common frame takes the converted speeds
}

// The common frame on its own, from the tops the run left.
TEST_F(EvaluationTest, CommonFrameOfASpeedTest) {
    CalcInputs in = wholeTests()[2].in;
    in.freezeValue = 1;
    ev.setUnitMapping(false);
    inner.frozenCount() = 2;
    inner.scale().chartLaTop = 12;
    inner.scale().chartHrTop = 240;
    // The captions are drawn in whatever colour is in force, so it is set here as the run would
    // leave it.
    lakta.setForeColour(kHeartRate);  // as the run leaves it: the last heart-rate label
    ev.drawCommonFrame(in, lakta);
    const auto drawn = backend.sinceClear();
    ASSERT_EQ(backend.log().front().kind, PrimitiveKind::Clear);
    // Each unit caption after a point in palette colour 2 at its corner, in the colour in force.
    for (const auto& [text, x] : {std::pair{"b/min", 4.0f}, {"mmol/l", 14.0f}}) {
        const Primitive* caption = backend.findText(text);
        ASSERT_NE(caption, nullptr) << text;
        EXPECT_EQ(caption->x1, x);
        EXPECT_EQ(caption->y1, 12.8f);
        EXPECT_EQ(caption->colour, kHeartRate);
        EXPECT_EQ((caption - 1)->kind, PrimitiveKind::Point);
        EXPECT_EQ((caption - 1)->colour, chart::paletteColour(2));
    }
    const Primitive* xCaption = backend.findText("Speed (meter/minute)");
    ASSERT_NE(xCaption, nullptr);
    EXPECT_EQ(xCaption->colour, chart::paletteColour(7));
    EXPECT_EQ(xCaption->x1, 8.0f);
    EXPECT_EQ(xCaption->y1, -2.0f);
    std::size_t ticks = 0, pulseAxes = 0, blackAxis = 0;
    for (const Primitive& p : drawn) {
        if (p.kind != PrimitiveKind::Line) continue;
        // Unlike the single-test frame, whose ticks take the raw colour 7, the common frame of a
        // speed test draws its ticks in palette black.
        if (p.y1 == 0 && p.y2 == 0.2f && p.x1 == p.x2) {
            ++ticks;
            EXPECT_EQ(p.colour, kBlack);
        }
        if (p.y1 == 0 && p.y2 == 12 && p.x1 == p.x2 && (p.x1 == 4 || p.x1 == 15) && p.colour == kHeartRate) ++pulseAxes;
        if (p.x1 == 4 && p.x2 == 15 && p.y1 == 0 && p.y2 == 0 && p.colour == kBlack) ++blackAxis;
    }
    EXPECT_EQ(ticks, 10u);
    EXPECT_EQ(pulseAxes, 2u);
    EXPECT_EQ(blackAxis, 1u);
    for (int i = 5; i <= 15; ++i) {
        const Primitive* label = backend.findText(" " + std::to_string(i * 60));
        ASSERT_NE(label, nullptr) << i;
        // Speeds in metres per second map one to one onto x: label i · 60 metres per minute stands
        // at x i, moved 0.15 left.
        EXPECT_FLOAT_EQ(label->x1, static_cast<float>(i - 0.15));
        EXPECT_EQ(label->colour, chart::paletteColour(7));
    }
    // Lactate 2..12 and heart rate 120..240 (first step 160), all in the speed-axis colour.
    EXPECT_EQ(ev.scale().hrAxisBase, 120);
    EXPECT_EQ(backend.findText(" 12")->colour, chart::paletteColour(7));
    EXPECT_EQ(backend.findText(" 240")->colour, chart::paletteColour(7));
    // The third converted speed, 8.33, comes back as text in stepX.
    EXPECT_EQ(ev.stepX()[2], "8.33");
}

TEST_F(EvaluationTest, CommonFrameOfARecoveryTest) {
    CalcInputs in = wholeTests()[5].in;
    in.freezeValue = 1;
    // The converted column holds the minutes, since the common frame reads this column and not the
    // typed times.
    in.speedsInMs = six({"1", "5", "10", "20"});
    ev.setUnitMapping(true);
    inner.frozenCount() = 2;
    inner.scale().chartLaTop = 8;
    inner.scale().chartHrTop = 240;
    ev.drawCommonFrame(in, lakta);
    const auto drawn = backend.sinceClear();
    EXPECT_EQ(countText(drawn, "Time (minutes)"), 1u);
    std::size_t ticks = 0;
    for (const Primitive& p : drawn)
        if (p.kind == PrimitiveKind::Line && p.y1 == 0 && p.y2 == 0.2f && p.x1 == p.x2) {
            ++ticks;
            // Here the ticks keep the raw value 7, as in the single-test recovery frame.
            EXPECT_EQ(p.colour, 7u);  // the number itself
        }
    EXPECT_EQ(ticks, 33u);
    // From 10 upwards each even minute label appears exactly once.
    for (int m = 10; m <= 32; m += 2) EXPECT_EQ(countText(drawn, " " + std::to_string(m)), 1u) << m;
    EXPECT_EQ(countText(drawn, " 34"), 0u);
    // Heart-rate labels 60..240 in the pulse colour; the lactate labels in the speed-axis colour.
    EXPECT_EQ(backend.findText(" 60")->colour, kHeartRate);
    EXPECT_EQ(backend.findText(" 240")->colour, kHeartRate);
    const Primitive* eight = nullptr;
    for (const Primitive& p : drawn)
        if (p.kind == PrimitiveKind::Text && p.text == " 8" && p.x1 == 15.2f) eight = &p;
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->colour, chart::paletteColour(7));
    // The common frame takes the converted minutes, not the typed times.
    EXPECT_EQ(ev.stepX()[3], "20");
}

TEST_F(EvaluationTest, CommonFrameWithoutAPulseColourOrAtTheSeventhCurve) {
    CalcInputs in = wholeTests()[2].in;
    in.freezeValue = 1;
    // Heart-rate colour 16 is outside the palette, so no vertical axis is drawn, while captions,
    // speed labels and points still are.
    in.style.heartRateColour = "16";
    ev.setUnitMapping(false);
    inner.frozenCount() = 2;
    inner.scale().chartLaTop = 6;
    inner.scale().chartHrTop = 240;
    ev.drawCommonFrame(in, lakta);
    std::size_t vertical = 0;
    for (const Primitive& p : backend.sinceClear())
        if (p.kind == PrimitiveKind::Line && p.y1 == 0 && p.y2 == 12) ++vertical;
    EXPECT_EQ(vertical, 0u);
    EXPECT_NE(backend.findText("Speed (meter/minute)"), nullptr);
    EXPECT_NE(backend.findText(" 900"), nullptr);
    // The points are the grid's 12 rows of 111 plus the two before the unit captions.
    EXPECT_EQ(backend.of(PrimitiveKind::Point).size(), 2u + 12 * 111);

    backend.forget();
    // At a count of 7 the unticked frame is still drawn and the count kept; ticked, it resets the
    // count to 0 and draws nothing.
    inner.frozenCount() = 7;
    ev.drawCommonFrame(wholeTests()[2].in, lakta);  // unticked: the frame is drawn
    EXPECT_EQ(ev.frozenCount(), 7);
    EXPECT_FALSE(backend.sinceClear().empty());
    backend.forget();
    ev.drawCommonFrame(in, lakta);
    EXPECT_EQ(ev.frozenCount(), 0);
    EXPECT_TRUE(backend.sinceClear().empty());
}

TEST_F(EvaluationTest, FrozenLactateTopsAreSortedAndTheHighestTopsTheChart) {
    struct Case {
        std::vector<std::int16_t> frozenLactateTops;  // of the frozen curves 1, 2, ...
        float chartLactateTop;
    };
    // Each case gives the frozen tops in curve order and the expected chart top, always the
    // largest: {24, 6, 12, 8} tops the chart at 24.
    for (const Case& c : {Case{{8, 24}, 24}, Case{{24, 8}, 24}, Case{{12, 12}, 12}, Case{{24, 6, 12, 8}, 24}}) {
        inner.frozenCount() = static_cast<std::int16_t>(c.frozenLactateTops.size());
        for (std::size_t j = 0; j < c.frozenLactateTops.size(); ++j)
            inner.frozen().curves[j + 1].lactateTop = c.frozenLactateTops[j];
        ev.sortFrozenLactateTops();
        EXPECT_EQ(ev.scale().chartLaTop, c.chartLactateTop);
        // After sorting, the tops of curves 1 to count must rise or stay equal.
        for (std::size_t j = 1; j < c.frozenLactateTops.size(); ++j)
            EXPECT_LE(ev.frozen().curves[j].lactateTop, ev.frozen().curves[j + 1].lactateTop);
    }
    // Sorting with seven curves fails with StepFailure.
    inner.frozenCount() = 7;
    EXPECT_THROW(ev.sortFrozenLactateTops(), harvel::StepFailure);
}

// ---------------------------------------------------------------------------
// Bad input: no crash, no hang, no stale result

TEST_F(EvaluationTest, AResultThatCannotBeComputedLeavesItsCellEmpty) {
    struct Case {
        const char* name;
        CalcInputs in;
        // Each flag says whether the named cells must be filled after the bad run; false means
        // empty and no kept value.
        bool v200;        // V200 cell and histV200
        bool speeds;      // V2 and V4 cells
        bool heartRates;  // Hr2 and Hr4 cells
        bool lactateFit;  // histV2 and histV4
    };
    const std::vector<std::string> x{"6.66", "7.5", "8.33"}, la{"1.1", "2", "4.4"}, hr{"160", "180", "200"};
    const Case cases[] = {
        {"lactate 0", speedTest("Rid", x, {"1.1", "0", "4.4"}, hr), true, false, false, false},
        {"negative lactate", speedTest("Rid", x, {"-1", "2", "4.4"}, hr), true, false, false, false},
        {"heart rate not a number", speedTest("Rid", x, la, {"160", "18o", "200"}), false, true, false, true},
        {"empty heart rate", speedTest("Rid", x, la, {"160", "", "200"}), false, true, false, true},
        {"equal speeds", speedTest("Rid", {"7", "7", "7"}, la, hr), false, false, false, false},
        {"flat lactate", speedTest("Rid", x, {"1", "1", "1"}, hr), true, false, false, false},
        {"flat heart rate", speedTest("Rid", x, la, {"150", "150", "150"}), false, true, true, true},
        {"huge speeds", speedTest("Rid", {"1e300", "2e300", "3e300"}, la, hr), false, false, false, false},
        {"no discipline", speedTest("", x, la, hr), false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ev = Evaluation();
        // A good Trav run first fills every cell, so any cell the bad run cannot compute must be
        // emptied, not left from Trav.
        run(wholeTests()[0].in);  // a good test first: nothing of it may stay
        ASSERT_EQ(ev.history().speedAt2[0], "2:11");
        run(c.in);
        const HistoryTable& h = ev.history();
        EXPECT_EQ(!h.speedAt200[0].empty(), c.v200);
        EXPECT_EQ(ev.historySpeeds().v200[0].has_value(), c.v200);
        EXPECT_EQ(!h.speedAt2[0].empty(), c.speeds);
        EXPECT_EQ(!h.speedAt4[0].empty(), c.speeds);
        EXPECT_EQ(!h.heartRateAt2[0].empty(), c.heartRates);
        EXPECT_EQ(!h.heartRateAt4[0].empty(), c.heartRates);
        EXPECT_EQ(ev.historySpeeds().v2[0].has_value(), c.lactateFit);
        EXPECT_EQ(ev.historySpeeds().v4[0].has_value(), c.lactateFit);
    }
}

TEST_F(EvaluationTest, AHeartRateOnlyTestShowsNoLactateValuesOfTheTestBefore) {
    // After the Trav run the heart-rate-only run must empty the lactate cells Trav filled.
    run(wholeTests()[0].in);
    run(wholeTests()[4].in);
    EXPECT_EQ(ev.history().speedAt200[0], "1:35");
    EXPECT_EQ(ev.history().speedAt2[0], "");
    EXPECT_EQ(ev.history().heartRateAt4[0], "");
    // A visible first lactate box of exactly 0.1: V2 and V4 shown, heart rates not.
    CalcInputs in = wholeTests()[0].in;
    // A visible first lactate of exactly 0.1 still shows V2 and V4, but the heart rates at 2 and 4
    // stay empty, no V2 is kept and no lactate mark is drawn.
    in.steps[0].lactate = "0.1";
    run(in);
    EXPECT_NE(ev.history().speedAt2[0], "");
    EXPECT_EQ(ev.history().heartRateAt2[0], "");
    EXPECT_FALSE(ev.historySpeeds().v2[0].has_value());
    EXPECT_EQ(countOf(visible(), PrimitiveKind::Circle, kLactate), 0u);
}

TEST_F(EvaluationTest, ASpeedTestAfterARecoveryTestShowsNoRecoveryHeartRates) {
    // The recovery heart rates at 5, 10 and 20 minutes must be emptied by the speed run that
    // follows.
    run(wholeTests()[5].in);
    ASSERT_EQ(ev.history().heartRateAt5[0], "139");
    run(wholeTests()[2].in);
    EXPECT_EQ(ev.history().heartRateAt5[0], "");
    EXPECT_EQ(ev.history().heartRateAt20[0], "");
}

TEST_F(EvaluationTest, EmptyOrShortGridsDrawNoPointsAndShowNothing) {
    // With no steps the run still completes, with the default lactate top of 6 and a slider limit
    // of 60.
    const CalcOutputs out = run(speedTest("Trav", {}, {}, {}));
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(ev.testStepCount(), 0);
    EXPECT_TRUE(backend.of(PrimitiveKind::Circle).empty());
    EXPECT_EQ(ev.history().speedAt200[0], "");
    EXPECT_EQ(ev.scale().chartLaTop, 6);
    EXPECT_EQ(*out.slider2Max, 60);

    // Two steps after a good test: the count stays, but no stale result.
    run(wholeTests()[2].in);
    // After a three-step run, two steps leave the step count at 3 while the history cells are
    // emptied.
    run(speedTest("Rid", {"6.66", "7.5"}, {"1.1", "2"}, {"160", "180"}));
    EXPECT_EQ(ev.testStepCount(), 3);
    EXPECT_EQ(ev.history().speedAt200[0], "");
    EXPECT_EQ(ev.history().speedAt2[0], "");
}

TEST_F(EvaluationTest, StepCountFollowsTheLastFilledBox) {
    // The count follows the last filled lactate or heart-rate box, not the speed boxes: lactate
    // stops at box four despite the gap in box three, so four steps and x 9 though five speeds are
    // typed.
    ev.setUnitMapping(false);
    CalcInputs in = speedTest("Rid", {"6", "7", "8", "9", "10"}, {"1", "2", "", "4"}, {"150", "160", "170", "180"});
    // countTestSteps takes the last x from stepX, so the converted speeds are put there first.
    inner.stepX() = in.speedsInMs;
    ev.countTestSteps(in);
    EXPECT_EQ(ev.testStepCount(), 4);
    EXPECT_EQ(ev.lastStepX(), 9.0f);
    // Moving the last heart rate to box five makes the count 5 and the last x 10.
    in.steps[3].heartRate = "";
    in.steps[4].heartRate = "190";
    ev.countTestSteps(in);
    EXPECT_EQ(ev.testStepCount(), 5);
    EXPECT_EQ(ev.lastStepX(), 10.0f);
}

TEST_F(EvaluationTest, DrawingLoopsStayWithinTheVisibleChart) {
    struct Case {
        const char* name;
        std::vector<std::string> x;
    };
    // Extreme x values at either end must not make the dash loops run on: at most 1301 heart-rate
    // dashes, none beyond x 16.
    const Case cases[] = {
        {"huge last step", {"4", "6", "1e30"}},
        {"far left first step", {"-1e30", "6", "8"}},
        {"huge first step", {"1e30", "6", "8"}},
        {"beyond single", {"4", "6", "1e300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.forget();
        run(speedTest("Endur", c.x, {"1", "2", "4"}, {"150", "160", "170"}));
        const auto hr = dashes(backend.log(), kHeartRate);
        EXPECT_LE(hr.size(), 1301u);
        for (const Primitive& p : hr) EXPECT_LE(p.x1, 16.0f);
    }
    // A huge recovery time too.
    backend.forget();
    // A recovery time of 1e20 minutes must also keep the loop bounded, here to 3901 dashes.
    run(recoveryTest({"0", "5", "1e20"}, {"8", "6", "4"}, {"180", "120", "100"}));
    EXPECT_LE(dashes(backend.log(), kHeartRate).size(), 3901u);
}

}  // namespace
}  // namespace harvel::evaluation
