/*
 * Draws chart primitives into a transparent layer and composes that layer into a picture on
 * request. Each primitive opens its own QPainter on drawing_, so nothing carries over between
 * calls except the pixels. snapshot lays down the background colour, then any background picture
 * at the origin, then the layer, into an opaque image. clear wipes only the layer, so the
 * background colour and picture set through the header stay.
 */
#include "support/plainscreen.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "chart/screen.h"

namespace harvel::test {

using chart::Colour;
using chart::DevicePoint;
using chart::toQBrush;
using chart::toQColor;
using chart::toQFont;
using chart::toQPen;

namespace {

QPointF toQPoint(DevicePoint p) { return {p.x, p.y}; }

}  // namespace

// expandedTo keeps each side at least 1, so a size of 0x50 gives a 1x50 layer and deviceWidth
// never reports 0; the fill is needed because the pixels of a new QImage are not initialised.
PlainScreenBackend::PlainScreenBackend(QSize size)
    : drawing_(size.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied) {
    drawing_.fill(Qt::transparent);
}

void PlainScreenBackend::paintPicture(const QImage& picture, const QRectF& target) {
    if (picture.isNull()) return;
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

QImage PlainScreenBackend::snapshot() const {
    QImage out(drawing_.size(), QImage::Format_RGB32);
    out.fill(toQColor(background_));
    QPainter painter(&out);
    if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
    painter.drawImage(0, 0, drawing_);
    painter.end();
    return out;
}

void PlainScreenBackend::clear() { drawing_.fill(Qt::transparent); }

void PlainScreenBackend::line(DevicePoint a, DevicePoint b, const chart::Pen& pen) {
    if (pen.drawStyle == 5) return;
    QPainter painter(&drawing_);
    painter.setPen(toQPen(pen));
    painter.drawLine(toQPoint(a), toQPoint(b));
}

void PlainScreenBackend::point(DevicePoint p, const chart::Pen& pen) {
    QPainter painter(&drawing_);
    const QColor c = toQColor(pen.colour);
    // Widths 0 and 1 set a single pixel; a wider pen draws a filled disc with no outline whose
    // diameter is the width, so width 6 gives radius 3.
    if (pen.width <= 1) {
        painter.setPen(c);
        painter.drawPoint(toQPoint(p));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        const double r = pen.width / 2.0;
        painter.drawEllipse(toQPoint(p), r, r);
    }
}

void PlainScreenBackend::circle(DevicePoint centre, double radiusX, double radiusY, const chart::Pen& pen,
                                const chart::Fill& fill) {
    QPainter painter(&drawing_);
    double rx = radiusX, ry = radiusY;
    // Qt strokes along the middle of the outline, so shrinking each radius by half the width keeps
    // the stroke's outer edge on the given radius: radius 10 with width 4 draws at 8, and max
    // holds it at 0 for very wide pens.
    if (pen.drawStyle == 6 && pen.width > 1) {
        rx = std::max(0.0, rx - pen.width / 2.0);
        ry = std::max(0.0, ry - pen.width / 2.0);
    }
    painter.setPen(toQPen(pen));
    painter.setBrush(toQBrush(fill));
    painter.drawEllipse(toQPoint(centre), rx, ry);
}

void PlainScreenBackend::text(DevicePoint topLeft, const std::string& text, Colour colour, const chart::Font& font) {
    QPainter painter(&drawing_);
    const QFont f = toQFont(font);
    painter.setFont(f);
    painter.setPen(toQColor(colour));
    const QFontMetricsF metrics(f, &drawing_);
    // drawText takes a baseline, so adding the ascent makes topLeft the top of the text; metrics
    // are built against drawing_ so they match the device being painted.
    painter.drawText(QPointF(topLeft.x, topLeft.y + metrics.ascent()), QString::fromStdString(text));
}

DevicePoint PlainScreenBackend::textExtent(const std::string& text, const chart::Font& font) const {
    const QFontMetricsF metrics(toQFont(font), &drawing_);
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

}  // namespace harvel::test
