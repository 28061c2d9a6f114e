// The screen chart draws the same pictures as the straightforward drawing
// path (one painter per primitive, Qt's general routines throughout): whole
// calculations and a mix of primitives go to both at once and the images are
// compared pixel for pixel. Wide horizontal lines (the dashes of the fitted
// curves and wide x axes) are filled by the screen chart itself; there a pixel
// whose centre lies on the very edge of the line may come out either way.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "chart/axes.h"
#include "chart/chartbox.h"
#include "chart/screen.h"
#include "chart/surface.h"
#include "evaluation/evaluation.h"
#include "support/gridsteps.h"
#include "support/numbertext.h"
#include "support/plainscreen.h"

namespace harvel::chart {
namespace {

using evaluation::CalcInputs;
using evaluation::Evaluation;
using test::PlainScreenBackend;
using test::fillColumn;
using harvel::TestStep;

struct WideLine {
    double x1, x2, y, radius;
    Colour colour;
};

// Draws every primitive on the screen chart and on the plain path, and keeps
// the wide horizontal lines.
class BothBackends : public Backend {
public:
    explicit BothBackends(QSize size) : screen(size), plain(size) {}

    double deviceWidth() const override { return screen.deviceWidth(); }
    double deviceHeight() const override { return screen.deviceHeight(); }
    void clear() override {
        screen.clear();
        plain.clear();
    }
    void line(DevicePoint a, DevicePoint b, const Pen& pen) override {
        if (pen.width > 1 && pen.drawStyle != 5 && a.y == b.y && a.x != b.x)
            wide.push_back({std::min(a.x, b.x), std::max(a.x, b.x), a.y, pen.width / 2.0, pen.colour});
        screen.line(a, b, pen);
        plain.line(a, b, pen);
    }
    void point(DevicePoint p, const Pen& pen) override {
        screen.point(p, pen);
        plain.point(p, pen);
    }
    void circle(DevicePoint c, double rx, double ry, const Pen& pen, const Fill& fill) override {
        screen.circle(c, rx, ry, pen, fill);
        plain.circle(c, rx, ry, pen, fill);
    }
    void text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) override {
        screen.text(topLeft, text, colour, font);
        plain.text(topLeft, text, colour, font);
    }
    DevicePoint textExtent(const std::string& text, const Font& font) const override {
        const DevicePoint a = screen.textExtent(text, font), b = plain.textExtent(text, font);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        return a;
    }
    void paintPicture(const QImage& picture, const QRectF& target) {
        screen.paintPicture(picture, target);
        plain.paintPicture(picture, target);
    }

    ScreenBackend screen;
    PlainScreenBackend plain;
    std::vector<WideLine> wide;
};

// The wide lines that reach each row of the picture.
std::vector<std::vector<const WideLine*>> linesByRow(const std::vector<WideLine>& wide, int height) {
    std::vector<std::vector<const WideLine*>> rows(static_cast<std::size_t>(height));
    for (const WideLine& l : wide) {
        const int top = std::max(0, static_cast<int>(std::floor(l.y - l.radius - 1)));
        const int bottom = std::min(height - 1, static_cast<int>(std::ceil(l.y + l.radius + 1)));
        for (int y = top; y <= bottom; ++y) rows[static_cast<std::size_t>(y)].push_back(&l);
    }
    return rows;
}

// What may differ: the pixel's centre lies on the edge of a wide line drawn
// in one of the two colours the pixel has, or of any wide line where other
// drawing may lie over the edge.
enum class EdgeRule { LineColour, AnyColour };

bool onWideEdge(const std::vector<const WideLine*>& row, int x, int y, QRgb a, QRgb b, EdgeRule rule) {
    const double cx = x + 0.5, cy = y + 0.5;
    for (const WideLine* l : row) {
        const QRgb c = toQColor(l->colour).rgb();
        if (rule == EdgeRule::LineColour && c != a && c != b) continue;
        const double dx = cx < l->x1 ? l->x1 - cx : (cx > l->x2 ? cx - l->x2 : 0);
        const double distance = std::hypot(dx, cy - l->y);
        if (std::fabs(distance - l->radius) < 0.25) return true;
    }
    return false;
}

struct Comparison {
    int edgePixels = 0;  // differing pixels, all on the edge of a wide line
    int widePixels = 0;  // pixels in the colour of a wide line reaching their row
};

// Every pixel that differs must be an edge pixel of a wide line.
Comparison compare(const BothBackends& both, EdgeRule rule) {
    const QImage a = both.screen.snapshot(), b = both.plain.snapshot();
    EXPECT_EQ(a.size(), b.size());
    const auto rows = linesByRow(both.wide, b.height());
    Comparison result;
    for (int y = 0; y < a.height(); ++y) {
        const auto& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            for (const WideLine* l : row)
                if (pb == toQColor(l->colour).rgb()) {
                    ++result.widePixels;
                    break;
                }
            if (pa == pb) continue;
            if (!onWideEdge(row, x, y, pa, pb, rule)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pa << " instead of " << pb;
                return result;
            }
            ++result.edgePixels;
        }
    }
    return result;
}

