// A drawing backend that draws nothing and keeps a log of every primitive in
// the user units it was given, for tests of the chart drawing.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "chart/surface.h"

namespace harvel::chart {

class RecordingBackend : public Backend {
public:
    // The device area the recorded surface pretends to have, in pixels; the
    // default is the chart's size on the screen.
    explicit RecordingBackend(double width = 661, double height = 333) : width_(width), height_(height) {}

    // Every primitive in drawing order, clears included.
    const std::vector<Primitive>& log() const { return log_; }
    // Forgets the log (the surface's state is not touched).
    void forget() { log_.clear(); }

    std::size_t count(PrimitiveKind kind) const;
    // The primitives of one kind, in drawing order.
    std::vector<Primitive> of(PrimitiveKind kind) const;
    // The texts printed, in order.
    std::vector<std::string> texts() const;
    // The first text primitive with exactly this text; nullptr when none.
    const Primitive* findText(const std::string& text) const;
    // The colours used by drawn primitives (clears not counted).
    std::set<Colour> colours() const;
    // Primitives drawn since the last clear (the visible drawing).
    std::vector<Primitive> sinceClear() const;

    // Text size: a fixed metric so that tests do not depend on fonts.
    // Height = size × 4/3 × 1.15 pixels, width = 0.55 × size × 4/3 per character.
    static DevicePoint fixedTextExtent(const std::string& text, const Font& font);

    double deviceWidth() const override { return width_; }
    double deviceHeight() const override { return height_; }
    void resize(double width, double height) { width_ = width; height_ = height; }
    void clear() override {}
    void line(DevicePoint, DevicePoint, const Pen&) override {}
    void point(DevicePoint, const Pen&) override {}
    void circle(DevicePoint, double, double, const Pen&, const Fill&) override {}
    void text(DevicePoint, const std::string&, Colour, const Font&) override {}
    DevicePoint textExtent(const std::string& text, const Font& font) const override {
        return fixedTextExtent(text, font);
    }
    void primitive(const Primitive& p) override { log_.push_back(p); }

private:
    double width_, height_;
    std::vector<Primitive> log_;
};

}  // namespace harvel::chart
