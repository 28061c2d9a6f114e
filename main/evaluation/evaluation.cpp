/*
 * Carries out one evaluation run of a lactate step test on the chart and keeps, between runs, the
 * current fit, the frozen-curve store, the pointer table and the history table. calculate works on
 * a copy of the inputs. It prepares the chart in a mode where the first failure ends the run, then
 * runs its stages in a fixed order with each failing statement skipped. The stages pass their
 * results on through members: stepX_, then testStepCount_ and lastStepX_, then fit_. These feed
 * the axis rule, the fit, the curves, the store and the history row. frozenCount_ picks the store
 * slot and, from two curves on, starts the sort, the common frame and the replaceable redraw.
 */
#include "evaluation/evaluation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "evaluation/sampling.h"
#include "evaluation/tolerant.h"
#include "evaluation/tosingle.h"
#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

using chart::Colour;
using chart::Surface;
using chart::kScaleBottom;
using chart::kScaleLeft;
using chart::kScaleRight;
using chart::kScaleTop;

namespace {



// 10 · x rounded down, as a 16-bit entry.
std::int16_t tenthsDown(double x) { return toInt16(floorValue(10 * x)); }

// Throws instead of wrapping at 32767; inside skipStep the failed increment is dropped and the
// counter keeps its value.
std::int16_t addOne(std::int16_t v) {
    if (v == std::numeric_limits<std::int16_t>::max()) throw StepFailure("overflow");
    return static_cast<std::int16_t>(v + 1);
}

// Heart-rate-only mode is recognised only by a first lactate of exactly 0.1, which the run writes
// when lactate is hidden; a typed 0.1 counts as well.
bool heartRateOnly(const CalcInputs& in) { return lenientNumber(in.steps[0].lactate) == 0.1; }

const char* xCaption(bool recovery) { return recovery ? "Time (minutes)" : "Speed (meter/minute)"; }

// Grid of the plot area: for y = 1..12 a row of points from x = 4 by 0.1 while
// x <= 15, the x a running sum in double precision (111 points a row).
void drawGrid(TolerantDrawing& d) {
    for (int y = 1; y <= 12; ++y)
        for (double x = 4; x <= 15; x += 0.1) d.point(x, y, chart::paletteColour(0));
    d.setDrawStyle(0);
}

// The x positions of the recovery ticks: each minute (a third of a chart unit)
// from 4 to 14 2/3.
std::vector<double> recoveryTicks() {
    // Three ticks per chart unit, because setUnitMapping maps minute t to t / 3 + 4. Eleven units
    // give 33 ticks, x 4 (minute 0) to 14 2/3 (minute 32).
    std::vector<double> ticks;
    for (int i = 4; i <= 14; ++i) {
        ticks.push_back(i);
        ticks.push_back(i + 1.0 / 3);
        ticks.push_back(i + 2.0 / 3);
    }
    return ticks;
}

}  // namespace

// ---------------------------------------------------------------------------
// Small tables

void HistoryTable::clear() {
    for (auto* cells : {&dates, &speedAt200, &speedAt2, &speedAt4, &heartRateAt2, &heartRateAt4, &heartRateAt5,
                        &heartRateAt10, &heartRateAt20})
        cells->fill(std::string());
    for (auto* cells : {&speedAt200Percent, &speedAt2Percent, &speedAt4Percent, &heartRateAt2Percent,
                        &heartRateAt4Percent, &heartRateAt5Percent, &heartRateAt10Percent, &heartRateAt20Percent})
        cells->fill(std::string());
}

// Row-major with kind varying fastest. For example, (1, 2, 3, 1) gives ((1·4 + 2)·7 + 3)·3 + 1 =
// 136, and the largest, (2, 3, 6, 2), gives 251, the last of the 252 entries.
std::size_t FrozenPoints::index(int coordinate, int step, int row, int kind) {
    if (coordinate < 0 || coordinate > 2 || step < 0 || step > 3 || row < 0 || row > 6 || kind < 0 || kind > 2)
        throw StepFailure("subscript out of range");
    return ((static_cast<std::size_t>(coordinate) * 4 + step) * 7 + row) * 3 + kind;
}