std::array<std::string, 6> six(std::vector<std::string> v) {
    std::array<std::string, 6> a;
    for (std::size_t i = 0; i < v.size() && i < 6; ++i) a[i] = v[i];
    return a;
}

CalcInputs speedTest(std::vector<std::string> x, std::vector<std::string> la, std::vector<std::string> hr) {
    CalcInputs in;
    in.discipline = "Trav";
    in.speedsInMs = six(x);
    fillColumn(in, &TestStep::lactate, six(la));
    fillColumn(in, &TestStep::heartRate, six(hr));
    return in;
}

CalcInputs recoveryTest() {
    CalcInputs in = speedTest({"99", "99", "99", "99"}, {"8", "6.1", "4.2", "2"}, {"180", "120", "100", "90"});
    in.discipline = "Recovery";
    in.recovery = true;
    fillColumn(in, &TestStep::speed, six({"1", "5", "10", "20"}));
    return in;
}

// The test of the benchmark, shifted a little for each frozen curve.
CalcInputs variant(int k) {
    const double la[] = {1.2, 1.9, 3.6, 6.8, 9.1, 12.5};
    const int hr[] = {150, 172, 190, 205, 212, 218};
    CalcInputs in = speedTest({"7.24", "7.93", "10.75", "11.49", "11.9", "12.34"}, {}, {});
    for (int i = 0; i < 6; ++i) {
        in.steps[i].lactate = harvel::test::fixedText(la[i] + 0.1 * k);
        in.steps[i].heartRate = std::to_string(hr[i] - k);
    }
    return in;
}

struct PictureCase {
    const char* name;
    std::vector<CalcInputs> runs;  // calculated in order
    bool freeze = false;           // "Freeze curve" ticked
    evaluation::StyleValues style = {};
};

evaluation::StyleValues styled(std::initializer_list<std::pair<std::string evaluation::StyleValues::*, const char*>> boxes) {
    evaluation::StyleValues s;
    for (const auto& [box, text] : boxes) s.*box = text;
    return s;
}

std::vector<PictureCase> pictureCases() {
    using S = evaluation::StyleValues;
    CalcInputs hrOnly = speedTest({"6.66", "7.68", "8.68", "9.51"}, {"", "", "", ""}, {"120", "140", "160", "180"});
    hrOnly.lactateShown = false;
    std::vector<CalcInputs> sixTests;
    for (int k = 0; k < 6; ++k) sixTests.push_back(variant(k));
    return {
        {"one test", {speedTest({"6.66", "7.68", "8.68", "9.51"}, {"1.2", "1.9", "3.6", "6.8"}, {"150", "172", "190", "205"})}},
        {"recovery test, overlapping dashes", {recoveryTest()}},
        {"heart rate only", {hrOnly}},
        {"six frozen curves", sixTests, true},
        {"three frozen curves with hatched marks and wide axes", {variant(0), variant(2), recoveryTest()}, true,
         styled({{&S::markFillStyle, "6"}, {&S::gridPenWidth, "2"}, {&S::curvePenWidth, "3"}, {&S::circlePenWidth, "2"}})},
        {"wide curves, large transparent circles",
         {variant(1)},
         false,
         styled({{&S::curvePenWidth, "7"}, {&S::circleRadius, ".3"}, {&S::markFillStyle, "1"}, {&S::circlePenWidth, "4"}})},
        {"two frozen curves, thin curves, diagonal hatch", {variant(3), variant(4)}, true,
         styled({{&S::curvePenWidth, "1"}, {&S::markFillStyle, "7"}, {&S::circleRadius, ".15"}})},
    };
}

TEST(ScreenPicturesTest, CalculationsDrawTheSamePicturesAsThePlainPath) {
    for (const PictureCase& c : pictureCases()) {
        SCOPED_TRACE(c.name);
        BothBackends both(QSize(661, 333));
        Surface lakta(both);
        lakta.setForeColour(rgb(255, 255, 255));
        Evaluation ev;
        if (c.freeze) ev.freezeChanged(lakta);
        for (CalcInputs in : c.runs) {
            in.freezeValue = c.freeze ? 1 : 0;
            in.style = c.style;
            ev.setUnitMapping(in.recovery);
            EXPECT_TRUE(ev.calculate(in, lakta).completed);
        }
        const Comparison result = compare(both, EdgeRule::LineColour);
        // Edge pixels are rare: a small share of what the wide lines cover.
        EXPECT_LE(result.edgePixels, result.widePixels / 20);
    }
}

