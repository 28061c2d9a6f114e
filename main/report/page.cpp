#include "report/page.h"

#include <cmath>

#include "chart/style.h"
#include "core/failure.h"
#include "core/numbers.h"
#include "evaluation/tosingle.h"

namespace harvel::report {

using chart::Colour;
using chart::Surface;

namespace {

// The text scale and the chart scale, as (left, top, right, bottom).
constexpr double kTextLeft = 4, kTextTop = 32, kTextRight = 16, kTextBottom = -5;
constexpr double kChartLeft = 2, kChartTop = 42, kChartRight = 17, kChartBottom = -5;
// Where the comments block begins, right of the identity header.
constexpr double kCommentsX = 13;

const Colour kBlack = chart::rgb(0, 0, 0);

// A cell's text is printed no smaller than this to keep it apart from the next.
constexpr double kSmallestCellPoints = 4;

// Number of characters (code points) of a UTF-8 text.
std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A palette colour read from the leading number of a box (letters give 0).
Colour paletteOfNumber(const std::string& box) { return chart::paletteColour(toInt16(lenientNumber(box))); }

bool isHeartRateOnlyMark(const std::string& box) { return lenientNumber(box) == 0.1; }

class PageDrawing {
public:
    PageDrawing(Surface& s, const ReportContent& c) : s_(s), c_(c) { writes_.scale = c.chart.scale; }

    ReportWrites draw() {
        step([&] { s_.setScale(kTextLeft, kTextTop, kTextRight, kTextBottom); });
        identityHeader();
        comments();
        inputTable();
        optionalThreshold();
        historyTable();
        zones();
        chart();
        return writes_;
    }

private:
    template <class F>
    void step(F&& f) {
        skipStep(static_cast<F&&>(f));
    }
    void size(double points) {
        step([&] { s_.setFontSize(points); });
    }
    void bold(bool on) {
        step([&] { s_.setFontBold(on); });
    }
    // A text with its top-left corner at (x, y).
    void text(double x, double y, const std::string& t) {
        step([&] {
            s_.setCurrent(x, y);
            s_.print(t);
        });
    }
    // Where a cell's room ends: at the next cell, which it keeps a blank of
    // its own face and size apart from (so that the two never read as one
    // word), or at the page's edge, which it may reach.
    enum class Ends { BeforeNextCell, AtEdge };

    // A cell's text at (x, y) that must end within `room` units to its
    // right: a text that would not is printed smaller, at the largest size
    // that fits to a hundredth of a point (never below kSmallestCellPoints);
    // the size in force comes back afterwards.
    void cell(double x, double y, const std::string& t, double room, Ends ends = Ends::BeforeNextCell) {
        const double points = s_.fontSize();
        step([&] {
            const double unit = s_.toDeviceLengthX(1);
            auto fits = [&](double size) {
                s_.setFontSize(size);
                double width = s_.backend().textExtent(t, s_.font()).x;
                if (ends == Ends::BeforeNextCell) width += s_.backend().textExtent(" ", s_.font()).x;
                return width / unit <= room;
            };
            if (fits(points)) return;
            double low = kSmallestCellPoints, high = points;
            while (high - low > 0.01) {
                const double middle = (low + high) / 2;
                (fits(middle) ? low : high) = middle;
            }
            s_.setFontSize(low);
        });
        text(x, y, t);
        size(points);
    }

    void identityHeader() {
        const IdentityTexts& id = c_.identity;
        const struct {
            const char* label;
            double x;
            const std::string& value;
        } columns[] = {{"Name", 4, id.name},     {"Breed", 5.5, id.breed},   {"Age", 7, id.age},
                       {"Sex", 8.5, id.sex},     {"Stable", 10, id.stable},  {"Trainer", 11.5, id.trainer}};
        bold(true);
        size(10);
        for (const auto& column : columns) text(column.x, 31, column.label);
        size(8);
        // Each value ends before the next column; the trainer's before the comments.
        for (std::size_t i = 0; i < std::size(columns); ++i) {
            const auto& column = columns[i];
            const double room = (i + 1 < std::size(columns) ? columns[i + 1].x : kCommentsX) - column.x;
            const IdentityLines lines = splitIdentityValue(column.value);
            if (lines.upper) cell(column.x, 30, *lines.upper, room);
            if (lines.lower) cell(column.x, 29, *lines.lower, room);
        }
    }

