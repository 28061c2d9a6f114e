#include "chart/screen.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace harvel::chart {

QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

QImage blankLayer(QSize size) {
    QImage image(size.expandedTo({1, 1}), kFormat);
    image.fill(Qt::transparent);
    return image;
}

QFont toQFont(const Font& font) {
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    return f;
}

// The pen as the picture box draws: round ends; the dash styles only with a
// one-pixel pen (wider pens are always solid); style 5 draws no outline.
QPen toQPen(const Pen& pen) {
    if (pen.drawStyle == 5) return QPen(Qt::NoPen);
    QPen p(toQColor(pen.colour));
    p.setWidth(pen.width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    if (pen.width == 1) {
        switch (pen.drawStyle) {
        case 1: p.setStyle(Qt::DashLine); break;
        case 2: p.setStyle(Qt::DotLine); break;
        case 3: p.setStyle(Qt::DashDotLine); break;
        case 4: p.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    return p;
}

QBrush toQBrush(const Fill& fill) {
    const QColor c = toQColor(fill.colour);
    switch (fill.style) {
    case 0: return QBrush(c, Qt::SolidPattern);
    case 2: return QBrush(c, Qt::HorPattern);
    case 3: return QBrush(c, Qt::VerPattern);
    case 4: return QBrush(c, Qt::BDiagPattern);
    case 5: return QBrush(c, Qt::FDiagPattern);
    case 6: return QBrush(c, Qt::CrossPattern);
    case 7: return QBrush(c, Qt::DiagCrossPattern);
    default: return QBrush(Qt::NoBrush);
    }
}

QPointF toQPoint(DevicePoint p) { return {p.x, p.y}; }

}  // namespace

ScreenBackend::ScreenBackend(QSize size) : drawing_(blankLayer(size)) {}

void ScreenBackend::changed() {
    if (onChange_) onChange_();
}

void ScreenBackend::resize(QSize size) {
    size = size.expandedTo({1, 1});
    if (size == drawing_.size()) return;
    QImage next = blankLayer(size);
    QPainter painter(&next);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, drawing_);
    painter.end();
    drawing_ = std::move(next);
    changed();
}

void ScreenBackend::setBackgroundColour(Colour c) {
    background_ = c;
    changed();
}

void ScreenBackend::setBackgroundPicture(const QImage& picture) {
    picture_ = picture;
    changed();
}

void ScreenBackend::paintPicture(const QImage& picture, const QRectF& target) {
    if (picture.isNull()) return;
    QPainter painter(&drawing_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    painter.end();
    changed();
}

QImage ScreenBackend::snapshot() const {
    QImage out(drawing_.size(), QImage::Format_RGB32);
    out.fill(toQColor(background_));
    QPainter painter(&out);
    if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
    painter.drawImage(0, 0, drawing_);
    painter.end();
    return out;
}

void ScreenBackend::clear() {
    drawing_.fill(Qt::transparent);
    changed();
}

void ScreenBackend::line(DevicePoint a, DevicePoint b, const Pen& pen) {
    if (pen.drawStyle == 5) return;
    // A line never sets its end point, so a line of length zero (the labels
    // use one to move to their corner) sets nothing.
    if (toQPoint(a) == toQPoint(b)) return;
    QPainter painter(&drawing_);
    painter.setPen(toQPen(pen));
    painter.drawLine(toQPoint(a), toQPoint(b));
    painter.end();
    changed();
}

void ScreenBackend::point(DevicePoint p, const Pen& pen) {
    QPainter painter(&drawing_);
    const QColor c = toQColor(pen.colour);
    if (pen.width <= 1) {
        painter.setPen(c);
        painter.drawPoint(toQPoint(p));
    } else {
        // A wide pen sets a round dot of the pen's diameter.
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        const double r = pen.width / 2.0;
        painter.drawEllipse(toQPoint(p), r, r);
    }
    painter.end();
    changed();
}

void ScreenBackend::circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) {
    QPainter painter(&drawing_);
    double rx = radiusX, ry = radiusY;
    if (pen.drawStyle == 6 && pen.width > 1) {
        // Inside solid: the outline stays within the circle's radius.
        rx = std::max(0.0, rx - pen.width / 2.0);
        ry = std::max(0.0, ry - pen.width / 2.0);
    }
    painter.setPen(toQPen(pen));
    painter.setBrush(toQBrush(fill));
    painter.drawEllipse(toQPoint(centre), rx, ry);
    painter.end();
    changed();
}

void ScreenBackend::text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) {
    QPainter painter(&drawing_);
    const QFont f = toQFont(font);
    painter.setFont(f);
    painter.setPen(toQColor(colour));
    const QFontMetricsF metrics(f, &drawing_);
    painter.drawText(QPointF(topLeft.x, topLeft.y + metrics.ascent()), QString::fromStdString(text));
    painter.end();
    changed();
}

DevicePoint ScreenBackend::textExtent(const std::string& text, const Font& font) const {
    const QFontMetricsF metrics(toQFont(font), &drawing_);
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

}  // namespace harvel::chart
