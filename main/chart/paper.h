// The chart's drawing surface on paper: a Backend over a QPainter that is
// active on a page (a QPrinter in the program, a PDF file in tests).
//
// Paper cannot be un-drawn: clear() leaves the page as it is. A line of zero
// length leaves no mark (the report moves its print position with such
// lines), and neither does a primitive that reaches further than any page
// (a device length beyond 10^7). Pen widths count dots of a 300-dpi printer,
// so a chart drawn with the same widths looks the same on every printer and
// in every PDF; the hatch spacing of the fills follows the same unit. Texts are placed by the
// top-left corner of their first character, in a narrow sans-serif
// (Liberation Sans Narrow where installed). A text of n points is printed
// at kPaperPointScale · n points on a drawing area as tall as A4's within
// 10 mm margins, and smaller in proportion on a shorter one: the report's
// lines stand half a unit of its 37 apart, and a line of the face with its
// ascent and descent must fit between them.
#pragma once

#include <QSizeF>

#include "chart/surface.h"

class QPainter;

namespace harvel::chart {

class PaperBackend : public Backend {
public:
    // The resolution that pen widths are counted in.
    static constexpr double kPenDotsPerInch = 300;
    // The printed size of a text per point asked, and the height in points
    // of the drawing area up to which it holds (A4 less 10 mm margins).
    static constexpr double kPaperPointScale = 0.9;
    static constexpr double kFullSizeAreaPoints = 785.2;

    // `painter` must stay active while the backend draws; `area` is the
    // drawing area in device units from the painter's origin and
    // `dotsPerInch` the device's resolution.
    PaperBackend(QPainter& painter, QSizeF area, double dotsPerInch);

    double deviceWidth() const override { return area_.width(); }
    double deviceHeight() const override { return area_.height(); }
    void clear() override {}
    void line(DevicePoint a, DevicePoint b, const Pen& pen) override;
    void point(DevicePoint p, const Pen& pen) override;
    void circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) override;
    void text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) override;
    DevicePoint textExtent(const std::string& text, const Font& font) const override;

private:
    QPainter& painter_;
    QSizeF area_;
    double unit_;         // device units of one pen-width dot
    double pointScale_;   // printed points per point asked
};

}  // namespace harvel::chart