    // Each line ends on the page: a longer one is printed smaller.
    void comments() {
        const std::vector<std::string> lines = commentLines(c_.comments);
        for (std::size_t k = 0; k < lines.size(); ++k)
            cell(kCommentsX, 31 - 0.6 * static_cast<double>(k), lines[k], kTextRight - kCommentsX, Ends::AtEdge);
    }

    void inputTable() {
        size(10);
        text(7, 17, "Input data");
        text(6, 16, "Lactate");
        text(7, 16, "Hr");
        text(8, 16, c_.recovery ? "Time(min)" : c_.speedHeading);
        bold(false);
        for (int k = 1; k <= 6; ++k) {
            const double y = 16 - 0.5 * k;
            const auto i = static_cast<std::size_t>(k - 1);
            text(6, y, c_.steps[i].lactate);
            text(7, y, c_.steps[i].heartRate);
            text(8, y, c_.steps[i].speed);
        }
    }

    void optionalThreshold() {
        size(10);
        bold(true);
        step([&] { s_.setDrawWidth(1); });
        text(12, 17, "Optional threshold");
        const double left = 10, right = 15.5, top = 16.1, bottom = 13.7;
        for (const auto& [x1, y1, x2, y2] : {std::array{left, top, right, top}, std::array{left, top, left, bottom},
                                             std::array{right, top, right, bottom},
                                             std::array{left, bottom, right, bottom}})
            step([&] { s_.line(x1, y1, x2, y2, kBlack); });
        text(11, 16, "mmol/l");
        text(12, 16, "b/min");
        text(13, 16, "Speed");
        step([&] { s_.setForeColour(kBlack); });
        bold(false);
        const ProbeTexts& probe = c_.probe;
        if (probe.lactate.empty()) return;
        text(11, 15, probe.lactate);
        text(12, 15, probe.heartRate);
        step([&] {
            const std::string perMinute = signedText(requireFinite(lenientNumber(probe.speed) * 60));
            s_.setCurrent(13, 15);
            s_.print(perMinute);
        });
        text(14, 15, "meter/min");
        text(13, 14.4, probe.pace);
        text(14, 14.4, "min/km");
    }

    void historyTable() {
        // Columns 1..8: x of the values, and the headings of a recovery test
        // and of a speed test (a speed test heads only the first five).
        static constexpr const char* recoveryHeadings[8] = {"La(0)", "La(5)", "La(10)", "La(20)",
                                                            "Hr(0)", "Hr(5)", "Hr(10)", "Hr(20)"};
        static constexpr const char* speedHeadings[5] = {"V200", "V2", "V4", "Hr2", "Hr4"};
        const evaluation::HistoryTable& h = c_.history;
        const std::array<const std::array<std::string, 6>*, 8> values = {
            &h.speedAt200,   &h.speedAt2,     &h.speedAt4,      &h.heartRateAt2,
            &h.heartRateAt4, &h.heartRateAt5, &h.heartRateAt10, &h.heartRateAt20};
        const std::array<const std::array<std::string, 5>*, 8> perCents = {
            &h.speedAt200Percent,   &h.speedAt2Percent,     &h.speedAt4Percent,      &h.heartRateAt2Percent,
            &h.heartRateAt4Percent, &h.heartRateAt5Percent, &h.heartRateAt10Percent, &h.heartRateAt20Percent};
        auto columnX = [](int column) { return 6.0 + column; };

        // The title and headings are bold, though the threshold box ends regular.
        bold(true);
        size(10);
        text(9, 26.4, "Fixed thresholds");
        const int headed = c_.recovery ? 8 : 5;
        if (c_.recovery) size(8);
        text(5, 25.4, "Date");
        for (int column = 1; column <= headed; ++column) {
            const auto i = static_cast<std::size_t>(column - 1);
            text(columnX(column), 25.4, c_.recovery ? recoveryHeadings[i] : speedHeadings[i]);
            text(columnX(column) + 0.6, 25.4, "%");
        }
        bold(false);
        // Each cell ends where the next one on its line begins: a value at
        // its per cent (the first row has none: at the next column), a per
        // cent at the next column, the last at the edge.
        auto nextColumnX = [&](int column) { return column < 8 ? columnX(column + 1) : kTextRight; };
        auto ends = [](int column) { return column < 8 ? Ends::BeforeNextCell : Ends::AtEdge; };
        for (std::size_t k = 0; k < 6; ++k) {
            const double y = 24.6 - 0.6 * static_cast<double>(k);
            cell(5, y, h.dates[k], columnX(1) - 5);
            for (int column = 1; column <= 8; ++column)
                cell(columnX(column), y, (*values[static_cast<std::size_t>(column - 1)])[k],
                     (k == 0 ? nextColumnX(column) : columnX(column) + 0.5) - columnX(column),
                     k == 0 ? ends(column) : Ends::BeforeNextCell);
        }
        for (std::size_t k = 0; k < 5; ++k) {
            const double y = 24 - 0.6 * static_cast<double>(k);
            for (int column = 1; column <= 8; ++column)
                cell(columnX(column) + 0.5, y, (*perCents[static_cast<std::size_t>(column - 1)])[k],
                     nextColumnX(column) - (columnX(column) + 0.5), ends(column));
        }
    }