std::int16_t& FrozenPoints::at(int coordinate, int step, int row, int kind) {
    return entries_[index(coordinate, step, row, kind)];
}

std::int16_t FrozenPoints::at(int coordinate, int step, int row, int kind) const {
    return entries_[index(coordinate, step, row, kind)];
}

// ---------------------------------------------------------------------------
// The run

CalcOutputs Evaluation::calculate(const CalcInputs& inputs, Surface& surface) {
    // The copy is changed by the heart-rate-only refill and the live axis; finish hands those
    // texts back, even when the run stops early.
    CalcInputs in = inputs;  // the grid as the run changes it
    CalcOutputs out;
    // Used on both exits, so the window gets the refilled lactates, first heart rate and liveAxis
    // even when preparation failed.
    auto finish = [&] {
        for (std::size_t i = 0; i < in.steps.size(); ++i) out.lactates[i] = in.steps[i].lactate;
        out.firstHeartRate = in.steps[0].heartRate;
        out.liveAxis = in.liveAxis;
        return out;
    };

    // Up to the chart preparation the first failure ends the run.
    const bool prepared = exitOnFailure([&] {
        // An unticked run is always curve 1; a ticked run advances the count later, before the
        // store.
        if (in.freezeValue == 0) frozenCount_ = 1;
        if (!in.lactateShown)
            for (TestStep& step : in.steps) step.lactate = "0.1";
        surface.setScale(kScaleLeft, kScaleTop, kScaleRight, kScaleBottom);
        // Only an unticked run clears, so curves drawn by earlier frozen runs stay on the surface.
        if (in.freezeValue == 0) surface.clear();
        surface.setDrawWidth(strictWhole(in.style.gridPenWidth));
    });
    // completed stays false; none of the later stages run.
    if (!prepared) return finish();
    out.completed = true;

    // From here every statement that fails is skipped.
    for (std::size_t i = 0; i < 6; ++i) stepX_[i] = commaToPoint(in.recovery ? in.steps[i].speed : in.speedsInMs[i]);
    // countTestSteps must precede applyAxisRule, fitCurrentTest, drawCurrentCurves and
    // storeFrozenCurve, which all read testStepCount_ or lastStepX_.
    drawChartFrame(in, surface);
    countTestSteps(in);
    drawXAxisLabels(in, surface);
    applyAxisRule(in, surface);
    skipStep([&] { surface.setDrawWidth(strictWhole(in.style.circlePenWidth)); });
    fitCurrentTest(in, surface);
    drawCurrentCurves(in, surface);
    // Advancing before storeFrozenCurve puts a ticked test into the next slot; a second ticked run
    // after an unticked one stores into slot 2.
    if (in.freezeValue == 1) skipStep([&] { frozenCount_ = addOne(frozenCount_); });
    storeFrozenCurve(in);
    // With one frozen curve the chart keeps the current test's own frame; from two on, the frame
    // is redrawn on a common scale.
    if (frozenCount_ >= 2) {
        skipStep([&] { sortFrozenLactateTops(); });
        drawCommonFrame(in, surface);
        // An empty redraw function leaves only the common frame.
        if (commonScaleReplot_) skipStep([&] { commonScaleReplot_(*this, in, surface); });
    }
    // For example, a laScale of 10 gives a maximum of 12. If the statement fails, slider2Max stays
    // empty and the window leaves the slider unchanged.
    skipStep([&] { out.slider2Max = toInt32(checkedDiv(120, scale_.laScale)); });
    fillHistoryRow(in);
    return finish();
}

// Every change of the freeze box starts over: no history rows, no frozen curves, an empty chart
// and zeroed pointer entries.
void Evaluation::freezeChanged(Surface& surface) {
    historyRowCount_ = 0;
    frozenCount_ = 0;
    surface.clear();
    clearFrozenPoints();
}

