#include "chart/screen.h"

#include "chart/painting.h"

#include <algorithm>
#include <cmath>

#include <QPen>

namespace harvel::chart {

QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Kept layouts and circle shapes; a chart uses a few dozen of each, so a
// full table is simply emptied.
constexpr std::size_t kMaxTexts = 256;
constexpr std::size_t kMaxCircles = 256;
// Circles larger than this radius (pixels) are drawn, not stamped.
constexpr double kMaxStampRadius = 48;

QImage blankLayer(QSize size) {
    QImage image(size.expandedTo({1, 1}), kFormat);
    image.fill(Qt::transparent);
    return image;
}

// The device text is measured against: an image like the drawing layer.
const QImage& measuringDevice() {
    static const QImage device(1, 1, kFormat);
    return device;
}

// The outline style the painter really uses: the dash styles only with a
// one-pixel pen (wider pens are always solid); style 5 draws no outline.
enum class Outline { None = -1, Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

Outline outlineOf(const Pen& pen) {
    if (pen.drawStyle == 5) return Outline::None;
    if (pen.width == 1 && pen.drawStyle >= 1 && pen.drawStyle <= 4) return static_cast<Outline>(pen.drawStyle);
    return Outline::Solid;
}

QPointF toQPoint(DevicePoint p) { return {p.x, p.y}; }

// An opaque colour as the layer stores it.
QRgb layerPixel(Colour c) { return 0xFF000000u | (redOf(c) << 16) | (greenOf(c) << 8) | blueOf(c); }

}  // namespace

ScreenBackend::ScreenBackend(QSize size) : size_(size.expandedTo({1, 1})) {}

ScreenBackend::~ScreenBackend() { flush(); }

void ScreenBackend::changed() {
    if (onChange_) onChange_();
}

void ScreenBackend::drawn() {
    if (notified_) return;
    notified_ = true;
    changed();
}

QPainter& ScreenBackend::painter() {
    if (!painter_) {
        if (drawing_.isNull()) drawing_ = blankLayer(size_);
        painter_ = std::make_unique<QPainter>(&drawing_);
        bits_ = reinterpret_cast<QRgb*>(drawing_.bits());
        stride_ = drawing_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    }
    return *painter_;
}

void ScreenBackend::flush() const {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    notified_ = false;
}

void ScreenBackend::resize(QSize size) {
    size = size.expandedTo({1, 1});
    if (size == size_) return;
    flush();
    size_ = size;
    if (!drawing_.isNull()) {
        QImage next = blankLayer(size);
        QPainter copier(&next);
        copier.setCompositionMode(QPainter::CompositionMode_Source);
        copier.drawImage(0, 0, drawing_);
        copier.end();
        drawing_ = std::move(next);
    }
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
    QPainter& p = painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, picture);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawn();
}

void ScreenBackend::paintOnto(QPainter& painter, const QRect& area) const {
    flush();
    painter.fillRect(area, toQColor(background_));
    const QRect pictureArea = area & picture_.rect();
    if (!pictureArea.isEmpty()) painter.drawImage(pictureArea.topLeft(), picture_, pictureArea);
    const QRect drawingArea = area & drawing_.rect();
    if (!drawingArea.isEmpty()) painter.drawImage(drawingArea.topLeft(), drawing_, drawingArea);
}

QImage ScreenBackend::snapshot() const {
    QImage out(size_, QImage::Format_RGB32);
    QPainter painter(&out);
    paintOnto(painter, out.rect());
    painter.end();
    return out;
}

const QImage& ScreenBackend::drawingLayer() const {
    flush();
    if (drawing_.isNull()) drawing_ = blankLayer(size_);
    return drawing_;
}

void ScreenBackend::clear() {
    if (!drawing_.isNull()) {
        flush();
        drawing_.fill(Qt::transparent);
    }
    changed();
}