TEST(ScreenPicturesTest, MixedPrimitivesDrawTheSamePicturesAsThePlainPath) {
    std::mt19937 random(7);
    auto uniform = [&](double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    picture.setPixelColor(3, 2, QColor(250, 0, 0));

    BothBackends both(QSize(120, 90));
    both.screen.setBackgroundPicture(picture);
    both.plain.setBackgroundPicture(picture);
    Surface s(both);
    const char* texts[] = {" 120", "b/min", "mmol/l", "Speed (meter/minute)", " 2"};
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500) s.clear();
        if (i == 700) both.paintPicture(picture, QRectF(30.5, 20.25, 17, 11));
        const Colour colour = paletteColour(pick(16));
        s.setDrawWidth(1 + (pick(3) == 0 ? pick(6) : 0));
        s.setDrawStyle(pick(7));
        s.setFillStyle(pick(8));
        s.setFillColour(paletteColour(pick(16)));
        // Points and lines also at and beyond the border of the area.
        const double x = uniform(-3, 123), y = uniform(-3, 93);
        switch (pick(6)) {
        case 0: s.point(x, y, colour); break;
        case 1: s.point(std::floor(x) + 0.5, std::floor(y) + (pick(2) ? 0.5 : 0), colour); break;
        case 2: s.line(x, y, x + uniform(0.05, 3), y, colour); break;
        case 3: s.line(x, y, x + uniform(-20, 20), y + uniform(-20, 20), colour); break;
        case 4: s.circle(x, y, uniform(0.5, 12), colour); break;
        default:
            s.setFontSize(pick(2) ? 8 : 10);
            s.setFontBold(pick(2));
            s.setForeColour(colour);
            s.setCurrent(x, y);
            s.print(texts[pick(5)]);
        }
    }
    // Text and circles drawn over the edge of a wide line blend with it.
    const Comparison result = compare(both, EdgeRule::AnyColour);
    EXPECT_LE(result.edgePixels, result.widePixels / 20);
}

TEST(ScreenPicturesTest, TheLayerIsMadeWhenFirstDrawnOnAndReadsFinishTheDrawing) {
    ScreenBackend screen(QSize(50, 40));
    int changes = 0;
    screen.setOnChange([&] { ++changes; });
    Surface s(screen);
    s.clear();
    screen.resize(QSize(60, 40));
    EXPECT_FALSE(screen.hasDrawingLayer());
    EXPECT_EQ(screen.snapshot().pixel(10, 10), toQColor(rgb(0, 128, 128)).rgb());

    s.point(10, 10, rgb(255, 0, 0));
    s.line(0, 20, 59, 20, rgb(0, 255, 0));
    EXPECT_TRUE(screen.hasDrawingLayer());
    EXPECT_TRUE(screen.painterOpen());
    EXPECT_EQ(changes, 3);  // clear, resize, then once for the drawing
    EXPECT_EQ(screen.drawingLayer().pixel(10, 10), toQColor(rgb(255, 0, 0)).rgb());
    EXPECT_FALSE(screen.painterOpen());
    const QImage kept = screen.drawingLayer();  // a copy outlives later drawing
    s.point(11, 10, rgb(0, 0, 255));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(screen.snapshot().pixel(11, 10), toQColor(rgb(0, 0, 255)).rgb());
    EXPECT_EQ(kept.pixel(11, 10), 0u);
}

TEST(ScreenPicturesTest, TheChartClosesItsPainterWhenEventsRunAndPaintsWhatASnapshotShows) {
    ChartBox box;
    QImage picture(90, 40, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 90));
    box.setBackgroundPicture(picture);
    Surface& s = box.surface();
    s.setScale(kScaleLeft, kScaleTop, kScaleRight, kScaleBottom);
    s.setDrawWidth(2);
    for (double x = 4; x < 15; x += 0.01) s.line(x, 6 + std::sin(x), x + 0.01, 6 + std::sin(x));
    s.setFillStyle(0);
    s.circle(8, 3, 0.2, rgb(255, 255, 0));
    EXPECT_TRUE(box.screen().painterOpen());
    QCoreApplication::processEvents();  // also while the chart is not shown
    EXPECT_FALSE(box.screen().painterOpen());

    s.print(" 120");
    box.show();
    const QImage painted = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(box.screen().painterOpen());
    EXPECT_EQ(painted, box.snapshot());
}

}  // namespace
}  // namespace harvel::chart