void Evaluation::clearFrozenPoints() {
    for (int coordinate = 1; coordinate <= 2; ++coordinate)
        for (int step = 1; step <= 3; ++step)
            for (int row = 0; row <= 5; ++row)
                for (int kind = 1; kind <= 2; ++kind) frozenPoints_.at(coordinate, step, row, kind) = 0;
}

// The left axis takes the heart-rate colour and the right the lactate colour; the bottom one takes
// the speed-axis colour.
void Evaluation::drawChartFrame(const CalcInputs& in, Surface& s) {
    const StyleValues& style = in.style;
    TolerantDrawing d(s);
    // Axes and captions; a point in the background colour moves the print
    // position to a caption's top-left corner.
    d.line(4, 0, 4, 12, PaletteOf{style.heartRateColour});
    d.setFontSize(8);
    d.point(4, 12.8, PaletteOf{style.backgroundColour});
    d.setForeColour(PaletteOf{style.heartRateColour});
    d.print("b/min");
    d.point(14, 12.8, PaletteOf{style.backgroundColour});
    d.setForeColour(PaletteOf{style.lactateColour});
    d.print("mmol/l");
    d.line(4, 0, 15, 0, PaletteOf{style.speedAxisColour});
    d.line(15, 0, 15, 12, PaletteOf{style.lactateColour});

    d.setFontSize(10);
    d.setFontBold(false);
    d.point(8, -2, PaletteOf{style.backgroundColour});
    // The caption's colour is undone at once, so later prints start from the colour in force
    // before it.
    const Colour before = s.foreColour();
    d.setForeColour(PaletteOf{style.speedAxisColour});
    d.print(xCaption(in.recovery));
    d.setForeColour(before);

    drawGrid(d);

    // Ticks take the speed-axis box's number itself as their colour.
    auto tick = [&](double x) { d.line(x, 0, x, 0.2, ColourValueOf{style.speedAxisColour}); };
    // Recovery charts get one tick per minute; speed charts one per m/s from 5 to 14.
    if (in.recovery) {
        for (double x : recoveryTicks()) tick(x);
    } else {
        for (int x = 5; x <= 14; ++x) tick(x);
    }
}

// Step 3 is tested by its lactate and steps 4..6 by their heart rates, so a gap is allowed. With
// step 4's heart rate 0 and step 5's set, the count is 5. With none set, testStepCount_ keeps its
// earlier value.
void Evaluation::countTestSteps(const CalcInputs& in) {
    // Each test on its own, so that the last one that holds wins.
    auto found = [&](std::int16_t n) {
        // Set outside skipStep, so the count changes even when its x cannot be read.
        testStepCount_ = n;
        skipStep([&] { lastStepX_ = toSingle(lenientNumber(stepX_[static_cast<std::size_t>(n - 1)])); });
    };
    if (lenientNumber(in.steps[2].lactate) != 0) found(3);
    if (lenientNumber(in.steps[3].heartRate) != 0) found(4);
    if (lenientNumber(in.steps[4].heartRate) != 0) found(5);
    if (lenientNumber(in.steps[5].heartRate) != 0) found(6);
}

void Evaluation::drawXAxisLabels(const CalcInputs& in, Surface& s) {
    TolerantDrawing d(s);
    d.setFontSize(10);
    // Each label: text colour, a line of length zero to its corner, the number.
    auto label = [&](double x, double value) {
        d.setForeColour(PaletteOf{in.style.speedAxisColour});
        d.line(x, -0.5, x, -0.5);
        d.print(signedText(value));
    };
    if (in.recovery) {
        int minutes = 2;
        // t grows by 2/3 per label, i.e. two minutes: 16 labels, minutes 2..32, each 0.15 left of
        // x = 4 + t.
        for (double t = 2.0 / 3; t <= 11; t += 2.0 / 3, minutes += 2) label(t + 4 - 0.15, minutes);
    } else {
        // One chart unit is one m/s, so x 5..15 is labelled 300..900 m/min.
        for (int i = 5; i <= 15; ++i) label(i - 0.15, i * 60);
    }
}

