#include "chart/paper.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "chart/painting.h"
#include "chart/screen.h"

namespace harvel::chart {

namespace {

QPointF toQPoint(DevicePoint p) { return {p.x, p.y}; }

// Device lengths beyond this (some 200 m at 1200 dpi) are no drawing of a
// page; a primitive that needs one is left off, as a printer would refuse it.
constexpr double kMaxDeviceLength = 1e7;

bool inRange(double v) { return std::fabs(v) <= kMaxDeviceLength; }
bool inRange(DevicePoint p) { return inRange(p.x) && inRange(p.y); }

// The report's columns stand half a unit apart: paper takes a narrow
// sans-serif with the metrics of the usual office faces (fonts-liberation),
// then the regular cut, then whatever sans-serif the platform has.
QFont paperFont(const Font& font, double pointScale) {
    QFont f = qtFont(font);
    f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("Sans Serif")});
    f.setPointSizeF(font.size * pointScale);
    return f;
}

}  // namespace

PaperBackend::PaperBackend(QPainter& painter, QSizeF area, double dotsPerInch)
    : painter_(painter),
      area_(area),
      unit_(std::max(dotsPerInch, 1.0) / kPenDotsPerInch),
      pointScale_(kPaperPointScale *
                  std::min(1.0, area.height() / std::max(dotsPerInch, 1.0) * 72 / kFullSizeAreaPoints)) {
    painter_.setRenderHint(QPainter::Antialiasing);
}

void PaperBackend::line(DevicePoint a, DevicePoint b, const Pen& pen) {
    if (pen.drawStyle == 5 || (a.x == b.x && a.y == b.y) || !inRange(a) || !inRange(b)) return;
    painter_.setPen(qtPen(pen, unit_));
    painter_.drawLine(toQPoint(a), toQPoint(b));
}

void PaperBackend::point(DevicePoint p, const Pen& pen) {
    if (!inRange(p)) return;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(toQColor(pen.colour));
    const double r = std::max(pen.width, 1) * unit_ / 2.0;
    painter_.drawEllipse(toQPoint(p), r, r);
}

void PaperBackend::circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) {
    if (!inRange(centre) || !inRange(radiusX) || !inRange(radiusY)) return;
    double rx = radiusX, ry = radiusY;
    if (pen.drawStyle == 6 && pen.width > 1) {
        // Inside solid: the outline stays within the circle's radius.
        rx = std::max(0.0, rx - pen.width * unit_ / 2.0);
        ry = std::max(0.0, ry - pen.width * unit_ / 2.0);
    }
    painter_.setPen(qtPen(pen, unit_));
    painter_.setBrush(qtBrush(fill, unit_));
    painter_.drawEllipse(toQPoint(centre), rx, ry);
}

void PaperBackend::text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) {
    const QFont f = paperFont(font, pointScale_);
    painter_.setFont(f);
    painter_.setPen(toQColor(colour));
    const QFontMetricsF metrics(f, painter_.device());
    painter_.drawText(QPointF(topLeft.x, topLeft.y + metrics.ascent()), QString::fromStdString(text));
}

DevicePoint PaperBackend::textExtent(const std::string& text, const Font& font) const {
    const QFontMetricsF metrics(paperFont(font, pointScale_), painter_.device());
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

}  // namespace harvel::chart
