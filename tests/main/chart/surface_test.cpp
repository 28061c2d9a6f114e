/*
 * Tests Surface, which keeps drawing state and user coordinates above a backend. RecordingBackend
 * logs each primitive instead of painting it, keeping its pen, fill, font, colour and both user
 * and device coordinates. The checks cover the palette and colour readings, the mapping from user
 * to device coordinates, and drawing state that persists across calls. They also check that
 * refused values throw StepFailure and leave the state unchanged, and how primitives and print
 * move the print position.
 */
#include "chart/surface.h"

#include <gtest/gtest.h>

#include "chart/axes.h"
#include "chart/recording.h"
#include "core/failure.h"

namespace harvel::chart {
namespace {

class SurfaceTest : public testing::Test {
protected:
    // The same size as a ChartBox.
    RecordingBackend backend{661, 333};
    Surface surface{backend};
    // The chart scale runs from 3 to 16 across and from 13 down to -3. That gives a width of 13
    // and a height of -16.
    void useChartScale() { surface.setScale(kScaleLeft, kScaleTop, kScaleRight, kScaleBottom); }
};

TEST(Palette, SixteenColoursAndTheirReadings) {
    EXPECT_EQ(paletteColour(0), rgb(0, 0, 0));
    EXPECT_EQ(paletteColour(3), rgb(0, 128, 128));
    EXPECT_EQ(paletteColour(7), rgb(192, 192, 192));
    EXPECT_EQ(paletteColour(9), rgb(0, 0, 255));
    EXPECT_EQ(paletteColour(12), rgb(255, 0, 0));
    EXPECT_EQ(paletteColour(14), rgb(255, 255, 0));
    EXPECT_EQ(paletteColour(15), rgb(255, 255, 255));
    EXPECT_EQ(redOf(paletteColour(12)), 255);
    EXPECT_EQ(blueOf(paletteColour(9)), 255);
    EXPECT_THROW(paletteColour(16), StepFailure);
    EXPECT_THROW(paletteColour(-1), StepFailure);

    EXPECT_EQ(paletteColourOf("4"), paletteColour(4));
    EXPECT_EQ(paletteColourOf(" 4.5 "), paletteColour(4));  // halves to even
    EXPECT_EQ(paletteColourOf("5.5"), paletteColour(6));
    EXPECT_EQ(paletteColourOf("15.4"), paletteColour(15));
    for (const char* bad : {"16", "-1", "15.5", "", "x", "4a"}) EXPECT_THROW(paletteColourOf(bad), StepFailure) << bad;

    EXPECT_EQ(colourValueOf("4"), 4u);
    EXPECT_EQ(colourValueOf("2.5"), 2u);
    EXPECT_EQ(colourValueOf("16777215"), 0xFFFFFFu);
    for (const char* bad : {"16777216", "-1", "", "red"}) EXPECT_THROW(colourValueOf(bad), StepFailure) << bad;
}

// Device x is (x - 3) * 661/13 and device y is (13 - y) * 333/16. For example, (9.5, 5) gives
// 6.5*661/13 = 330.5 and 8*333/16 = 166.5.
TEST_F(SurfaceTest, ChartScaleMapsToDevicePixels) {
    useChartScale();
    EXPECT_EQ(surface.scaleLeft(), 3);
    EXPECT_EQ(surface.scaleTop(), 13);
    EXPECT_EQ(surface.scaleWidth(), 13);
    EXPECT_EQ(surface.scaleHeight(), -16);
    struct Case {
        double x, y, dx, dy;
    } const cases[] = {
        {3, 13, 0, 0},
        {16, -3, 661, 333},
        {4, 12, 661.0 / 13, 333.0 / 16},
        {15, 0, 661.0 * 12 / 13, 333.0 * 13 / 16},
        {9.5, 5, 330.5, 166.5},
    };
    for (const Case& c : cases) {
        const DevicePoint d = surface.toDevice(c.x, c.y);
        EXPECT_NEAR(d.x, c.dx, 1e-9) << c.x;
        EXPECT_NEAR(d.y, c.dy, 1e-9) << c.y;
    }
    // A drawn line carries both its user and its device ends.
    surface.line(4, 0, 15, 12);
    const Primitive& p = backend.log().back();
    EXPECT_EQ(p.x1, 4);
    EXPECT_EQ(p.y2, 12);
    EXPECT_NEAR(p.device1.y, 333.0 * 13 / 16, 1e-9);
    EXPECT_NEAR(p.device2.x, 661.0 * 12 / 13, 1e-9);
}

// The default pixel scale follows the backend's size, so after resizing to 100×50 the height is
// 50. A user scale keeps its extent of 13 and stretches it over the new 100 pixels. setPixelScale
// maps points to themselves again.
TEST_F(SurfaceTest, PixelScaleFollowsTheDeviceAndAUserScaleKeepsItsExtent) {
    EXPECT_TRUE(surface.pixelScale());
    EXPECT_EQ(surface.scaleWidth(), 661);
    EXPECT_EQ(surface.toDevice(10, 20).x, 10);
    backend.resize(100, 50);
    EXPECT_EQ(surface.scaleHeight(), 50);

    useChartScale();
    EXPECT_EQ(surface.scaleWidth(), 13);
    EXPECT_NEAR(surface.toDevice(16, -3).x, 100, 1e-9);
    surface.setPixelScale();
    EXPECT_EQ(surface.scaleLeft(), 0);
    EXPECT_EQ(surface.toDevice(16, -3).y, -3);
}

// A zero width (left equals right) or a zero height is refused, and the previous chart scale stays
// in force.
TEST_F(SurfaceTest, AnEmptyScaleIsRefused) {
    useChartScale();
    EXPECT_THROW(surface.setScale(3, 13, 3, -3), StepFailure);
    EXPECT_THROW(surface.setScale(3, 13, 16, 13), StepFailure);
    EXPECT_EQ(surface.scaleWidth(), 13);
    EXPECT_FALSE(surface.pixelScale());
}

// State set once applies to every later primitive, including those drawn after a clear.
TEST_F(SurfaceTest, DrawingStatePersistsBetweenCalls) {
    useChartScale();
    surface.setDrawWidth(3);
    surface.setFillStyle(0);
    // The fill colour is a raw colour value, not a palette index.
    surface.setFillColour(4);
    surface.setForeColour(paletteColour(12));
    surface.setFontSize(10);
    surface.setFontBold(true);
    surface.setDrawStyle(2);

    surface.line(4, 0, 4, 12);
    surface.circle(5, 5, 0.07, paletteColour(9));
    surface.point(6, 6);
    surface.setCurrent(8, -2);
    surface.print("Speed (meter/minute)");
    surface.clear();
    surface.circle(7, 7, 0.07);

    for (const Primitive& p : backend.log()) {
        EXPECT_EQ(p.pen.width, 3);
        EXPECT_EQ(p.pen.drawStyle, 2);
        EXPECT_EQ(p.fill.style, 0);
        EXPECT_EQ(p.fill.colour, 4u);
        EXPECT_EQ(p.font.size, 10);
        EXPECT_TRUE(p.font.bold);
    }
    // A colour given to one primitive does not become the text colour.
    EXPECT_EQ(surface.foreColour(), paletteColour(12));
    // A circle drawn with its own colour uses it. One drawn without a colour falls back to the
    // fore colour.
    EXPECT_EQ(backend.of(PrimitiveKind::Circle).at(0).colour, paletteColour(9));
    EXPECT_EQ(backend.of(PrimitiveKind::Circle).at(1).colour, paletteColour(12));
    EXPECT_EQ(backend.findText("Speed (meter/minute)")->colour, paletteColour(12));
    EXPECT_EQ(backend.count(PrimitiveKind::Clear), 1u);
    // sinceClear keeps only the primitives logged after the last clear.
    EXPECT_EQ(backend.sinceClear().size(), 1u);
    EXPECT_EQ(backend.colours(), (std::set<Colour>{paletteColour(9), paletteColour(12)}));
}

// The accepted ranges are: width 1..32767, draw style 0..6, fill style 0..7, colours up to
// 0xFFFFFF, and a font size above zero.
TEST_F(SurfaceTest, RefusedValuesThrowAndChangeNothing) {
    surface.setDrawWidth(2);
    surface.setDrawStyle(3);
    surface.setFillStyle(5);
    surface.setFillColour(rgb(1, 2, 3));
    surface.setForeColour(rgb(4, 5, 6));
    surface.setFontSize(8);

    EXPECT_THROW(surface.setDrawWidth(0), StepFailure);
    EXPECT_THROW(surface.setDrawWidth(-1), StepFailure);
    EXPECT_THROW(surface.setDrawWidth(32768), StepFailure);
    EXPECT_THROW(surface.setDrawStyle(-1), StepFailure);
    EXPECT_THROW(surface.setDrawStyle(7), StepFailure);
    EXPECT_THROW(surface.setFillStyle(-1), StepFailure);
    EXPECT_THROW(surface.setFillStyle(8), StepFailure);
    EXPECT_THROW(surface.setFillColour(0x1000000), StepFailure);
    EXPECT_THROW(surface.setForeColour(0x1000000), StepFailure);
    EXPECT_THROW(surface.setFontSize(0), StepFailure);
    EXPECT_THROW(surface.setFontSize(-8), StepFailure);

    EXPECT_EQ(surface.drawWidth(), 2);
    EXPECT_EQ(surface.drawStyle(), 3);
    EXPECT_EQ(surface.fillStyle(), 5);
    EXPECT_EQ(surface.fillColour(), rgb(1, 2, 3));
    EXPECT_EQ(surface.foreColour(), rgb(4, 5, 6));
    EXPECT_EQ(surface.fontSize(), 8);

    // The limits themselves are taken.
    surface.setDrawWidth(1);
    surface.setDrawWidth(32767);
    surface.setDrawStyle(0);
    surface.setDrawStyle(6);
    surface.setFillStyle(0);
    surface.setFillStyle(7);
    surface.setFillColour(0xFFFFFF);
}

// Bad input throws before anything is logged or the print position moves. 1e300 does not fit a
// float.
TEST_F(SurfaceTest, ARefusedPrimitiveDrawsNothingAndKeepsThePrintPosition) {
    useChartScale();
    surface.setCurrent(5, 5);
    EXPECT_THROW(surface.line(4, 0, 15, 0, Colour{0x1000000}), StepFailure);
    EXPECT_THROW(surface.point(4, 1e300), StepFailure);
    EXPECT_THROW(surface.circle(4, 4, 1e300), StepFailure);
    EXPECT_TRUE(backend.log().empty());
    EXPECT_EQ(surface.currentX(), 5);
    EXPECT_EQ(surface.currentY(), 5);
}

// A line leaves the position at its end; a point or circle leaves it at its centre. The position
// is held in float.
TEST_F(SurfaceTest, PrimitivesMoveThePrintPosition) {
    useChartScale();
    surface.line(4, 0, 15, 12);
    EXPECT_EQ(surface.currentX(), 15);
    EXPECT_EQ(surface.currentY(), 12);
    surface.point(4.1, 7);
    EXPECT_EQ(surface.currentX(), static_cast<float>(4.1));
    EXPECT_EQ(surface.currentY(), 7);
    surface.circle(6, 2.5, 0.07);
    EXPECT_EQ(surface.currentX(), 6);
    EXPECT_EQ(surface.currentY(), 2.5);

    // Text stands with its top-left corner at the position, which then goes
    // one text height down and back to the left edge of the scale.
    surface.setFontSize(10);
    surface.line(14, 12.8, 14, 12.8);  // a line of length zero places the text
    surface.print("mmol/l");
    const Primitive& text = backend.log().back();
    EXPECT_EQ(text.x1, 14);
    EXPECT_EQ(text.y1, static_cast<float>(12.8));
    // The text height in user units is its pixel height times 16/333. Because y runs upward on
    // this scale, the position goes down by subtracting it. x returns to the scale's left edge, 3.
    const double height = RecordingBackend::fixedTextExtent("mmol/l", surface.font()).y * 16 / 333;
    EXPECT_EQ(surface.currentX(), 3);
    EXPECT_NEAR(surface.currentY(), 12.8 - height, 1e-5);
    surface.print("second");
    EXPECT_EQ(backend.log().back().x1, 3);
    EXPECT_NEAR(surface.currentY(), 12.8 - 2 * height, 1e-5);
    EXPECT_EQ(backend.texts(), (std::vector<std::string>{"mmol/l", "second"}));

    // clear resets the print position to (0, 0).
    surface.clear();
    EXPECT_EQ(surface.currentX(), 0);
    EXPECT_EQ(surface.currentY(), 0);
    EXPECT_EQ(backend.log().back().kind, PrimitiveKind::Clear);
}

// Under the pixel scale, x returns to 0 and y grows by the text's height in pixels.
TEST_F(SurfaceTest, PrintUnderThePixelScaleMovesDownInPixels) {
    surface.setCurrent(20, 30);
    surface.print("A");
    EXPECT_EQ(surface.currentX(), 0);
    EXPECT_NEAR(surface.currentY(), 30 + RecordingBackend::fixedTextExtent("A", surface.font()).y, 1e-5);
}

// The radius is measured along the horizontal scale: 0.5 * 661/13 is about 25.4 pixels. A mirrored
// scale has a negative factor, but the device radius stays positive.
TEST_F(SurfaceTest, CircleRadiusIsMeasuredAlongTheHorizontalScaleAndStaysRound) {
    useChartScale();  // 13 units across 661 pixels, 16 units down 333 pixels
    surface.circle(5, 5, 0.5);
    const Primitive& c = backend.log().back();
    EXPECT_EQ(c.radius, 0.5);
    EXPECT_NEAR(c.deviceRadius, 0.5 * 661 / 13, 1e-9);
    surface.setScale(16, -3, 3, 13);  // mirrored: the radius stays positive
    surface.circle(5, 5, 0.5);
    EXPECT_NEAR(backend.log().back().deviceRadius, 0.5 * 661 / 13, 1e-9);
}

// Ten additions of 0.1 to 4 give a double just below 5. The logged x is that value rounded to
// float. Colour 0 is passed explicitly, so the fore colour is not used.
TEST_F(SurfaceTest, CoordinatesAreTakenInSinglePrecision) {
    useChartScale();
    double x = 4;
    for (int i = 0; i < 10; ++i) x += 0.1;  // a running sum just below 5
    surface.point(x, 1, 0);
    EXPECT_EQ(backend.log().back().x1, static_cast<double>(static_cast<float>(x)));
    EXPECT_EQ(backend.log().back().colour, 0u);
}

}  // namespace
}  // namespace harvel::chart