void Evaluation::applyAxisRule(CalcInputs& in, Surface& s) {
    double lactate = 0, heartRate = 0;
    if (in.recovery) {
        lactate = lenientNumber(in.steps[0].lactate);
        heartRate = lenientNumber(in.steps[0].heartRate);
    } else if (testStepCount_ >= 3 && testStepCount_ <= 6) {
        lactate = lenientNumber(in.steps[static_cast<std::size_t>(testStepCount_ - 1)].lactate);
        heartRate = lenientNumber(in.steps[static_cast<std::size_t>(testStepCount_ - 1)].heartRate);
    } else {
        lactate = scale_.chartLaTop;
        heartRate = scale_.chartHrTop;
    }
    // An imported test always gets a heart-rate axis up to 240 and ends the live axis.
    if (in.importedTest) {
        heartRate = 240;
        in.liveAxis = false;
    }
    if (in.live && in.liveAxis) {
        heartRate = 240;
        in.liveAxis = false;
        // Written before chooseChartAxes reads the first heart rate below, and handed back to the
        // window through firstHeartRate.
        in.steps[0].heartRate = "120";
    }
    // Beyond the single range a value simply selects the largest axis.
    auto toFloat = [](double v) {
        if (std::fabs(v) > std::numeric_limits<float>::max()) return v < 0 ? -INFINITY : INFINITY;
        return static_cast<float>(v);
    };
    const chart::AxisLabels labels = chart::chooseChartAxes(scale_, toFloat(lactate), toFloat(heartRate), in.recovery,
                                                            lenientNumber(in.steps[0].heartRate));
    TolerantDrawing d(s);
    d.setFontSize(10);
    auto print = [&](const chart::AxisLabel& label, const std::string& colourBox) {
        d.setForeColour(PaletteOf{colourBox});
        d.setCurrent(label.x, label.y);
        d.print(label.text());
    };
    for (const chart::AxisLabel& label : labels.lactate) print(label, in.style.lactateColour);
    for (const chart::AxisLabel& label : labels.heartRate) print(label, in.style.heartRateColour);
}

// ---------------------------------------------------------------------------
// Fits and drawing of the current test

TestFit Evaluation::exactFit() const {
    return {fit_.fitLaSlope, fit_.fitLaIntercept, fit_.fitHrSlope, fit_.fitHrIntercept, fit_.laFitValid, fit_.hrFitValid};
}

