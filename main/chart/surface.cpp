/*
 * Holds the palette and colour readers and the Surface's logic. Each setter checks its value and
 * throws StepFailure before assigning, so a refused value leaves the state unchanged. Each
 * primitive builds its Primitive from the current pen, fill and font, rounds its user coordinates
 * to single precision and converts them with toDevice. Only then does it go to the backend, first
 * to primitive() for recording and then to the device call, and the print position moves last.
 */
#include "chart/surface.h"

#include <cmath>

#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::chart {

namespace {

constexpr Colour kPalette[16] = {
    rgb(0, 0, 0),     rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),   rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255), rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),   rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255),
};

constexpr Colour kMaxColour = 0xFFFFFF;
constexpr int kMaxDrawWidth = 32767;
constexpr double kMaxFontSize = 2160;  // the largest point size the surface takes

void checkColour(Colour c) {
    if (c > kMaxColour) throw StepFailure("invalid colour");
}

// The surface takes its coordinates in single precision; a value that is
// not finite there is an overflow.
double single(double v) {
    const float f = static_cast<float>(v);
    // A double beyond the float range becomes infinite in the cast, and NaN stays NaN, so both
    // throw. For example, 1e39 fails while 1e38 passes and is returned as its nearest float.
    if (!std::isfinite(f)) throw StepFailure("overflow");
    return f;
}

}  // namespace

Colour paletteColour(int index) {
    if (index < 0 || index > 15) throw StepFailure("invalid colour index");
    return kPalette[index];
}

Colour paletteColourOf(const std::string& text) { return paletteColour(strictWhole(text)); }

Colour colourValueOf(const std::string& text) {
    const std::int32_t v = toInt32(strictNumber(text));
    // The sign check comes before the cast, so a negative value cannot wrap round to a large
    // unsigned colour.
    if (v < 0 || static_cast<Colour>(v) > kMaxColour) throw StepFailure("invalid colour");
    return static_cast<Colour>(v);
}

Surface::Surface(Backend& backend) : backend_(backend) {}

void Surface::setScale(double x1, double y1, double x2, double y2) {
    const double l = single(x1), t = single(y1);
    // The extent is the difference of the rounded corners, rounded again. All values are computed
    // into locals before any member is set, so a zero extent or an overflow leaves the old scale.
    // For example, setScale(0, 10, 100, 0) gives width 100 and height −10.
    const double w = single(single(x2) - l), h = single(single(y2) - t);
    if (w == 0 || h == 0) throw StepFailure("invalid scale");
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
    pixelScale_ = false;
}

void Surface::setPixelScale() {
    pixelScale_ = true;
    // Under the pixel scale these values are not read: the scale accessors return the backend's
    // size, and toDevice passes coordinates through.
    left_ = top_ = 0;
    width_ = height_ = 1;
}

void Surface::setDrawWidth(int width) {
    if (width < 1 || width > kMaxDrawWidth) throw StepFailure("invalid draw width");
    pen_.width = width;
}

void Surface::setDrawStyle(int style) {
    if (style < 0 || style > 6) throw StepFailure("invalid draw style");
    pen_.drawStyle = style;
}

void Surface::setFillStyle(int style) {
    if (style < 0 || style > 7) throw StepFailure("invalid fill style");
    fill_.style = style;
}

void Surface::setFillColour(Colour c) {
    checkColour(c);
    fill_.colour = c;
}

void Surface::setForeColour(Colour c) {
    checkColour(c);
    fore_ = c;
}

void Surface::setFontSize(double points) {
    // The test is a negated comparison so that NaN, for which every comparison is false, is
    // refused too.
    if (!(points > 0) || points > kMaxFontSize) throw StepFailure("invalid font size");
    font_.size = points;
}

void Surface::setFontBold(bool bold) { font_.bold = bold; }

void Surface::setCurrent(double x, double y) {
    const double sx = single(x), sy = single(y);
    curX_ = sx;
    curY_ = sy;
}

