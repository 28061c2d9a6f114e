// The evaluation of a lactate step test: the calculation run `calculate` with
// the chart frame, the step count and the axis rule, the fits and the drawing
// of the current test, the frozen-curve store, the fixed thresholds and the
// history table.
//
// No widget is touched here. The window hands over what its controls hold as
// a CalcInputs, draws through a chart::Surface, and writes back what the run
// returns in CalcOutputs; everything that lives between runs (the current fit,
// the store, the history table, the chart scale) is state of an Evaluation,
// private to it: others read it through const views and change it through
// named operations.
//
// Failure modes, as the window's procedures have them: the start of the run
// (freeze bookkeeping, heart-rate-only refill, chart preparation) ends the run
// at its first failure; from then on a statement that fails is skipped and the
// run goes on. Nothing throws out of the public functions below except where
// said.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "chart/axes.h"
#include "chart/surface.h"
#include "core/teststep.h"
#include "evaluation/fit.h"
#include "evaluation/thresholds.h"

namespace harvel::evaluation {

// The style values of the Screen and Printer panels that the evaluation
// reads, as their boxes hold them, with the form defaults.
struct StyleValues {
    std::string curvePenWidth = "2";       // Text22: pen width of the fitted curves
    std::string circleRadius = ".07";      // Text23: radius of the step circles, chart x units (lenient)
    std::string circlePenWidth = "1";      // Text24: pen width of the step circles
    std::string gridPenWidth = "1";        // Text25: pen width of axes, grid and ticks
    std::string backgroundColour = "2";    // Text42: chart background (palette index)
    std::string lactateColour = "9";       // Text44: lactate, curve 1 (palette index)
    std::string heartRateColour = "12";    // Text45: heart rate, curve 1 (palette index)
    std::string speedAxisColour = "7";     // Text59: speed axis (palette index; the ticks take it as a colour value)
    // Read by the common-scale redraw of frozen curves only.
    std::string laterLactateColour = "15";    // Text43: lactate, curves 2..6
    std::string laterHeartRateColour = "14";  // Text46: heart rate, curves 2..6
    std::string markFillStyle = "0";          // Text32: fill style of the marks
    std::string heartRateMarkFill = "1";      // Text36: fill colour value of the heart-rate marks
    std::string lactateMarkFill = "4";        // Text37: fill colour value of the lactate marks
};

// What the run reads of the window. Step i is steps[i - 1].
struct CalcInputs {
    std::array<TestStep, 6> steps;
    std::array<std::string, 6> speedsInMs;  // Text15..Text20, the converted speeds in m/s
    bool lactateShown = true;           // lakt1 shown; hidden in heart-rate-only mode
    bool recovery = false;              // Option8 chosen
    int freezeValue = 0;                // SSCheck2: 0 unticked, 1 ticked
    StyleValues style;
    bool importedTest = false;
    bool live = false;                  // fed by the live heart-rate link
    bool liveAxis = false;
    std::string discipline;             // "Trav", "Endur", "Rid", "Galopp", "Recovery" or empty
    std::string loadedTestDate;         // date of the test last loaded; empty for a typed test
};

// What the window writes back after a run. `lactates` and `firstHeartRate`
// are the texts the boxes must hold (the run refills lakt1..6 with "0.1" in
// heart-rate-only mode and writes "120" into puls1 for the live axis);
// writing an unchanged text changes nothing.
struct CalcOutputs {
    bool completed = false;  // false when the run ended during chart preparation
    std::array<std::string, 6> lactates;
    std::string firstHeartRate;
    bool liveAxis = false;                    // the flag's new value
    std::optional<std::int32_t> slider2Max;   // Slider2's new maximum; empty: leave it
};

// The history table: value cells index 0..5 (row 1..6), per-cent cells index
// 0..4 (beside rows 2..6). An empty text is an empty cell. The columns are
// named by what a speed test shows in them; a recovery test shows the lactate
// at 0, 5, 10 and 20 minutes in speedAt200, speedAt2, speedAt4 and
// heartRateAt2, and the heart rate at 0, 5, 10 and 20 minutes in
// heartRateAt4, heartRateAt5, heartRateAt10 and heartRateAt20 (the last
// three are the recovery test's alone). Each per-cent column is the change
// of the value column of the same name against the first row.
struct HistoryTable {
    std::array<std::string, 6> dates, speedAt200, speedAt2, speedAt4, heartRateAt2, heartRateAt4;
    std::array<std::string, 6> heartRateAt5, heartRateAt10, heartRateAt20;
    std::array<std::string, 5> speedAt200Percent, speedAt2Percent, speedAt4Percent, heartRateAt2Percent;
    std::array<std::string, 5> heartRateAt4Percent, heartRateAt5Percent, heartRateAt10Percent, heartRateAt20Percent;
    void clear();  // every cell empty
};

// One frozen curve: its steps as the grid held them, and the top of its
// lactate axis (sorted across the curves by sortFrozenLactateTops).
struct FrozenCurve {
    std::array<float, 6> stepLactate{};
    std::array<std::int16_t, 6> stepHeartRate{};
    std::array<float, 6> stepX{};
    std::int16_t stepCount = 0;
    std::int16_t lactateTop = 0;
};

// The fit of a frozen curve and the x range it is drawn over.
struct FrozenFit {
    float laSlope = 0, hrSlope = 0, laIntercept = 0, hrIntercept = 0;
    float firstX = 0, lastX = 0;
};

// The frozen-curve store. Slot j belongs to curve j (slot 0 is never written).
// The fits have slots 0..10, the curves 0..6: a seventh freeze keeps its fit
// while its steps are beyond the curves (each step statement fails alone).
struct FrozenStore {
    std::array<FrozenCurve, 7> curves{};
    std::array<FrozenFit, 11> fits{};
};

// The pointer table: 16-bit entries in tenths of chart units, indexed by
// coordinate 0..2 (1 x, 2 height), step 0..3, row 0..6 and kind 0..2 (1 heart
// rate, 2 lactate). at() throws StepFailure outside those ranges.
class FrozenPoints {
public:
    std::int16_t& at(int coordinate, int step, int row, int kind);
    std::int16_t at(int coordinate, int step, int row, int kind) const;

private:
    static std::size_t index(int coordinate, int step, int row, int kind);
    std::array<std::int16_t, 3 * 4 * 7 * 3> entries_{};
};

// The current fit (0 until the first fit) and its single-precision copies.
struct CurrentFit {
    double fitLaSlope = 0, fitLaIntercept = 0, fitHrSlope = 0, fitHrIntercept = 0;
    float laSlope = 0, laIntercept = 0, hrSlope = 0, hrIntercept = 0;
    // Whether each half of the current fit is this test's own (see TestFit).
    bool laFitValid = false, hrFitValid = false;
};

// V200, V2 and V4 of history row index + 1, m/s; empty where that row's test
// has no such value.
struct HistorySpeeds {
    std::array<std::optional<float>, 7> v200, v2, v4;
};

// Row r (1..6): column 6 the heart-rate intercept, column 7 the slope.
using TestResults = std::array<std::array<double, 9>, 9>;

class Evaluation;

// The common-scale redraw of frozen curves, called by the run after drawCommonFrame.
using CommonScaleReplot = std::function<void(Evaluation&, const CalcInputs&, chart::Surface&)>;

// For tests that plant state no run reaches; defined in tests/support/evaluationaccess.h.
struct EvaluationTestAccess;

class Evaluation {
public:
    // The calculation run. Never throws; see the file comment for its modes.
    CalcOutputs calculate(const CalcInputs& inputs, chart::Surface& surface);