// Fits only tests of 3..6 counted steps, from the step x texts and the grid. Lactate is read
// leniently; heart rate goes through parseNumber.
void Evaluation::fitCurrentTest(const CalcInputs& in, Surface& s) {
    const int n = testStepCount_;
    if (n >= 3 && n <= 6) {
        std::vector<FitStep> steps(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < steps.size(); ++i) {
            steps[i].x = lenientNumber(stepX_[i]);
            steps[i].lactate = lenientNumber(in.steps[i].lactate);
            steps[i].heartRate = parseNumber(in.steps[i].heartRate);
        }
        // The fit in force is handed over along with the steps.
        const TestFit fit = fitTest(steps, exactFit());
        fit_.fitLaSlope = fit.laSlope;
        fit_.fitLaIntercept = fit.laIntercept;
        fit_.fitHrSlope = fit.hrSlope;
        fit_.fitHrIntercept = fit.hrIntercept;
        fit_.laFitValid = fit.laValid;
        fit_.hrFitValid = fit.hrValid;

        // Four steps always show hollow circles; otherwise the fill in force.
        if (n == 4) skipStep([&] { s.setFillStyle(1); });
        // Lactate circles are left out in heart-rate-only mode, where every lactate is the
        // refilled 0.1.
        if (!heartRateOnly(in)) {
            for (const FitStep& step : steps)
                skipStep([&] {
                    s.circle(chart::chartX(scale_, step.x), step.lactate * scale_.laScale, lenientNumber(in.style.circleRadius),
                             chart::paletteColourOf(in.style.lactateColour));
                });
        }
        // strictNumber makes a step whose heart rate is not a number lose only its own circle.
        for (std::size_t i = 0; i < steps.size(); ++i)
            skipStep([&] {
                const double hr = strictNumber(in.steps[i].heartRate);
                s.circle(chart::chartX(scale_, steps[i].x), (hr - scale_.hrAxisBase) * scale_.hrScale,
                         lenientNumber(in.style.circleRadius), chart::paletteColourOf(in.style.heartRateColour));
            });

        // The first three steps' positions for the pointer read-out, in the
        // row of this run's history row count.
        const int row = historyRowCount_;
        // historyRowCount_ is still the previous run's count here, because fillHistoryRow advances
        // it later. x is kept in tenths rounded down: a chart x of 5.37 is stored as 53.
        for (int b = 1; b <= 3; ++b) {
            const auto i = static_cast<std::size_t>(b - 1);
            skipStep([&] { frozenPoints_.at(1, b, row, 1) = tenthsDown(chart::chartX(scale_, steps[i].x)); });
            skipStep([&] {
                frozenPoints_.at(2, b, row, 1) = toInt16((strictNumber(in.steps[i].heartRate) - scale_.hrAxisBase) * 10 * scale_.hrScale);
            });
        }
        // Kind 2 holds the lactate heights of the same three steps, again in tenths of chart
        // units.
        for (int b = 1; b <= 3; ++b) {
            const auto i = static_cast<std::size_t>(b - 1);
            skipStep([&] { frozenPoints_.at(1, b, row, 2) = tenthsDown(chart::chartX(scale_, steps[i].x)); });
            skipStep([&] { frozenPoints_.at(2, b, row, 2) = toInt16(strictNumber(in.steps[i].lactate) * 10 * scale_.laScale); });
        }
    } else {
        // No fit of this test: what the fields hold belongs to an earlier one.
        fit_.laFitValid = fit_.hrFitValid = false;
    }
    // Copied whether or not this run fitted, so the single values always follow the doubles.
    skipStep([&] { fit_.laSlope = toSingle(fit_.fitLaSlope); });
    skipStep([&] { fit_.hrSlope = toSingle(fit_.fitHrSlope); });
    skipStep([&] { fit_.laIntercept = toSingle(fit_.fitLaIntercept); });
    skipStep([&] { fit_.hrIntercept = toSingle(fit_.fitHrIntercept); });
}

void Evaluation::drawCurrentCurves(const CalcInputs& in, Surface& s) {
    skipStep([&] { s.setDrawWidth(strictWhole(in.style.curvePenWidth)); });
    if (scale_.xDivisor <= 0) return;  // no unit chosen: nothing maps onto the chart

    const bool withLactate = !heartRateOnly(in);
    // hr lives outside the sample; when its statement fails, the segment is drawn at the last
    // value that passed.
    double hr = 0;
    // Each sample draws a segment 0.01 wide, so the curves are rows of short dashes.
    sampleCurve(scale_, lenientNumber(stepX_[0]), lastStepX_, [&](double x) {
        // The lactate curve is exponential. For example, a slope of 0.5, an intercept of -2 and x
        // = 4 give exp(0) = 1 mmol/l.
        skipStep([&] { probeLactate_ = toSingle(checkedExp(fit_.fitLaSlope * x + fit_.fitLaIntercept)); });
        skipStep([&] { hr = requireFinite(fit_.fitHrSlope * x + fit_.fitHrIntercept); });
        skipStep([&] {
            const double cx = chart::chartX(scale_, x);
            const double h = (hr - scale_.hrAxisBase) * scale_.hrScale;
            s.line(cx, h, cx + 0.01, h, chart::paletteColourOf(in.style.heartRateColour));
        });
        if (withLactate)
            skipStep([&] {
                const double cx = chart::chartX(scale_, x);
                const double h = static_cast<double>(probeLactate_) * scale_.laScale;
                s.line(cx, h, cx + 0.01, h, chart::paletteColourOf(in.style.lactateColour));
            });
    });
}

