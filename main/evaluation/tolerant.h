// Drawing in skip mode: every call is one statement of its own, and a
// statement that fails (a style value that is no colour, a setting the
// surface refuses, a coordinate that is not finite) is skipped while the
// drawing goes on. A colour named by a style value is read when its statement
// runs, so a bad value fails only the statements that use it.
#pragma once

#include <string>

#include "chart/surface.h"
#include "core/failure.h"

namespace harvel::evaluation {

// A palette index (0..15) as its style box holds it.
struct PaletteOf {
    const std::string& value;
};
// A colour value as its style box holds it.
struct ColourValueOf {
    const std::string& value;
};

class TolerantDrawing {
public:
    explicit TolerantDrawing(chart::Surface& surface) : s_(surface) {}

    void line(double x1, double y1, double x2, double y2) { skipStep([&] { s_.line(x1, y1, x2, y2); }); }
    void line(double x1, double y1, double x2, double y2, PaletteOf c) {
        skipStep([&] { s_.line(x1, y1, x2, y2, chart::paletteColourOf(c.value)); });
    }
    void line(double x1, double y1, double x2, double y2, chart::Colour c) {
        skipStep([&] { s_.line(x1, y1, x2, y2, c); });
    }
    void line(double x1, double y1, double x2, double y2, ColourValueOf c) {
        skipStep([&] { s_.line(x1, y1, x2, y2, chart::colourValueOf(c.value)); });
    }
    void point(double x, double y, chart::Colour c) { skipStep([&] { s_.point(x, y, c); }); }
    void point(double x, double y, PaletteOf c) { skipStep([&] { s_.point(x, y, chart::paletteColourOf(c.value)); }); }
    void setForeColour(chart::Colour c) { skipStep([&] { s_.setForeColour(c); }); }
    void setForeColour(PaletteOf c) { skipStep([&] { s_.setForeColour(chart::paletteColourOf(c.value)); }); }
    void setFontSize(double points) { skipStep([&] { s_.setFontSize(points); }); }
    void setFontBold(bool bold) { skipStep([&] { s_.setFontBold(bold); }); }
    void setDrawStyle(int style) { skipStep([&] { s_.setDrawStyle(style); }); }
    void setCurrent(double x, double y) { skipStep([&] { s_.setCurrent(x, y); }); }
    void print(const std::string& text) { skipStep([&] { s_.print(text); }); }

    chart::Surface& surface() { return s_; }

private:
    chart::Surface& s_;
};

}  // namespace harvel::evaluation
