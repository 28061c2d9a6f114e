/*
 * Describes each of the 28 style boxes and turns a box's text into the value its kind calls for.
 * The readers for width, fill style, palette colour and colour value each throw StepFailure
 * outside their range, so only the drawing statement that asked fails. previewColour wraps the
 * palette reader for live previews and turns that failure into no value.
 */
#include "chart/style.h"

#include <string>

#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::chart {

namespace {

using K = StyleKind;
using P = PreviewKind;

// styleBoxes() hands this array out as it stands, so the order is part of its meaning: the Screen
// panel's 11 entries first, then the Printer panel's 17. previewTarget is empty exactly where
// preview is None.
constexpr std::array<StyleBoxInfo, 28> kBoxes{{
    // Screen
    {"Text44", "9", K::PaletteIndex, P::Fill, "Shape1"},
    {"Text43", "15", K::PaletteIndex, P::Fill, "Shape2"},
    {"Text45", "12", K::PaletteIndex, P::Fill, "Shape3"},
    {"Text46", "14", K::PaletteIndex, P::Fill, "Shape4"},
    {"Text22", "2", K::Width, P::None, ""},
    {"Text23", ".07", K::Size, P::None, ""},
    {"Text24", "1", K::Width, P::None, ""},
    {"Text25", "1", K::Width, P::None, ""},
    {"Text41", "2", K::PaletteIndex, P::Background, "Frame6"},
    {"Text42", "2", K::PaletteIndex, P::ChartAndBackground, "Frame8"},
    {"Text59", "7", K::PaletteIndex, P::Background, "Frame9"},
    // Printer
    {"Text40", "", K::Width, P::None, ""},
    {"Text34", "4", K::PaletteIndex, P::TextColour, "Label35"},
    {"Text47", "11", K::Unread, P::None, ""},
    {"Text26", "4", K::Width, P::None, ""},
    {"Text30", "1", K::PaletteIndex, P::TextColour, "Label31"},
    {"Text48", "2", K::Unread, P::None, ""},
    {"Text31", "4", K::PaletteIndex, P::TextColour, "Label32"},
    {"Text37", "4", K::ColourValue, P::TextColour, "Label38"},
    {"Text27", "0.05", K::Size, P::None, ""},
    {"Text35", "1", K::PaletteIndex, P::TextColour, "Label36"},
    {"Text28", "1", K::Width, P::None, ""},
    {"Text36", "1", K::ColourValue, P::TextColour, "Label37"},
    {"Text32", "0", K::FillStyle, P::TextColour, "Label33"},
    {"Text38", "4", K::Width, P::None, ""},
    {"Text39", "2", K::PaletteIndex, P::TextColour, "Label41"},
    {"Text29", "1", K::Width, P::None, ""},  // saved and loaded; no drawing reads it
    {"Text33", "0", K::PaletteIndex, P::TextColour, "Label34"},
}};

constexpr int kMaxWidth = 32767;  // the widest pen the chart takes
constexpr int kMaxFillStyle = 7;

}  // namespace

const std::array<StyleBoxInfo, 28>& styleBoxes() { return kBoxes; }

const StyleBoxInfo* styleBoxInfo(std::string_view box) {
    // A linear scan over the 28 entries; the first entry whose name matches is returned.
    for (const StyleBoxInfo& info : kBoxes)
        if (box == info.box) return &info;
    return nullptr;
}

int styleWidth(std::string_view text) {
    const int w = strictWhole(text);
    // These are the same bounds as the Surface's draw width, so a width taken here is also
    // accepted by setDrawWidth.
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
    // The lambda writes c. When skipStep reports that the reading failed, the preview gets nullopt
    // and keeps its previous colour.
    if (!skipStep([&] { c = stylePaletteColour(text); })) return std::nullopt;
    return c;
}

}  // namespace harvel::chart