// Uses the single-precision copies, not the doubles the run's curves are drawn from.
float Evaluation::keepProbeLactateAt(double x) {
    probeLactate_ = toSingle(checkedExp(fit_.laSlope * x + fit_.laIntercept));
    return probeLactate_;
}

// ---------------------------------------------------------------------------
// Frozen-curve store

void Evaluation::storeFrozenCurve(const CalcInputs& in) {
    // Slot j is frozenCount_: 1 for an unticked run. Each field is its own statement, so a slot
    // beyond the curves still stores its fit.
    const int j = frozenCount_;
    FrozenStore& f = frozen_;
    skipStep([&] { checkedElement(f.fits, j).firstX = toSingle(lenientNumber(stepX_[0])); });
    skipStep([&] { checkedElement(f.fits, j).lastX = lastStepX_; });
    for (std::size_t k = 0; k < 6; ++k)
        skipStep([&] { checkedElement(f.curves, j).stepLactate[k] = toSingle(lenientNumber(in.steps[k].lactate)); });
    for (std::size_t k = 0; k < 6; ++k) skipStep([&] { checkedElement(f.curves, j).stepHeartRate[k] = toInt16(lenientNumber(in.steps[k].heartRate)); });
    for (std::size_t k = 0; k < 6; ++k) skipStep([&] { checkedElement(f.curves, j).stepX[k] = toSingle(lenientNumber(stepX_[k])); });
    skipStep([&] { checkedElement(f.fits, j).laSlope = toSingle(fit_.fitLaSlope); });
    skipStep([&] { checkedElement(f.fits, j).hrSlope = toSingle(fit_.fitHrSlope); });
    skipStep([&] { checkedElement(f.fits, j).laIntercept = toSingle(fit_.fitLaIntercept); });
    skipStep([&] { checkedElement(f.fits, j).hrIntercept = toSingle(fit_.fitHrIntercept); });
    skipStep([&] { checkedElement(f.curves, j).stepCount = testStepCount_; });
    skipStep([&] { checkedElement(f.curves, j).lactateTop = toInt16(scale_.chartLaTop); });
}

// A bubble sort over slots 1..m in m passes, ascending. Tops 8 and 6 become 6 and 8, and 8 becomes
// the chart's lactate top. With m = 1 no exchange is made and slot 1's top is kept.
void Evaluation::sortFrozenLactateTops() {
    const int m = frozenCount_;
    auto& curves = frozen_.curves;
    for (int pass = 0; pass < m; ++pass)
        for (int j = 1; j <= m - 1; ++j) {
            std::int16_t& lower = checkedElement(curves, j).lactateTop;
            std::int16_t& upper = checkedElement(curves, j + 1).lactateTop;
            if (upper < lower) {
                std::swap(lower, upper);
                scale_.chartLaTop = upper;
            }
        }
    // After the sort slot m holds the largest top, which the common axes are then chosen from.
    scale_.chartLaTop = checkedElement(curves, m).lactateTop;
}