    // The Click handler of "Freeze curve", for every change of its value.
    void freezeChanged(chart::Surface& surface);
    // Sets to 0 the pointer-table entries the read-out compares: coordinates
    // 1..2, steps 1..3, rows 0..5, kinds 1..2.
    void clearFrozenPoints();

    // The stages of the run that are tested on their own. Each runs its
    // statements in skip mode and never throws, except where said. `in` holds
    // the grid as the run has it (after the refill).
    void countTestSteps(const CalcInputs& in);
    // Sorts the lactate tops of frozen curves 1..frozenCount and leaves the
    // largest as the chart's lactate top.
    // Has no error handling of its own: throws StepFailure where it needs a
    // slot beyond the table (the seventh curve), with the exchanges made so far.
    void sortFrozenLactateTops();
    // Clears the chart and draws the common frame for all frozen curves; with
    // "Freeze curve" ticked and frozenCount 7 it sets frozenCount to 0 and
    // draws nothing.
    void drawCommonFrame(const CalcInputs& in, chart::Surface& surface);
    // Redraws every frozen curve 1..frozenCount from the store on the common
    // axes that drawCommonFrame drew (the current test last): its marks, its
    // heart-rate line and its lactate curve, and records the lactate marks of
    // steps 1..3 in the pointer table (row j - 1 for curve j). It has no error
    // handling of its own: the first failing statement (a style box that is
    // not a number, a colour index outside 0..15, an overflow) throws
    // StepFailure and what was drawn so far stays. See commonscale.cpp.
    void replotOnCommonScale(const CalcInputs& in, chart::Surface& surface);

    // The discipline's mapping of data x to chart x: speeds as they are (0, 1),
    // recovery minutes at t / 3 + 4.
    void setUnitMapping(bool recovery);
    // testResults rows 0..6, columns 0..7 set to 0.
    void clearTestResults();
    // Every cell of the history table empty.
    void clearHistory() { history_.clear(); }

