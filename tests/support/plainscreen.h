// The straightforward form of the screen drawing surface, kept for tests: one
// painter per primitive, every primitive drawn by Qt's general routines, the
// drawing layer made at once. The screen chart must give the same pictures.
#pragma once

#include <QImage>
#include <QSize>

#include "chart/surface.h"

namespace harvel::test {

class PlainScreenBackend : public chart::Backend {
public:
    explicit PlainScreenBackend(QSize size = {661, 333});

    void setBackgroundColour(chart::Colour c) { background_ = c; }
    void setBackgroundPicture(const QImage& picture) { picture_ = picture; }
    void paintPicture(const QImage& picture, const QRectF& target);
    QImage snapshot() const;

    double deviceWidth() const override { return drawing_.width(); }
    double deviceHeight() const override { return drawing_.height(); }
    void clear() override;
    void line(chart::DevicePoint a, chart::DevicePoint b, const chart::Pen& pen) override;
    void point(chart::DevicePoint p, const chart::Pen& pen) override;
    void circle(chart::DevicePoint centre, double radiusX, double radiusY, const chart::Pen& pen,
                const chart::Fill& fill) override;
    void text(chart::DevicePoint topLeft, const std::string& text, chart::Colour colour,
              const chart::Font& font) override;
    chart::DevicePoint textExtent(const std::string& text, const chart::Font& font) const override;

private:
    QImage drawing_;
    QImage picture_;
    chart::Colour background_ = chart::rgb(0, 128, 128);
};

}  // namespace harvel::test
