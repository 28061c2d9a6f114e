// The style boxes of the "Screen" and "Printer" panels: what each box holds,
// how the drawing routines read it and where its colour is previewed.
//
// The boxes keep plain texts; every drawing routine reads the box it needs at
// the moment it draws, so a change takes effect with the next drawing. A
// reader below throws StepFailure where the text cannot be taken: the one
// drawing statement that needed the value fails (and is skipped or ends its
// procedure, as that procedure's mode says); nothing else changes.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "chart/surface.h"

namespace harvel::chart {

enum class StyleKind {
    PaletteIndex,  // colour 0..15 of the palette: strict, rounded halves to even
    ColourValue,   // the number itself as a colour value: strict, rounded
    Width,         // pen width in pixels: strict, rounded
    Size,          // circle radius in chart x units: lenient
    FillStyle,     // 0 solid, 1 transparent, 2..7 hatches: strict, rounded
    Unread,        // shown in the panel only; nothing reads or saves it
};

// What takes a colour box's colour while the user types.
enum class PreviewKind {
    None,
    TextColour,          // the text colour of a label beside the box
    Background,          // the background of a swatch frame
    Fill,                // the fill of a swatch shape
    ChartAndBackground,  // the chart's own background, then a swatch frame's
};

struct StyleBoxInfo {
    const char* box;            // object name, "Text44"
    const char* formDefault;    // the text the panel is designed with
    StyleKind kind;
    PreviewKind preview;
    const char* previewTarget;  // object name of the preview; empty for none
};

// The 28 style boxes: the Screen panel's 11, then the Printer panel's 17.
const std::array<StyleBoxInfo, 28>& styleBoxes();
// The entry of one box; nullptr for a name that is not a style box.
const StyleBoxInfo* styleBoxInfo(std::string_view box);

// Pen width: strict reading rounded halves to even; fails for a text that is
// not a number (empty included) and for a width outside 1..32767.
int styleWidth(std::string_view text);
// Circle radius: the leading number of the text, 0 when there is none. Never fails.
double styleSize(std::string_view text);
// Fill style: strict, rounded; fails outside 0..7 (the panel's "Type(0-8)"
// offers 8, which the chart refuses).
int styleFillStyle(std::string_view text);
// Palette colour of the strict reading rounded; fails outside 0..15.
Colour stylePaletteColour(std::string_view text);
// The strict reading rounded used directly as a colour; fails outside 0..0xFFFFFF.
Colour styleColourValue(std::string_view text);

// What a preview shows for a colour box's text: the palette colour of the
// strict reading (also for the boxes whose readers take the number as a fill
// style or a colour value); nullopt where that reading fails, and the preview
// then keeps the colour it had.
std::optional<Colour> previewColour(std::string_view text);

}  // namespace harvel::chart
