// The chart's drawing surface on the screen: a drawing layer over a
// background colour and an optional background picture.
//
// The drawing is kept in its own transparent layer, so clearing it leaves the
// background (colour and picture) as it was. The picture lies at the top-left
// corner at its own size; where it does not reach, the background colour
// shows. snapshot() composes background and drawing into one image.
#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include "chart/surface.h"

namespace harvel::chart {

QColor toQColor(Colour c);

class ScreenBackend : public Backend {
public:
    explicit ScreenBackend(QSize size = {661, 333});

    // Called after every change of what snapshot() would show.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    QSize size() const { return drawing_.size(); }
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
    const QImage& drawingLayer() const { return drawing_; }

    double deviceWidth() const override { return drawing_.width(); }
    double deviceHeight() const override { return drawing_.height(); }
    void clear() override;
    void line(DevicePoint a, DevicePoint b, const Pen& pen) override;
    void point(DevicePoint p, const Pen& pen) override;
    void circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) override;
    void text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) override;
    DevicePoint textExtent(const std::string& text, const Font& font) const override;

private:
    void changed();

    QImage drawing_;
    QImage picture_;
    Colour background_ = rgb(0, 128, 128);
    std::function<void()> onChange_;
};

}  // namespace harvel::chart