    void zones() {
        static constexpr const char* names[5] = {"Very light", "Light", "Moderate", "Hard", "Max"};
        static constexpr double xs[5] = {8, 9.5, 11, 12.5, 14};
        bold(true);
        size(10);
        for (std::size_t z = 0; z < 5; ++z) text(xs[z], 12, names[z]);
        text(5.5, 12, "Max hr");
        bold(false);
        for (std::size_t z = 0; z < 5; ++z) text(xs[z], 11.4, c_.zones[z]);
        text(5.5, 11.4, c_.maxHeartRate);
    }

    // ------------------------------------------------------------ chart

    void chart() {
        const PrinterStyle& style = c_.style;
        step([&] { s_.setScale(kChartLeft, kChartTop, kChartRight, kChartBottom); });
        step([&] { s_.setForeColour(kBlack); });
        size(10);
        bold(false);
        step([&] { s_.setDrawWidth(4); });
        step([&] { s_.setDrawStyle(0); });

        step([&] { s_.line(4, 0, 4, 12, paletteOfNumber(style.heartRateColour)); });
        text(4, 13, "b/min");
        text(14, 13, "mmol/l");
        step([&] { s_.line(4, 0, 15, 0, kBlack); });
        step([&] { s_.line(15, 0, 15, 12, paletteOfNumber(style.lactateColour)); });
        bold(true);
        text(9, -2, c_.recovery ? "Time(minutes)" : "Speed(meter/minute)");
        bold(false);

        step([&] { s_.setDrawWidth(1); });
        step([&] { s_.setDrawStyle(2); });
        for (int y = 1; y <= 12; ++y) step([&] { s_.line(4, y, 15, y, chart::stylePaletteColour(style.gridColour)); });
        step([&] { s_.setDrawStyle(0); });

        if (c_.recovery) {
            for (int x = 4; x <= 14; ++x)
                for (double tick : {x + 0.0, x + 1.0 / 3, x + 2.0 / 3})
                    step([&] { s_.line(tick, 0, tick, 0.2, chart::styleColourValue(style.recoveryTimeColour)); });
        } else {
            for (int x = 4; x <= 14; ++x) step([&] { s_.line(x, -0.1, x, 0.2, kBlack); });
        }

        axisLabels();
        xAxisLabels();
        curves();
    }

    // A label reached by a line from (fromX, y) to its corner in the text
    // colour; a line of zero length leaves no mark.
    void label(const chart::AxisLabel& l, double fromX) {
        step([&] {
            s_.line(fromX, l.y, l.x, l.y);
            s_.print(l.text());
        });
    }

    void axisLabels() {
        const chart::AxisLabels labels = printedAxes(writes_.scale, c_.recovery);
        // The smallest lactate axis marks each label with a short line.
        const bool marked = writes_.scale.chartLaTop == 6;
        for (const chart::AxisLabel& l : labels.lactate) label(l, marked ? 15.3 : l.x);
        for (const chart::AxisLabel& l : labels.heartRate) label(l, l.x);
    }

    void xAxisLabels() {
        size(10);
        bold(false);
        if (c_.recovery) {
            int minutes = 2;
            for (double i = 2.0 / 3; i <= 11; i += 2.0 / 3, minutes += 2) {
                step([&] { s_.setForeColour(chart::stylePaletteColour(c_.style.recoveryTimeColour)); });
                text(i + 4 - 0.15, -0.5, signedText(minutes));
            }
        } else {
            for (int i = 5; i <= 15; ++i) text(i - 0.1, -0.5, signedText(i * 60));
        }
    }

    // The x of the short dashes of a curve: from `first` by 0.01 (a running
    // sum) while x <= last, and only as far as the page reaches, so no stored
    // value can make the loop long; a first x far left of the page starts at
    // its left edge.
    template <class F>
    void alongCurve(double first, double last, F&& dash) {
        const chart::ChartScale& scale = writes_.scale;
        if (scale.xDivisor <= 0) return;  // no unit chosen: nothing maps onto the page
        const double left = (kChartLeft - scale.xOffset) * scale.xDivisor;
        const double right = (kChartRight - scale.xOffset) * scale.xDivisor;
        double x = first;
        if (x < left - (right - left)) x = left;
        for (; x <= last && x <= right; x += 0.01) step([&] { dash(x); });
    }