DevicePoint Surface::toDevice(double x, double y) const {
    if (pixelScale_) return {x, y};
    // With setScale(0, 10, 100, 0) on a 661 by 333 area, the point (50, 5) maps to x = 50·661/100
    // = 330.5 and y = (5−10)·333/−10 = 166.5.
    return {(x - left_) * backend_.deviceWidth() / width_, (y - top_) * backend_.deviceHeight() / height_};
}

double Surface::toDeviceLengthX(double length) const {
    if (pixelScale_) return std::fabs(length);
    return std::fabs(length * backend_.deviceWidth() / width_);
}

void Surface::line(double x1, double y1, double x2, double y2, std::optional<Colour> c) {
    // The colour is checked inside primitiveIn, so a bad explicit colour throws before anything is
    // converted or drawn.
    Primitive p = primitiveIn(PrimitiveKind::Line, c.value_or(fore_));
    p.x1 = single(x1);
    p.y1 = single(y1);
    p.x2 = single(x2);
    p.y2 = single(y2);
    p.device1 = toDevice(p.x1, p.y1);
    p.device2 = toDevice(p.x2, p.y2);
    backend_.primitive(p);
    backend_.line(p.device1, p.device2, p.pen);
    curX_ = p.x2;
    curY_ = p.y2;
}

void Surface::point(double x, double y, std::optional<Colour> c) {
    Primitive p = primitiveIn(PrimitiveKind::Point, c.value_or(fore_));
    p.x1 = single(x);
    p.y1 = single(y);
    p.device1 = toDevice(p.x1, p.y1);
    backend_.primitive(p);
    backend_.point(p.device1, p.pen);
    curX_ = p.x1;
    curY_ = p.y1;
}

void Surface::circle(double x, double y, double radius, std::optional<Colour> c) {
    Primitive p = primitiveIn(PrimitiveKind::Circle, c.value_or(fore_));
    p.x1 = single(x);
    p.y1 = single(y);
    p.radius = single(radius);
    p.device1 = toDevice(p.x1, p.y1);
    // The radius is measured along the horizontal scale and the circle stays
    // round in device pixels whatever the vertical scale is.
    p.deviceRadius = toDeviceLengthX(p.radius);
    backend_.primitive(p);
    backend_.circle(p.device1, p.deviceRadius, p.deviceRadius, p.pen, p.fill);
    curX_ = p.x1;
    curY_ = p.y1;
}

void Surface::print(const std::string& text) {
    Primitive p = primitiveIn(PrimitiveKind::Text, fore_);
    p.x1 = curX_;
    p.y1 = curY_;
    p.text = text;
    p.device1 = toDevice(p.x1, p.y1);
    const DevicePoint extent = backend_.textExtent(text, font_);
    // The text height is converted from device pixels to user units, keeping the vertical scale's
    // sign. Under setScale(0, 10, 100, 0), a 13-pixel line on a 333-pixel area adds 13·(−10)/333 ≈
    // −0.39, which still moves down the screen. nextY is rounded before drawing, so an overflow
    // there draws nothing.
    const double userHeight = pixelScale_ ? extent.y : extent.y * height_ / backend_.deviceHeight();
    const double nextY = single(curY_ + userHeight);
    backend_.primitive(p);
    backend_.text(p.device1, text, fore_, font_);
    curX_ = scaleLeft();
    curY_ = nextY;
}

// A primitive of `kind` drawn in `colour` with the drawing state in force.
Primitive Surface::primitiveIn(PrimitiveKind kind, Colour colour) const {
    checkColour(colour);
    Primitive p;
    p.kind = kind;
    p.colour = colour;
    p.pen = pen_;
    p.pen.colour = colour;
    p.fill = fill_;
    p.font = font_;
    return p;
}

void Surface::clear() {
    Primitive p = primitiveIn(PrimitiveKind::Clear, fore_);
    // The recorded pen keeps the surface's own pen colour instead of the text colour that
    // primitiveIn put in.
    p.pen.colour = pen_.colour;
    backend_.primitive(p);
    backend_.clear();
    curX_ = curY_ = 0;
}

}  // namespace harvel::chart
