// The chart's drawing surface on the screen: a drawing layer over a
// background colour and an optional background picture.
//
// The drawing is kept in its own transparent layer, so clearing it leaves the
// background (colour and picture) as it was. The picture lies at the top-left
// corner at its own size; where it does not reach, the background colour
// shows. snapshot() composes background and drawing into one image.
//
// Drawing is quick because a drawing is many small primitives: one painter
// stays open on the layer from the first primitive until the layer is read
// (snapshot(), drawingLayer(), the chart painting itself) or flush() is
// called; single points and wide horizontal lines (the dashes of the fitted
// curves) are written into the layer directly; circles are stamped from
// small images kept for each circle shape; text layouts and font metrics are
// kept too. The layer itself is only made when something is first drawn.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <QStaticText>

#include "chart/surface.h"

namespace harvel::chart {

QColor toQColor(Colour c);
// The picture box's pen (round ends; the dash styles only with a one-pixel
// pen, wider pens always solid; style 5 no outline), fill and chart font as Qt
// draws them.
QPen toQPen(const Pen& pen);
QBrush toQBrush(const Fill& fill);
QFont toQFont(const Font& font);

class ScreenBackend : public Backend {
public:
    explicit ScreenBackend(QSize size = {661, 333});
    ~ScreenBackend() override;
    ScreenBackend(const ScreenBackend&) = delete;
    ScreenBackend& operator=(const ScreenBackend&) = delete;

    // Called after a change of what snapshot() would show: for drawing, once
    // for the first primitive after the layer was last read or flushed; for
    // the background, every time.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    QSize size() const { return size_; }
    // New size of the drawing area; the drawing keeps its top-left part.
    void resize(QSize size);

    void setBackgroundColour(Colour c);
    Colour backgroundColour() const { return background_; }
    // A null image removes the picture.
    void setBackgroundPicture(const QImage& picture);
    void clearBackgroundPicture() { setBackgroundPicture(QImage()); }
    const QImage& backgroundPicture() const { return picture_; }

    // Paints a picture into the drawing layer, scaled into `target` (device
    // pixels). Cleared with the drawing like anything else drawn.
    void paintPicture(const QImage& picture, const QRectF& target);

    // Background colour, picture and drawing as one image of size().
    QImage snapshot() const;
    // The drawing layer alone (transparent where nothing is drawn).
    const QImage& drawingLayer() const;
    // Whether anything has been drawn since the layer was made (a layer that
    // was never drawn on does not exist yet).
    bool hasDrawingLayer() const { return !drawing_.isNull(); }

    // Closes the painter kept open across a drawing; everything drawn so far
    // is then in the layer. Drawing may go on afterwards.
    void flush() const;
    bool painterOpen() const { return painter_ != nullptr; }

    // Paints background, picture and drawing of `area` with `painter` (the
    // chart's own painting); the same picture as snapshot() there.
    void paintOnto(QPainter& painter, const QRect& area) const;

    double deviceWidth() const override { return size_.width(); }
    double deviceHeight() const override { return size_.height(); }
    void clear() override;
    void line(DevicePoint a, DevicePoint b, const Pen& pen) override;
    void point(DevicePoint p, const Pen& pen) override;
    void circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) override;
    void text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) override;
    DevicePoint textExtent(const std::string& text, const Font& font) const override;

private:
    struct FontEntry {
        QFont font;
        QFontMetricsF metrics;
    };
    struct TextEntry {
        QStaticText layout;  // prepared for drawing at the layer's resolution
        DevicePoint extent;
    };
    // A circle as drawn: centre (the painter's outline depends on where the
    // circle lies, not only on its shape), radii, outline and fill. A chart
    // redrawn with frozen curves draws the same circles again.
    using CircleKey = std::tuple<double, double, double, double, Colour, int, int, int, Colour>;
    struct CircleStamp {
        QImage image;
        int margin = 0;  // the centre's pixel lies this far from the stamp's top-left
    };

    // The open painter on the layer, made (with the layer) on first use.
    QPainter& painter();
    // A primitive has changed the layer.
    void drawn();
    void changed();
    const FontEntry& fontEntry(const Font& font) const;
    const TextEntry& textEntry(const std::string& text, const Font& font) const;
    // Draws the ellipse through the stamp kept for its shape; false when its
    // shape cannot be stamped (a hatch, whose pattern follows the layer, or a
    // circle too large to keep).
    bool stampEllipse(DevicePoint centre, double rx, double ry, const QPen& pen, const QBrush& brush,
                      const CircleKey& key);
    void fillSpan(int y, double left, double right, QRgb colour);
    void wideHorizontalLine(double x1, double x2, double y, double radius, QRgb colour);

    QSize size_;
    mutable QImage drawing_;  // null until first drawn on
    mutable std::unique_ptr<QPainter> painter_;
    QRgb* bits_ = nullptr;  // the layer's pixels while the painter is open
    qsizetype stride_ = 0;  // pixels from one row of the layer to the next
    mutable bool notified_ = false;  // onChange told of the drawing since it was last read
    QImage picture_;
    Colour background_ = rgb(0, 128, 128);
    std::function<void()> onChange_;

    mutable std::map<std::pair<double, bool>, FontEntry> fonts_;
    mutable std::map<std::tuple<std::string, double, bool>, TextEntry> texts_;
    std::map<CircleKey, CircleStamp> circles_;
};

}  // namespace harvel::chart