    void curves() {
        const PrinterStyle& style = c_.style;
        const evaluation::FrozenStore& f = c_.chart.frozen;
        const chart::ChartScale& scale = writes_.scale;
        const bool lactateShown = !isHeartRateOnlyMark(c_.steps[0].lactate);
        step([&] { s_.setDrawWidth(chart::styleWidth(style.markWidth)); });

        const int count = c_.chart.frozenCount;
        for (int j = 1; j <= count; ++j) {
            writes_.curveIdx = static_cast<std::int16_t>(j);
            if (static_cast<std::size_t>(j) >= f.curves.size()) continue;  // beyond the store
            const int n = f.curves[static_cast<std::size_t>(j)].stepCount;
            writes_.testStepCount = static_cast<std::int16_t>(n);
            if (n >= 3 && n <= 6) marks(j, n, lactateShown);

            const double first = checkedElement(f.fits, j).firstX, last = checkedElement(f.fits, j).lastX;
            step([&] { s_.setDrawWidth(chart::styleWidth(style.heartRateLineWidth)); });
            const double hrSlope = checkedElement(f.fits, j).hrSlope, hrIntercept = checkedElement(f.fits, j).hrIntercept;
            alongCurve(first, last, [&](double x) {
                const double h = requireFinite(hrIntercept + x * hrSlope);
                const double y = chart::chartYOfHeartRate(scale, h);
                const double cx = chart::chartX(scale, x);
                s_.line(cx, y, cx + 0.01, y, chart::stylePaletteColour(style.heartRateColour));
            });

            if (!lactateShown) continue;
            step([&] { s_.setDrawWidth(chart::styleWidth(style.lactateCurveWidth)); });
            const double laSlope = checkedElement(f.fits, j).laSlope, laIntercept = checkedElement(f.fits, j).laIntercept;
            alongCurve(first, last, [&](double x) {
                const float lactate = evaluation::toSingle(checkedExp(laIntercept + x * laSlope));
                writes_.probeLactate = lactate;
                const double y = chart::chartYOfLactate(scale, lactate);
                const double cx = chart::chartX(scale, x);
                s_.line(cx, y, cx + 0.01, y, chart::stylePaletteColour(style.lactateColour));
            });
            if (!c_.freezeTicked) guideLines();
        }
    }

    void marks(int j, int n, bool lactateShown) {
        const PrinterStyle& style = c_.style;
        const evaluation::FrozenStore& f = c_.chart.frozen;
        const chart::ChartScale& scale = writes_.scale;
        const double radius = chart::styleSize(style.markSize);
        step([&] { s_.setFillStyle(chart::styleFillStyle(style.markFillStyle)); });
        // Six-step curves follow the test on screen, shorter ones their own
        // first stored lactate.
        bool lactateMarks = lactateShown;
        if (n != 6) step([&] { lactateMarks = checkedElement(f.curves, j).stepLactate[0] != 0.1f; });
        if (lactateMarks) {
            step([&] { s_.setFillColour(chart::styleColourValue(style.lactateMarkFill)); });
            for (int k = 0; k < n; ++k)
                step([&] {
                    const double x = chart::chartX(scale, checkedElement(f.curves, j).stepX[static_cast<std::size_t>(k)]);
                    const double y = chart::chartYOfLactate(scale, checkedElement(f.curves, j).stepLactate[static_cast<std::size_t>(k)]);
                    s_.circle(x, y, radius, chart::stylePaletteColour(style.lactateMarkColour));
                });
        }
        step([&] { s_.setFillColour(chart::styleColourValue(style.heartRateMarkFill)); });
        for (int k = 0; k < n; ++k)
            step([&] {
                const double x = chart::chartX(scale, checkedElement(f.curves, j).stepX[static_cast<std::size_t>(k)]);
                const double y = chart::chartYOfHeartRate(scale, checkedElement(f.curves, j).stepHeartRate[static_cast<std::size_t>(k)]);
                s_.circle(x, y, radius, chart::stylePaletteColour(style.heartRateMarkColour));
            });
    }

