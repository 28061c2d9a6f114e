/*
 * Tests ScreenBackend, the raster backend that Surface draws on, and ChartBox, the widget that
 * hosts one. The fixture pairs a 40×30 ScreenBackend with a Surface. Tests draw through the
 * surface and read pixels back from snapshot(). A snapshot shows the drawing over an optional
 * background picture, and both over the background colour. main selects Qt's offscreen platform
 * when none is set, so the tests run without a display.
 */
#include "chart/screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "chart/chartbox.h"
#include "chart/axes.h"
#include "chart/surface.h"

namespace harvel::chart {
namespace {

// The default chart background, which equals palette entry 3.
constexpr Colour kBackground = rgb(0, 128, 128);

// Masks off alpha, so comparisons see only the RGB part whatever the image format stores.
QRgb pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QRgb qrgbOf(Colour c) { return toQColor(c).rgb() & 0xFFFFFF; }

class ScreenTest : public testing::Test {
protected:
    ScreenBackend screen{QSize(40, 30)};
    Surface surface{screen};
};

TEST_F(ScreenTest, StartsWithTheChartBackgroundAndNothingDrawn) {
    const QImage shot = screen.snapshot();
    EXPECT_EQ(shot.size(), QSize(40, 30));
    EXPECT_EQ(pixel(shot, 0, 0), qrgbOf(kBackground));
    EXPECT_EQ(pixel(shot, 39, 29), qrgbOf(kBackground));
}

TEST_F(ScreenTest, LineAndFilledCircleLandOnTheirPixels) {
    // The scale arguments are left, top, right, bottom. User y 25 maps to device y 30 - 25 = 5.
    surface.setScale(0, 30, 40, 0);  // y upwards, one unit a pixel
    surface.line(5, 25, 35, 25, rgb(255, 0, 0));
    surface.setFillStyle(0);
    surface.setFillColour(rgb(0, 0, 255));
    // The centre (20, 10) lands at device (20, 20), and the radius of 6 puts the top of the
    // outline at device y 14.
    surface.circle(20, 10, 6, rgb(255, 255, 0));

    const QImage shot = screen.snapshot();
    EXPECT_EQ(pixel(shot, 20, 5), qrgbOf(rgb(255, 0, 0)));      // on the line (device y = 30 - 25)
    EXPECT_EQ(pixel(shot, 20, 8), qrgbOf(kBackground));          // between line and circle
    EXPECT_EQ(pixel(shot, 20, 20), qrgbOf(rgb(0, 0, 255)));      // centre filled
    EXPECT_EQ(pixel(shot, 20, 14), qrgbOf(rgb(255, 255, 0)));    // outline, 6 above the centre
    EXPECT_EQ(pixel(shot, 2, 28), qrgbOf(kBackground));
}

// The axis labels move to their corner with a line of length zero: it sets
// no pixel, at any pen width.
TEST_F(ScreenTest, LineOfLengthZeroSetsNothing) {
    surface.setScale(0, 30, 40, 0);
    // Both a one-pixel pen and a wide pen are checked.
    for (int width : {1, 3}) {
        surface.setDrawWidth(width);
        surface.line(12, 12, 12, 12, rgb(255, 255, 255));
    }
    const QImage shot = screen.snapshot();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ASSERT_EQ(pixel(shot, x, y), qrgbOf(kBackground)) << x << "," << y;
}

TEST_F(ScreenTest, TransparentFillLeavesTheInsideAndAHatchPaintsPartOfIt) {
    // Fill style 1 leaves the inside of the circle unpainted.
    surface.setFillStyle(1);
    // No scale has been set, so the surface works in pixels.
    surface.circle(10, 15, 8, rgb(255, 255, 255));
    QImage shot = screen.snapshot();
    EXPECT_EQ(pixel(shot, 10, 15), qrgbOf(kBackground));

    surface.clear();
    surface.setFillStyle(6);  // cross hatch
    surface.setFillColour(rgb(255, 0, 0));
    surface.circle(20, 15, 10, rgb(255, 255, 255));
    shot = screen.snapshot();
    int red = 0, other = 0;
    // The hatch must leave some pixels in the fill colour and some not; it must not be solid.
    for (int y = 10; y < 20; ++y)
        for (int x = 15; x < 25; ++x) (pixel(shot, x, y) == qrgbOf(rgb(255, 0, 0)) ? red : other)++;
    EXPECT_GT(red, 0);
    EXPECT_GT(other, 0);
}

TEST_F(ScreenTest, WidePointIsADotOfThePenWidth) {
    // A width-5 dot covers (21, 16), one pixel off the centre, but not x 25, five pixels away.
    surface.setDrawWidth(5);
    surface.point(20, 15, rgb(0, 255, 0));
    const QImage shot = screen.snapshot();
    EXPECT_EQ(pixel(shot, 20, 15), qrgbOf(rgb(0, 255, 0)));
    EXPECT_EQ(pixel(shot, 21, 16), qrgbOf(rgb(0, 255, 0)));
    EXPECT_EQ(pixel(shot, 25, 15), qrgbOf(kBackground));
}

TEST_F(ScreenTest, ClearKeepsTheBackgroundPictureAndColour) {
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    // The 10×10 picture sits at the top-left corner of the area.
    screen.setBackgroundPicture(picture);
    surface.line(0, 2, 39, 2, rgb(255, 0, 0));
    EXPECT_EQ(pixel(screen.snapshot(), 5, 2), qrgbOf(rgb(255, 0, 0)));  // drawing over the picture

    // clear removes only the drawing. The picture and the background colour beyond it both stay.
    surface.clear();
    const QImage shot = screen.snapshot();
    EXPECT_EQ(pixel(shot, 5, 2), qrgbOf(rgb(0, 255, 0)));   // the picture shows again
    EXPECT_EQ(pixel(shot, 20, 2), qrgbOf(kBackground));     // beyond the picture
    EXPECT_EQ(pixel(shot, 5, 5), qrgbOf(rgb(0, 255, 0)));

    screen.clearBackgroundPicture();
    EXPECT_EQ(pixel(screen.snapshot(), 5, 5), qrgbOf(kBackground));
}

// Text extends from the print position down and to the right. Under the pixel scale, print moves
// the position down by the text's height.
TEST_F(ScreenTest, TextIsDrawnBelowAndRightOfThePrintPosition) {
    surface.setForeColour(rgb(255, 255, 255));
    surface.setFontSize(10);
    surface.setCurrent(2, 3);
    surface.print("WM");
    const DevicePoint extent = screen.textExtent("WM", surface.font());
    EXPECT_GT(extent.x, 5);
    EXPECT_GT(extent.y, 5);
    EXPECT_NEAR(surface.currentY(), 3 + extent.y, 1e-4);
    const QImage shot = screen.snapshot();
    int inside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            if (pixel(shot, x, y) == qrgbOf(kBackground)) continue;
            EXPECT_GE(x, 2);
            EXPECT_GE(y, 3);
            ++inside;
        }
    EXPECT_GT(inside, 0);
}

TEST_F(ScreenTest, ResizeKeepsTheDrawing) {
    // Resizing to 80×60 keeps earlier pixels where they were and fills the new area with the
    // background.
    surface.point(3, 3, rgb(255, 0, 0));
    screen.resize(QSize(80, 60));
    const QImage shot = screen.snapshot();
    EXPECT_EQ(shot.size(), QSize(80, 60));
    EXPECT_EQ(pixel(shot, 3, 3), qrgbOf(rgb(255, 0, 0)));
    EXPECT_EQ(pixel(shot, 70, 50), qrgbOf(kBackground));
}

// A new ChartBox is 661×333, with a white fore colour and the default background.
TEST(ChartBoxTest, ShowsItsSurfaceOverBackgroundAndPicture) {
    ChartBox box;
    box.setObjectName("lakta");
    EXPECT_EQ(box.size(), QSize(661, 333));
    EXPECT_EQ(box.surface().foreColour(), rgb(255, 255, 255));
    EXPECT_EQ(box.backgroundColour(), kBackground);

    box.setBackgroundColour(paletteColour(2));
    // Under this scale the line at y 0 lies inside the box. toDevice gives its midpoint in pixels.
    box.surface().setScale(kScaleLeft, 13, 16, -3);
    box.surface().line(4, 0, 15, 0);
    QImage shot = box.snapshot();
    EXPECT_EQ(shot.size(), QSize(661, 333));
    const DevicePoint mid = box.surface().toDevice(9.5, 0);
    EXPECT_EQ(pixel(shot, static_cast<int>(mid.x), static_cast<int>(mid.y)), qrgbOf(rgb(255, 255, 255)));
    EXPECT_EQ(pixel(shot, 5, 5), qrgbOf(paletteColour(2)));

    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    box.setBackgroundPicture(picture);
    EXPECT_EQ(box.backgroundPicture().size(), QSize(100, 50));
    EXPECT_EQ(box.size(), QSize(661, 333));  // no automatic sizing by default
    box.surface().clear();
    EXPECT_EQ(pixel(box.snapshot(), 5, 5), qrgbOf(rgb(255, 0, 255)));

    // With auto size on, setting a picture resizes the box to the picture. The snapshot follows
    // once events have been processed.
    box.setAutoSize(true);
    box.show();
    box.setBackgroundPicture(picture);
    EXPECT_EQ(box.size(), QSize(100, 50));
    QApplication::processEvents();
    EXPECT_EQ(box.snapshot().size(), QSize(100, 50));

    box.clearBackgroundPicture();
    EXPECT_TRUE(box.backgroundPicture().isNull());
}

}  // namespace
}  // namespace harvel::chart

int main(int argc, char** argv) {
    // Listing the tests at build time runs this without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is needed because ChartBox is a widget; it must exist before any test builds
    // one.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
