// The style boxes' readings: strict, rounded halves to even, each failing on
// its own; the previews' colour; the table of boxes.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "chart/style.h"
#include "core/failure.h"

namespace harvel::chart {
namespace {

constexpr int kFails = -99;

struct Reading {
    const char* text;
    int width;      // styleWidth, or kFails
    int fillStyle;  // styleFillStyle, or kFails
    int palette;    // index shown by previewColour / stylePaletteColour, or kFails
};

const Reading kReadings[] = {
    {"2", 2, 2, 2},
    {" 4 ", 4, 4, 4},
    {"4.5", 4, 4, 4},  // halves go to the even neighbour
    {"5.5", 6, 6, 6},
    {"2.5", 2, 2, 2},
    {"0.4", kFails, 0, 0},  // a pen narrower than 1 pixel is refused
    {"0", kFails, 0, 0},
    {"1", 1, 1, 1},
    {"7", 7, 7, 7},
    {"8", 8, kFails, 8},  // "Type(0-8)" offers 8; the chart has fill styles 0..7
    {"15", 15, kFails, 15},
    {"15.5", 16, kFails, kFails},
    {"16", 16, kFails, kFails},
    {"-1", kFails, kFails, kFails},
    {"-0.5", kFails, 0, 0},  // rounds to 0 (even)
    {"", kFails, kFails, kFails},
    {"   ", kFails, kFails, kFails},
    {"abc", kFails, kFails, kFails},
    {"2x", kFails, kFails, kFails},
    {"1,5", kFails, kFails, kFails},  // the boxes keep a point as separator
    {"32767", 32767, kFails, kFails},
    {"32768", kFails, kFails, kFails},
    {"1e9", kFails, kFails, kFails},
    {"1e400", kFails, kFails, kFails},
    {"nan", kFails, kFails, kFails},
};

template <class F>
int readOrFail(F read) {
    int v = kFails;
    if (!skipStep([&] { v = read(); })) return kFails;
    return v;
}

TEST(StyleReadings, WidthFillStyleAndPaletteIndex) {
    const Colour none = 0xFFFFFFFF;
    for (const Reading& r : kReadings) {
        SCOPED_TRACE(std::string("\"") + r.text + "\"");
        EXPECT_EQ(readOrFail([&] { return styleWidth(r.text); }), r.width);
        EXPECT_EQ(readOrFail([&] { return styleFillStyle(r.text); }), r.fillStyle);
        const Colour expected = r.palette == kFails ? none : paletteColour(r.palette);
        EXPECT_EQ(previewColour(r.text).value_or(none), expected);
        Colour strict = none;
        skipStep([&] { strict = stylePaletteColour(r.text); });
        EXPECT_EQ(strict, expected);
    }
}

TEST(StyleReadings, SizeIsLenient) {
    EXPECT_DOUBLE_EQ(styleSize(".07"), 0.07);
    EXPECT_DOUBLE_EQ(styleSize("0.05mm"), 0.05);
    EXPECT_DOUBLE_EQ(styleSize("0,05"), 0);  // leading "0", the comma ends the number
    EXPECT_DOUBLE_EQ(styleSize(""), 0);
    EXPECT_DOUBLE_EQ(styleSize("abc"), 0);
}

TEST(StyleReadings, ColourValueIsTheNumberItself) {
    // The fill boxes' default 4 is practically black, not palette colour 4.
    EXPECT_EQ(styleColourValue("4"), 4u);
    EXPECT_EQ(styleColourValue("255"), rgb(255, 0, 0));
    EXPECT_EQ(styleColourValue("65280"), rgb(0, 255, 0));
    EXPECT_EQ(styleColourValue("16777215"), rgb(255, 255, 255));
    for (const char* bad : {"", "-1", "16777216", "abc", "1e12"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(skipStep([&] { styleColourValue(bad); }));
    }
}

TEST(StyleBoxes, EveryBoxOnceWithItsPreview) {
    std::set<std::string> names, targets;
    int colourBoxes = 0;
    for (const StyleBoxInfo& b : styleBoxes()) {
        SCOPED_TRACE(b.box);
        EXPECT_TRUE(names.insert(b.box).second);
        EXPECT_EQ(styleBoxInfo(b.box), &b);
        const bool previewed = b.preview != PreviewKind::None;
        EXPECT_EQ(previewed, std::string(b.previewTarget).size() > 0);
        if (previewed) {
            ++colourBoxes;
            EXPECT_TRUE(targets.insert(b.previewTarget).second);
        }
    }
    // Text22..Text48 and Text59.
    EXPECT_EQ(names.size(), 28u);
    EXPECT_TRUE(names.count("Text59"));
    for (int n = 22; n <= 48; ++n) EXPECT_TRUE(names.count("Text" + std::to_string(n))) << n;
    EXPECT_EQ(colourBoxes, 16);
    EXPECT_EQ(styleBoxInfo("Text21"), nullptr);
    EXPECT_EQ(styleBoxInfo("Text42")->preview, PreviewKind::ChartAndBackground);
    EXPECT_EQ(styleBoxInfo("Text37")->kind, StyleKind::ColourValue);
    EXPECT_EQ(styleBoxInfo("Text47")->kind, StyleKind::Unread);
}

}  // namespace
}  // namespace harvel::chart