    // The lines at the probe speed, to both axes; only while the probe's
    // speed box holds a number.
    void guideLines() {
        const std::optional<double> speed = parseNumber(c_.probe.speed);
        if (!speed) return;
        const PrinterStyle& style = c_.style;
        const chart::ChartScale& scale = writes_.scale;
        const ReportChart& fit = c_.chart;
        const double u = *speed;
        step([&] { s_.setDrawWidth(chart::styleWidth(style.guideLineWidth)); });
        double lactateY = 0, heartRateY = 0;
        const bool lactateKnown = skipStep([&] {
            const float lactate = evaluation::toSingle(checkedExp(static_cast<double>(fit.laSlope) * u + fit.laIntercept));
            writes_.probeLactate = lactate;
            lactateY = chart::chartYOfLactate(scale, lactate);
        });
        const bool heartRateKnown = skipStep([&] {
            heartRateY = floorValue(requireFinite(static_cast<double>(fit.hrSlope) * u + fit.hrIntercept - scale.hrAxisBase)) *
                         static_cast<double>(scale.hrScale);
        });
        auto line = [&](double x1, double y1, double x2, double y2) {
            step([&] { s_.line(x1, y1, x2, y2, chart::stylePaletteColour(style.guideLineColour)); });
        };
        if (lactateKnown) {
            line(15, lactateY, u, lactateY);
            line(u, 0, u, lactateY);
        }
        if (heartRateKnown) {
            line(u, 0, u, heartRateY);
            line(u, heartRateY, 4, heartRateY);
        }
    }

    Surface& s_;
    const ReportContent& c_;
    ReportWrites writes_;
};

}  // namespace

ReportChart chartOf(const evaluation::Evaluation& ev) {
    ReportChart chart;
    chart.scale = ev.scale();
    chart.frozenCount = ev.frozenCount();
    chart.frozen = ev.frozen();
    const evaluation::CurrentFit& fit = ev.currentFit();
    chart.laSlope = fit.laSlope;
    chart.laIntercept = fit.laIntercept;
    chart.hrSlope = fit.hrSlope;
    chart.hrIntercept = fit.hrIntercept;
    return chart;
}

void ReportWrites::applyTo(evaluation::Evaluation& ev) const {
    ev.applyPageDrawing(scale, testStepCount, probeLactate, curveIdx);
}

ReportWrites drawReport(Surface& page, const ReportContent& content) { return PageDrawing(page, content).draw(); }

IdentityLines splitIdentityValue(std::string_view value) {
    IdentityLines lines;
    if (characterCount(value) <= 10) {
        lines.upper = std::string(value);
        return lines;
    }
    const std::size_t blank = value.find(' ');
    if (blank == std::string_view::npos) {
        lines.lower = std::string(value);
    } else {
        lines.upper = std::string(value.substr(0, blank));
        lines.lower = std::string(value.substr(blank + 1));
    }
    return lines;
}

std::vector<std::string> commentLines(std::string_view comments) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (lines.size() < kMaxCommentLines) {
        const std::size_t lf = comments.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.emplace_back(comments.substr(start));
            break;
        }
        std::size_t end = lf;
        if (end > start && comments[end - 1] == '\r') --end;
        lines.emplace_back(comments.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

chart::AxisLabels printedAxes(chart::ChartScale& scale, bool recovery) {
    chart::AxisLabels labels;

    // Lactate as on the screen, from the top the screen left; the labels
    // stand half a unit above their values.
    labels.lactate = chart::chooseLactateAxis(scale, scale.chartLaTop, 0.5);

    // Heart rate from the top and base the screen left; only a recovery test
    // sets its own base.
    using chart::HeartRateAxisKind;
    const HeartRateAxisKind kind = recovery                                             ? HeartRateAxisKind::Recovery
                                   : scale.chartHrTop > 185 && scale.hrAxisBase == 60 ? HeartRateAxisKind::From60To240
                                   : scale.chartHrTop > 185                           ? HeartRateAxisKind::From120To240
                                   : scale.chartHrTop > 135                           ? HeartRateAxisKind::From65To185
                                                                                      : HeartRateAxisKind::From75To135;
    const chart::HeartRateAxis& axis = chart::heartRateAxis(kind);
    scale.chartHrTop = axis.top;
    if (kind == HeartRateAxisKind::Recovery) scale.hrAxisBase = axis.base;
    scale.hrScale = axis.scale;
    int k = 0;
    for (int v = axis.firstLabel; v <= static_cast<int>(scale.chartHrTop); v += axis.labelStep, ++k)
        labels.heartRate.push_back({static_cast<std::int16_t>(v), 3.2f, static_cast<float>(k + axis.paperLabelOffset)});
    return labels;
}

}  // namespace harvel::report
