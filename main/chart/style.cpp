#include "chart/style.h"

#include <string>

#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::chart {

namespace {

using K = StyleKind;
using P = PreviewKind;

constexpr std::array<StyleBoxInfo, 28> kBoxes{{
    // Screen
    {"Text44", "9", K::paletteIndex, P::fill, "Shape1"},
    {"Text43", "15", K::paletteIndex, P::fill, "Shape2"},
    {"Text45", "12", K::paletteIndex, P::fill, "Shape3"},
    {"Text46", "14", K::paletteIndex, P::fill, "Shape4"},
    {"Text22", "2", K::width, P::none, ""},
    {"Text23", ".07", K::size, P::none, ""},
    {"Text24", "1", K::width, P::none, ""},
    {"Text25", "1", K::width, P::none, ""},
    {"Text41", "2", K::paletteIndex, P::background, "Frame6"},
    {"Text42", "2", K::paletteIndex, P::chartAndBackground, "Frame8"},
    {"Text59", "7", K::paletteIndex, P::background, "Frame9"},
    // Printer
    {"Text40", "", K::width, P::none, ""},
    {"Text34", "4", K::paletteIndex, P::textColour, "Label35"},
    {"Text47", "11", K::unread, P::none, ""},
    {"Text26", "4", K::width, P::none, ""},
    {"Text30", "1", K::paletteIndex, P::textColour, "Label31"},
    {"Text48", "2", K::unread, P::none, ""},
    {"Text31", "4", K::paletteIndex, P::textColour, "Label32"},
    {"Text37", "4", K::colourValue, P::textColour, "Label38"},
    {"Text27", "0.05", K::size, P::none, ""},
    {"Text35", "1", K::paletteIndex, P::textColour, "Label36"},
    {"Text28", "1", K::width, P::none, ""},
    {"Text36", "1", K::colourValue, P::textColour, "Label37"},
    {"Text32", "0", K::fillStyle, P::textColour, "Label33"},
    {"Text38", "4", K::width, P::none, ""},
    {"Text39", "2", K::paletteIndex, P::textColour, "Label41"},
    {"Text29", "1", K::width, P::none, ""},  // saved and loaded; no drawing reads it
    {"Text33", "0", K::paletteIndex, P::textColour, "Label34"},
}};

constexpr int kMaxWidth = 32767;  // the widest pen the chart takes
constexpr int kMaxFillStyle = 7;

}  // namespace

const std::array<StyleBoxInfo, 28>& styleBoxes() { return kBoxes; }

const StyleBoxInfo* styleBoxInfo(std::string_view box) {
    for (const StyleBoxInfo& info : kBoxes)
        if (box == info.box) return &info;
    return nullptr;
}

int styleWidth(std::string_view text) {
    const int w = strictWhole(text);
    if (w < 1 || w > kMaxWidth) throw StepFailure("invalid draw width");
    return w;
}

double styleSize(std::string_view text) { return lenientNumber(text); }

int styleFillStyle(std::string_view text) {
    const int s = strictWhole(text);
    if (s < 0 || s > kMaxFillStyle) throw StepFailure("invalid fill style");
    return s;
}

Colour stylePaletteColour(std::string_view text) { return paletteColour(strictWhole(text)); }

Colour styleColourValue(std::string_view text) { return colourValueOf(std::string(text)); }

std::optional<Colour> previewColour(std::string_view text) {
    Colour c = 0;
    if (!skipStep([&] { c = stylePaletteColour(text); })) return std::nullopt;
    return c;
}

}  // namespace harvel::chart
