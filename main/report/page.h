// The one-page test report: what the page shows and how it is drawn.
//
// The page is drawn on a chart::Surface, so the same code draws on paper
// (report/print.h) and into a recording for tests. Everything the page prints
// comes in one ReportContent, copied from the main window's controls and the
// evaluation state at the moment of printing; drawing changes none of it.
//
// Two user scales divide the page. The text scale spans the drawing area
// with x from 4 at the left edge to 16 at the right edge and y from 32 at the
// top down to -5 at the bottom; the header, comments, input table, optional
// threshold, history table and zones are placed in it. The chart scale, x 2
// to 17 and y 42 down to -5, holds the chart at the bottom of the page, whose
// plot area is x 4 to 15, y 0 to 12 as on the screen.
//
// A text is placed by the top-left corner of its first character and printed
// as the control holds it. Every drawing statement runs on its own: one that
// fails (a style box that is not a number, a colour outside the palette, an
// overflow) leaves that element off the page and the rest is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/axes.h"
#include "chart/surface.h"
#include "core/teststep.h"
#include "evaluation/evaluation.h"

namespace harvel::report {

// The six identity boxes as typed.
struct IdentityTexts {
    std::string name, breed, age, sex, stable, trainer;  // Text4, Text5, Text6, Text7, Text8, Text60
};

// The probe boxes: the optional threshold the user read off the curves.
struct ProbeTexts {
    std::string lactate;    // Text1, mmol/l; the box's values print only while it holds a text
    std::string heartRate;  // Text2, b/min
    std::string speed;      // Text3, m/s
    std::string pace;       // Label18, the same speed per kilometre
};

// The style boxes of the "Printer" panel as typed (with their form defaults),
// and the one box of the "Screen" panel the printed chart reads.
struct PrinterStyle {
    std::string lactateCurveWidth;           // Text40, whole value
    std::string lactateColour = "4";         // Text34, palette: lactate axis and curves
    std::string heartRateLineWidth = "4";    // Text26, whole value
    std::string heartRateColour = "1";       // Text30, palette: heart-rate axis and lines
    std::string markSize = "0.05";           // Text27, radius of the step marks in x units (leading number)
    std::string markWidth = "1";             // Text28, outline width of the marks
    std::string lactateMarkColour = "4";     // Text31, palette
    std::string lactateMarkFill = "4";       // Text37, colour value
    std::string heartRateMarkColour = "1";   // Text35, palette
    std::string heartRateMarkFill = "1";     // Text36, colour value
    std::string markFillStyle = "0";         // Text32, fill style 0..7
    std::string guideLineWidth = "4";        // Text38, the lines at the probe speed
    std::string guideLineColour = "2";       // Text39, palette
    std::string gridColour = "0";            // Text33, palette
    std::string recoveryTimeColour = "7";    // Text59 (Screen panel): recovery ticks (colour value) and labels (palette)
};

// The chart the page redraws: the scale the screen chart left, the frozen
// curves and the current fit.
struct ReportChart {
    chart::ChartScale scale;          // chartLaTop, chartHrTop, hrAxisBase, xOffset, xDivisor
    std::int16_t frozenCount = 0;     // curves 1..frozenCount of the store are drawn
    evaluation::FrozenStore frozen;
    float laSlope = 0, laIntercept = 0, hrSlope = 0, hrIntercept = 0;  // the current fit (guide lines)
};

struct ReportContent {
    IdentityTexts identity;
    std::string comments;                         // Text56; lines end with LF or CR LF
    std::array<TestStep, 6> steps;                // the step grid as typed ("0.1" lactates in a heart-rate-only test)
    std::string speedHeading;                     // Label3
    bool recovery = false;                        // Option8
    bool freezeTicked = false;                    // SSCheck2
    ProbeTexts probe;
    evaluation::HistoryTable history;             // the captions of the history table's labels
    std::string maxHeartRate;                     // Text21
    std::array<std::string, 5> zones;             // Label64(0)..Label64(4)
    PrinterStyle style;
    ReportChart chart;
};

// Takes the chart's part of the content from the evaluation state.
ReportChart chartOf(const evaluation::Evaluation& ev);

// What drawing the page leaves behind for the screen chart: the axis tops and
// scales (and in a recovery test the heart-rate base) it chose, the step
// count of the last curve drawn and the last lactate value on a curve.
struct ReportWrites {
    chart::ChartScale scale;
    std::optional<std::int16_t> testStepCount;
    std::optional<float> probeLactate;
    std::int16_t curveIdx = 0;
    // Writes these values into the evaluation state.
    void applyTo(evaluation::Evaluation& ev) const;
};

// Draws the whole page on `page`, whose drawing state is the printer's
// default (black, solid pen of width 1). Never throws.
ReportWrites drawReport(chart::Surface& page, const ReportContent& content);

// ---------------------------------------------------------------- pieces

// An identity value as the header prints it: a value of more than ten
// characters is split at its first blank, the part before it on the upper
// line and the part after it on the lower; without a blank the whole value
// goes on the lower line. A shorter value stays on the upper line.
struct IdentityLines {
    std::optional<std::string> upper, lower;
};
IdentityLines splitIdentityValue(std::string_view value);

// The comment lines the page prints: the text split at each LF (a CR just
// before it belongs to the break), at most the first seven lines. A text
// without a break is one line; a break at the end gives an empty last line.
constexpr std::size_t kMaxCommentLines = 7;
std::vector<std::string> commentLines(std::string_view comments);

// The printed chart's axis rule: starts from the tops in `scale` (as the
// screen chart left them), writes chartLaTop, laScale, chartHrTop, hrScale and
// in a recovery test hrAxisBase, and returns the labels with their top-left
// corners. Outside recovery tests hrAxisBase stays as it is.
chart::AxisLabels printedAxes(chart::ChartScale& scale, bool recovery);

}  // namespace harvel::report