void Evaluation::drawCommonFrame(const CalcInputs& in, Surface& s) {
    const StyleValues& style = in.style;
    s.clear();
    // The seventh ticked freeze restarts the series and leaves the cleared chart empty.
    if (in.freezeValue == 1 && frozenCount_ == 7) {
        frozenCount_ = 0;
        return;
    }
    // As at the run's start, a failing scale or pen width ends the frame.
    if (!exitOnFailure([&] {
            s.setScale(kScaleLeft, kScaleTop, kScaleRight, kScaleBottom);
            s.setDrawWidth(strictWhole(style.gridPenWidth));
        }))
        return;

    // From here a failing statement is skipped.
    for (std::size_t i = 0; i < 6; ++i) stepX_[i] = defaultText(lenientNumber(in.speedsInMs[i]));
    // Here stepX_ is refilled from the m/s speeds also in a recovery test. Part of this frame uses
    // fixed palette entries rather than the style colours.
    TolerantDrawing d(s);
    d.line(4, 0, 4, 12, PaletteOf{style.heartRateColour});
    d.setFontSize(8);
    d.point(4, 12.8, chart::paletteColour(2));
    d.print("b/min");
    d.point(14, 12.8, chart::paletteColour(2));
    d.print("mmol/l");
    d.line(4, 0, 15, 0, chart::paletteColour(0));
    d.line(15, 0, 15, 12, PaletteOf{style.heartRateColour});
    d.setFontSize(10);
    d.setForeColour(PaletteOf{style.speedAxisColour});
    d.setCurrent(8, -2);
    d.print(xCaption(in.recovery));
    d.setFontBold(false);

    drawGrid(d);

    if (in.recovery) {
        for (double x : recoveryTicks()) d.line(x, 0, x, 0.2, ColourValueOf{style.speedAxisColour});
        int minutes = 2;
        for (double t = 2.0 / 3; t <= 11; t += 2.0 / 3, minutes += 2) {
            d.setForeColour(PaletteOf{style.speedAxisColour});
            d.setCurrent(t + 4 - 0.15, -0.5);
            d.print(signedText(minutes));
        }
    } else {
        for (int x = 5; x <= 14; ++x) d.line(x, 0, x, 0.2, chart::paletteColour(0));
        for (int i = 5; i <= 15; ++i) {
            d.setCurrent(i - 0.15, -0.5);
            d.print(signedText(i * 60));
        }
    }

    // Chosen from the tops left by the sort, so the axes cover the largest frozen lactate top.
    const chart::AxisLabels labels =
        chart::chooseChartAxes(scale_, scale_.chartLaTop, scale_.chartHrTop, in.recovery, lenientNumber(in.steps[0].heartRate));
    auto print = [&](const chart::AxisLabel& label) {
        d.setCurrent(label.x, label.y);
        d.print(label.text());
    };
    for (const chart::AxisLabel& label : labels.lactate) print(label);
    // Lactate labels print in the colour in force; heart-rate labels switch to the heart-rate
    // colour only in a recovery test.
    if (in.recovery) d.setForeColour(PaletteOf{style.heartRateColour});
    for (const chart::AxisLabel& label : labels.heartRate) print(label);
}

// ---------------------------------------------------------------------------
// Fixed thresholds and history table