// Pixels of row y whose centres lie within [left, right).
void ScreenBackend::fillSpan(int y, double left, double right, QRgb colour) {
    if (y < 0 || y >= drawing_.height()) return;
    const double first = std::max(0.0, std::ceil(left - 0.5));
    const double end = std::min(static_cast<double>(drawing_.width()), std::ceil(right - 0.5));
    if (!(first < end)) return;
    QRgb* row = bits_ + y * stride_;
    std::fill(row + static_cast<int>(first), row + static_cast<int>(end), colour);
}

// A horizontal line with round ends: every pixel whose centre lies closer
// than `radius` to the segment.
void ScreenBackend::wideHorizontalLine(double x1, double x2, double y, double radius, QRgb colour) {
    const double top = std::max(-1.0, std::floor(y - radius - 0.5));
    const double bottom = std::min(static_cast<double>(drawing_.height()), std::ceil(y + radius - 0.5));
    for (double row = top; row <= bottom; ++row) {
        const double dy = row + 0.5 - y;
        const double reach = radius * radius - dy * dy;
        if (reach <= 0) continue;
        const double h = std::sqrt(reach);
        fillSpan(static_cast<int>(row), x1 - h, x2 + h, colour);
    }
}

void ScreenBackend::line(DevicePoint a, DevicePoint b, const Pen& pen) {
    if (pen.drawStyle == 5) return;
    // A line never sets its end point, so a line of length zero (the labels
    // use one to move to their corner) sets nothing.
    if (toQPoint(a) == toQPoint(b)) return;
    QPainter& p = painter();
    if (pen.width > 1 && a.y == b.y && a.x != b.x) {
        // The dashes of the fitted curves: written straight into the layer.
        const auto [left, right] = std::minmax(a.x, b.x);
        wideHorizontalLine(left, right, a.y, pen.width / 2.0, layerPixel(pen.colour));
    } else {
        p.setPen(qtPen(pen));
        p.drawLine(toQPoint(a), toQPoint(b));
    }
    drawn();
}

void ScreenBackend::point(DevicePoint pt, const Pen& pen) {
    QPainter& p = painter();  // also the layer's pixels (bits_)
    if (pen.width <= 1) {
        // The pixel whose area holds the point, as the painter sets it (a
        // point on the layer's left or top border is outside).
        const double x = std::floor(pt.x + 0.5), y = std::floor(pt.y + 0.5);
        if (pt.x > -0.5 && pt.y > -0.5 && x < drawing_.width() && y < drawing_.height())
            bits_[static_cast<qsizetype>(y) * stride_ + static_cast<qsizetype>(x)] = layerPixel(pen.colour);
    } else {
        // A wide pen sets a round dot of the pen's diameter.
        const double r = pen.width / 2.0;
        const QBrush brush(toQColor(pen.colour));
        const CircleKey key{pt.x, pt.y, r, r, 0, 0, -1, 0, pen.colour};
        if (!stampEllipse(pt, r, r, QPen(Qt::NoPen), brush, key)) {
            p.setPen(Qt::NoPen);
            p.setBrush(brush);
            p.drawEllipse(toQPoint(pt), r, r);
        }
    }
    drawn();
}

void ScreenBackend::circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) {
    QPainter& p = painter();
    double rx = radiusX, ry = radiusY;
    if (pen.drawStyle == 6 && pen.width > 1) {
        // Inside solid: the outline stays within the circle's radius.
        rx = std::max(0.0, rx - pen.width / 2.0);
        ry = std::max(0.0, ry - pen.width / 2.0);
    }
    const QPen qpen = qtPen(pen);
    const QBrush brush = qtBrush(fill);
    const Outline outline = outlineOf(pen);
    const bool filled = fill.style != 1;
    const CircleKey key{centre.x, centre.y, rx, ry,
                        outline == Outline::None ? 0 : pen.colour, outline == Outline::None ? 0 : pen.width,
                        static_cast<int>(outline), fill.style, filled ? fill.colour : 0};
    if (!stampEllipse(centre, rx, ry, qpen, brush, key)) {
        p.setPen(qpen);
        p.setBrush(brush);
        p.drawEllipse(toQPoint(centre), rx, ry);
    }
    drawn();
}