    // Named writes of the window and the printed page.
    // No curve is shown any more: neither half of the current fit is this test's.
    void forgetCurrentFit() { fit_.laFitValid = fit_.hrFitValid = false; }
    // The steps counted for the test on show (a save stores that many).
    void setTestStepCount(std::int16_t count) { testStepCount_ = count; }
    // The next freeze starts again at curve 1.
    void startFreezeSeries() { frozenCount_ = 0; }
    // The first history row's date (an imported recording's).
    void setFirstDate(const std::string& date) { history_.dates[0] = date; }
    // The heart-rate scale that live and imported points are drawn with.
    void setHeartRateScale(float scalePerBeat) { scale_.hrScale = scalePerBeat; }
    // What drawing the printed page leaves behind: the chart scale, the step
    // count and the probe lactate of the last curve drawn (each when it got
    // that far), and the index of the last curve.
    void applyPageDrawing(const chart::ChartScale& pageScale, std::optional<std::int16_t> stepCount,
                          std::optional<float> lactate, std::int16_t lastCurve) {
        scale_ = pageScale;
        if (stepCount) testStepCount_ = *stepCount;
        if (lactate) probeLactate_ = *lactate;
        curveIdx_ = lastCurve;
    }
    // The lactate of the current fit's single-precision curve at x, kept as
    // the probe lactate. Throws StepFailure where it overflows.
    float keepProbeLactateAt(double x);
    // Puts `redraw` in place of the common-scale redraw of the run (an empty
    // one: the run redraws nothing).
    void replaceCommonScaleRedraw(CommonScaleReplot redraw) { commonScaleReplot_ = std::move(redraw); }

    // What the runs leave behind.
    const CurrentFit& currentFit() const { return fit_; }
    const std::array<std::string, 6>& stepX() const { return stepX_; }  // x of steps 1..6 as text
    std::int16_t testStepCount() const { return testStepCount_; }
    float lastStepX() const { return lastStepX_; }
    std::int16_t frozenCount() const { return frozenCount_; }
    const FrozenStore& frozen() const { return frozen_; }
    const FrozenPoints& frozenPoints() const { return frozenPoints_; }
    std::int16_t historyRowCount() const { return historyRowCount_; }
    const HistoryTable& history() const { return history_; }
    const HistorySpeeds& historySpeeds() const { return historySpeeds_; }
    const TestResults& testResults() const { return testResults_; }
    float probeLactate() const { return probeLactate_; }
    const chart::ChartScale& scale() const { return scale_; }
    // The loop index over the curves of the last common-scale redraw.
    std::int16_t curveIdx() const { return curveIdx_; }

private:
    friend struct EvaluationTestAccess;
    // The comparison fills the per-cent cells of the history table.
    friend void compareTests(Evaluation& ev, bool recovery, chart::Surface& surface);

    // The other stages, run by calculate alone (same modes as above).
    void drawChartFrame(const CalcInputs& in, chart::Surface& surface);
    void fitCurrentTest(const CalcInputs& in, chart::Surface& surface);
    // Samples the curves from the first step by 0.01 while x <= lastStepX, no
    // further than the chart's right edge (x 16); a first step more than a
    // chart width left of the chart starts the samples at its left edge.
    void drawCurrentCurves(const CalcInputs& in, chart::Surface& surface);
    void storeFrozenCurve(const CalcInputs& in);
    // The fixed thresholds of the current fit into the next history row. Reads
    // freezeValue, recovery, lactateShown, the first lactate, importedTest,
    // loadedTestDate and discipline of `in`. Every value cell of the row
    // (and the row's history speeds) is renewed: with this test's value, or
    // empty where this test cannot give one (no valid fit half, a zero slope,
    // an overflow, a heart-rate-only test's lactate values, an unknown
    // discipline's speeds, a speed test's recovery columns). A row beyond the
    // table is skipped cell by cell.
    void fillHistoryRow(const CalcInputs& in);
    void drawXAxisLabels(const CalcInputs& in, chart::Surface& surface);
    void applyAxisRule(CalcInputs& in, chart::Surface& surface);
    TestFit exactFit() const;

    CurrentFit fit_;
    std::array<std::string, 6> stepX_;
    std::int16_t testStepCount_ = 0;
    float lastStepX_ = 0;

    std::int16_t frozenCount_ = 0;
    FrozenStore frozen_;
    FrozenPoints frozenPoints_;

    std::int16_t historyRowCount_ = 0;
    HistoryTable history_;
    HistorySpeeds historySpeeds_;
    TestResults testResults_{};

    float probeLactate_ = 0;
    chart::ChartScale scale_;
    std::int16_t curveIdx_ = 0;
    CommonScaleReplot commonScaleReplot_ = &Evaluation::replotOnCommonScale;
};

}  // namespace harvel::evaluation