void Evaluation::fillHistoryRow(const CalcInputs& in) {
    // An unticked run writes row 1 and zeroes testResults; a ticked run moves to the next row. Row
    // r has cell index r - 1.
    if (in.freezeValue == 0) {
        historyRowCount_ = 1;
        clearTestResults();
    } else {
        skipStep([&] { historyRowCount_ = addOne(historyRowCount_); });
    }
    const int r = historyRowCount_;
    const TestFit fit = exactFit();
    const Thresholds results = computeThresholds(fit);

    // A value that this test cannot give leaves its cell empty, never the
    // previous test's value.
    auto cell = [&](std::array<std::string, 6>& cells, int index, const std::optional<std::string>& text) {
        skipStep([&] { checkedElement(cells, index) = text.value_or(std::string()); });
    };
    auto keep = [&](std::array<std::optional<float>, 7>& values, int index, std::optional<float> v) {
        skipStep([&] { checkedElement(values, index) = v; });
    };
    auto speed = [&](const std::optional<float>& v) -> std::optional<std::string> {
        if (!v) return std::nullopt;
        return speedText(in.discipline, *v);
    };
    auto whole = [](const std::optional<std::int16_t>& v) -> std::optional<std::string> {
        if (!v) return std::nullopt;
        return defaultText(*v);
    };

    HistoryTable& h = history_;
    if (!in.recovery) {
        const std::string& d = in.discipline;
        // Only these four disciplines give a V200 or speed texts; any other leaves those cells
        // empty.
        const bool known = d == "Trav" || d == "Endur" || d == "Rid" || d == "Galopp";
        cell(h.speedAt200, r - 1, known ? speed(results.v200) : std::nullopt);
        keep(historySpeeds_.v200, r - 1, known ? results.v200 : std::nullopt);
        // V2 and V4 also need lactate to be shown.
        const bool lactateShown = known && in.lactateShown;
        cell(h.speedAt2, r - 1, lactateShown ? speed(results.v2) : std::nullopt);
        cell(h.speedAt4, r - 1, lactateShown ? speed(results.v4) : std::nullopt);
        // The recovery columns hold nothing of a speed test.
        cell(h.heartRateAt5, r - 1, std::nullopt);
        cell(h.heartRateAt10, r - 1, std::nullopt);
        cell(h.heartRateAt20, r - 1, std::nullopt);
    } else {
        keep(historySpeeds_.v200, r - 1, std::nullopt);
    }
    // An imported test keeps the date set through setFirstDate.
    if (!in.importedTest) cell(h.dates, r - 1, in.loadedTestDate);
    skipStep([&] { checkedElement(checkedElement(testResults_, r), 6) = fit_.fitHrIntercept; });
    skipStep([&] { checkedElement(checkedElement(testResults_, r), 7) = fit_.fitHrSlope; });
    // Empties the date of the row after this one; for row 6 that index is beyond the table and the
    // statement is skipped.
    cell(h.dates, r, std::string());

    // These run for both kinds of test. In a recovery test the block below then overwrites both
    // heart-rate cells, so the order matters.
    const bool withLactate = !heartRateOnly(in);
    keep(historySpeeds_.v4, r - 1, withLactate ? results.v4 : std::nullopt);
    keep(historySpeeds_.v2, r - 1, withLactate ? results.v2 : std::nullopt);
    cell(h.heartRateAt4, r - 1, withLactate ? whole(results.hr4) : std::nullopt);
    cell(h.heartRateAt2, r - 1, withLactate ? whole(results.hr2) : std::nullopt);

    if (in.recovery) {
        // Each half gives its four values only when that half of the fit is this test's own.
        auto lactateAt = [&](double t) { return fit.laValid ? recoveryLactateText(fit, t) : std::nullopt; };
        auto heartRateAt = [&](double t) { return fit.hrValid ? recoveryHeartRateText(fit, t) : std::nullopt; };
        cell(h.speedAt200, r - 1, lactateAt(0));
        cell(h.speedAt2, r - 1, lactateAt(5));
        cell(h.speedAt4, r - 1, lactateAt(10));
        cell(h.heartRateAt2, r - 1, lactateAt(20));
        cell(h.heartRateAt4, r - 1, heartRateAt(0));
        cell(h.heartRateAt5, r - 1, heartRateAt(5));
        cell(h.heartRateAt10, r - 1, heartRateAt(10));
        cell(h.heartRateAt20, r - 1, heartRateAt(20));
    }
}

// ---------------------------------------------------------------------------
// Settings made by others

void Evaluation::setUnitMapping(bool recovery) {
    // For example, in a recovery test minute 6 lands at 6 / 3 + 4 = 6; speeds map one to one.
    scale_.xOffset = recovery ? 4.0f : 0.0f;
    scale_.xDivisor = recovery ? 3 : 1;
}

void Evaluation::clearTestResults() {
    for (int row = 0; row <= 6; ++row)
        for (int column = 0; column <= 7; ++column) testResults_[row][column] = 0;
}

}  // namespace harvel::evaluation