bool ScreenBackend::stampEllipse(DevicePoint centre, double rx, double ry, const QPen& pen, const QBrush& brush,
                                 const CircleKey& key) {
    // A hatch is aligned to the layer, not to the circle.
    if (brush.style() != Qt::NoBrush && brush.style() != Qt::SolidPattern) return false;
    const double reach = std::max(rx, ry) + pen.widthF() / 2 + 2;
    if (!(reach <= kMaxStampRadius)) return false;
    const double cellX = std::floor(centre.x), cellY = std::floor(centre.y);
    const int margin = static_cast<int>(std::ceil(reach));
    // Only circles wholly inside the layer: at its border the painter
    // shortens a dashed outline to what shows.
    if (cellX - margin < 0 || cellY - margin < 0 || cellX + margin + 2 > size_.width() ||
        cellY + margin + 2 > size_.height())
        return false;

    auto found = circles_.find(key);
    if (found == circles_.end()) {
        if (circles_.size() >= kMaxCircles) circles_.clear();
        CircleStamp stamp;
        stamp.margin = margin;
        stamp.image = blankLayer(QSize(2 * stamp.margin + 2, 2 * stamp.margin + 2));
        // The circle is given in layer coordinates and moved by whole pixels,
        // so the painter traces exactly the outline it would trace on the layer.
        QPainter drawer(&stamp.image);
        drawer.translate(stamp.margin - cellX, stamp.margin - cellY);
        drawer.setPen(pen);
        drawer.setBrush(brush);
        drawer.drawEllipse(toQPoint(centre), rx, ry);
        drawer.end();
        found = circles_.emplace(key, std::move(stamp)).first;
    }
    const CircleStamp& stamp = found->second;
    painter().drawImage(QPoint(static_cast<int>(cellX) - stamp.margin, static_cast<int>(cellY) - stamp.margin),
                        stamp.image);
    return true;
}

const ScreenBackend::FontEntry& ScreenBackend::fontEntry(const Font& font) const {
    const auto key = std::make_pair(font.size, font.bold);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        const QFont f = qtFont(font);
        found = fonts_.emplace(key, FontEntry{f, QFontMetricsF(f, &measuringDevice())}).first;
    }
    return found->second;
}

const ScreenBackend::TextEntry& ScreenBackend::textEntry(const std::string& text, const Font& font) const {
    auto key = std::make_tuple(text, font.size, font.bold);
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        if (texts_.size() >= kMaxTexts) texts_.clear();
        const FontEntry& f = fontEntry(font);
        const QString s = QString::fromStdString(text);
        TextEntry entry;
        entry.layout = QStaticText(s);
        entry.layout.setTextFormat(Qt::PlainText);
        entry.layout.setPerformanceHint(QStaticText::AggressiveCaching);
        entry.layout.prepare(QTransform(), f.font);
        entry.extent = {f.metrics.horizontalAdvance(s), f.metrics.height()};
        found = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    return found->second;
}

void ScreenBackend::text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) {
    const TextEntry& entry = textEntry(text, font);
    const FontEntry& f = fontEntry(font);
    QPainter& p = painter();
    p.setFont(f.font);
    p.setPen(toQColor(colour));
    if (topLeft.x >= 0 && topLeft.y >= 0) {
        p.drawStaticText(QPointF(topLeft.x, topLeft.y), entry.layout);
    } else {
        // Above the layer the kept layout places its glyphs a little
        // differently from the painter's own text.
        p.drawText(QPointF(topLeft.x, topLeft.y + f.metrics.ascent()), QString::fromStdString(text));
    }
    drawn();
}

DevicePoint ScreenBackend::textExtent(const std::string& text, const Font& font) const {
    return textEntry(text, font).extent;
}

}  // namespace harvel::chart
