// The chart's drawing surface: a drawing area with a user scale, in single precision.
//
// A Surface keeps the drawing state that persists between drawing calls (user
// scale, pen width, draw style, fill style and colour, text colour and font,
// the print position) and turns each primitive into device coordinates for a
// Backend. The screen chart, the printed page and the recording form used by
// tests are Backends; nothing here depends on a screen.
//
// Units: after setScale(x1, y1, x2, y2) the point (x1, y1) is the top-left
// corner of the drawing area and (x2, y2) its bottom-right corner, so y grows
// upwards when y1 > y2. setPixelScale() makes one unit one device pixel with
// (0, 0) at the top left.
//
// Failures: a setter given a value the surface does not take (pen width
// below 1 or above 32767, fill style outside 0..7, draw style outside 0..6, a
// colour outside 0..0xFFFFFF, a font size not above 0) throws StepFailure and
// changes nothing. A primitive whose coordinates are not finite throws too and
// draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace harvel::chart {

// A colour value: red in the lowest byte, green in the next, blue in the third.
using Colour = std::uint32_t;

constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}
constexpr int redOf(Colour c) { return c & 0xFF; }
constexpr int greenOf(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(Colour c) { return (c >> 16) & 0xFF; }

// Colour n of the classic 16-colour palette; throws StepFailure outside 0..15.
Colour paletteColour(int index);

// Colour of a style box that holds a palette index: the strict reading of the
// text rounded halves-to-even, then paletteColour. Throws StepFailure on a
// text that is not a number or an index outside 0..15.
Colour paletteColourOf(const std::string& text);

// A whole-number colour value read directly (strict, rounded); throws outside
// 0..0xFFFFFF.
Colour colourValueOf(const std::string& text);

struct DevicePoint {
    double x = 0, y = 0;  // device pixels (or printer dots) from the top left
};

// Drawing state handed to a Backend with every primitive.
struct Pen {
    Colour colour = 0;
    int width = 1;      // device pixels
    int drawStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid
};

struct Fill {
    int style = 1;  // 0 solid, 1 transparent, 2..7 hatch patterns
    Colour colour = 0;
};

struct Font {
    double size = 8.25;  // points
    bool bold = false;
};

enum class PrimitiveKind { Line, Point, Circle, Text, Clear };

// One primitive as the Surface was asked to draw it: user units (rounded to
// single precision, as the surface takes its coordinates) next to the
// device units it becomes. Unused fields stay zero or empty.
struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Clear;
    double x1 = 0, y1 = 0;  // line start, point, circle centre, text top-left
    double x2 = 0, y2 = 0;  // line end
    double radius = 0;      // circle, in units of the horizontal scale
    DevicePoint device1, device2;
    double deviceRadius = 0;
    std::string text;
    Colour colour = 0;      // outline, line, point or text colour
    Pen pen;
    Fill fill;
    Font font;
};

// Whatever a Surface draws on. Coordinates are device units; `primitive`
// carries the same primitive with its user units, for recording.
class Backend {
public:
    virtual ~Backend() = default;
    virtual double deviceWidth() const = 0;   // drawing area in device units
    virtual double deviceHeight() const = 0;
    virtual void clear() = 0;                  // drawing gone, background stays
    virtual void line(DevicePoint a, DevicePoint b, const Pen& pen) = 0;
    virtual void point(DevicePoint p, const Pen& pen) = 0;
    virtual void circle(DevicePoint centre, double radiusX, double radiusY, const Pen& pen, const Fill& fill) = 0;
    virtual void text(DevicePoint topLeft, const std::string& text, Colour colour, const Font& font) = 0;
    // Device size of a text in the given font (for moving the print position).
    virtual DevicePoint textExtent(const std::string& text, const Font& font) const = 0;
    // Called for every primitive (and every clear) before the device call;
    // the recording form logs it, others ignore it.
    virtual void primitive(const Primitive& /*p*/) {}
};

class Surface {
public:
    explicit Surface(Backend& backend);

    // Scale. setScale fails (and changes nothing) when x1 = x2 or y1 = y2.
    // Under the pixel scale the width and height follow the backend's size;
    // a user scale keeps its extent when the backend is resized.
    void setScale(double x1, double y1, double x2, double y2);
    void setPixelScale();
    bool pixelScale() const { return pixelScale_; }
    double scaleLeft() const { return pixelScale_ ? 0 : left_; }
    double scaleTop() const { return pixelScale_ ? 0 : top_; }
    double scaleWidth() const { return pixelScale_ ? backend_.deviceWidth() : width_; }
    double scaleHeight() const { return pixelScale_ ? backend_.deviceHeight() : height_; }

    // Persistent drawing state. Pen width 1..32767 device pixels; font size
    // above 0 up to 2160 points.
    void setDrawWidth(int width);
    int drawWidth() const { return pen_.width; }
    void setDrawStyle(int style);
    int drawStyle() const { return pen_.drawStyle; }
    void setFillStyle(int style);
    int fillStyle() const { return fill_.style; }
    void setFillColour(Colour c);
    Colour fillColour() const { return fill_.colour; }
    void setForeColour(Colour c);
    Colour foreColour() const { return fore_; }
    void setFontSize(double points);
    double fontSize() const { return font_.size; }
    void setFontBold(bool bold);
    const Font& font() const { return font_; }

    // Print position in user units (held in single precision).
    double currentX() const { return curX_; }
    double currentY() const { return curY_; }
    void setCurrent(double x, double y);

    // Primitives. A colour that is not given is the text colour. Each moves
    // the print position: line to its end, point and circle to their centre.
    void line(double x1, double y1, double x2, double y2, std::optional<Colour> c = std::nullopt);
    void point(double x, double y, std::optional<Colour> c = std::nullopt);
    // Radius in units of the horizontal scale, as the surface measures it.
    void circle(double x, double y, double radius, std::optional<Colour> c = std::nullopt);
    // Text in the text colour with its top-left corner at the print position;
    // the position then moves to the start of the next line: down by the
    // text's height, back to scaleLeft().
    void print(const std::string& text);
    // Clears the drawing (a background picture stays); print position (0, 0).
    void clear();

    DevicePoint toDevice(double x, double y) const;
    // Device length of a horizontal user length (always positive).
    double toDeviceLengthX(double length) const;
    Backend& backend() { return backend_; }

private:
    Primitive primitiveIn(PrimitiveKind kind, Colour colour) const;

    Backend& backend_;
    double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    bool pixelScale_ = true;
    Pen pen_;
    Fill fill_;
    Colour fore_ = 0;
    Font font_;
    double curX_ = 0, curY_ = 0;
};

}  // namespace harvel::chart
