// The style boxes as a calculation run reads them: each value strictly,
// rounded halves to even; a value that cannot be taken makes only the
// statements that need it fail, and the next run with good values draws in full.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/recording.h"
#include "chart/surface.h"
#include "evaluation/evaluation.h"
#include "support/gridsteps.h"

namespace harvel::evaluation {
using namespace harvel::test;

namespace {

using chart::Primitive;
using chart::PrimitiveKind;
using chart::paletteColour;

// Distinct widths, so that a width left in force by an earlier setting shows.
CalcInputs styledTest() {
    CalcInputs in;
    in.discipline = "Trav";
    in.speedsInMs = {"6.66", "7.68", "8.68", "9.51", "", ""};
    fillColumn(in, &TestStep::lactate, {"1.2", "1.9", "3.6", "6.8", "", ""});
    fillColumn(in, &TestStep::heartRate, {"150", "172", "190", "205", "", ""});
    in.style.curvePenWidth = "4";  // curves
    in.style.circlePenWidth = "3";  // step marks
    in.style.gridPenWidth = "2";  // frame
    return in;
}

bool isDash(const Primitive& p) {
    return p.kind == PrimitiveKind::Line && p.y1 == p.y2 && std::fabs(p.x2 - p.x1 - 0.01) < 1e-5;
}

struct Drawn {
    int circles = 0, dashes = 0;
    std::vector<int> circleWidths, dashWidths;
};

Drawn drawnIn(const std::vector<Primitive>& log, chart::Colour colour) {
    Drawn d;
    for (const Primitive& p : log) {
        if (p.colour != colour) continue;
        if (p.kind == PrimitiveKind::Circle) {
            ++d.circles;
            d.circleWidths.push_back(p.pen.width);
        } else if (isDash(p)) {
            ++d.dashes;
            d.dashWidths.push_back(p.pen.width);
        }
    }
    return d;
}

constexpr int kNone = -1;

struct Case {
    const char* value;  // the style value set, "none" for none
    const char* text;
    bool completed;
    int curveWidth;     // pen of the dashes of both curves
    int markWidth;      // pen of the step circles
    int lactateColour;  // palette index of the lactate marks and curve; kNone: none drawn
    int heartColour;
};

const Case kCases[] = {
    {"none", "", true, 4, 3, 9, 12},
    {"curve width", "3.5", true, 4, 3, 9, 12},
    {"curve width", "2.5", true, 2, 3, 9, 12},
    // A curve width that cannot be taken leaves the marks' width in force.
    {"curve width", "", true, 3, 3, 9, 12},
    {"curve width", "-1", true, 3, 3, 9, 12},
    {"curve width", "0", true, 3, 3, 9, 12},
    {"curve width", "40000", true, 3, 3, 9, 12},
    {"curve width", "1e9", true, 3, 3, 9, 12},
    {"curve width", "wide", true, 3, 3, 9, 12},
    // A mark width that cannot be taken leaves the frame's width in force.
    {"mark width", "", true, 4, 2, 9, 12},
    {"mark width", "-3", true, 4, 2, 9, 12},
    {"mark width", "4.5", true, 4, 4, 9, 12},
    {"lactate colour", "8.5", true, 4, 3, 8, 12},
    {"lactate colour", "9.5", true, 4, 3, 10, 12},
    {"lactate colour", "16", true, 4, 3, kNone, 12},
    {"lactate colour", "-1", true, 4, 3, kNone, 12},
    {"lactate colour", "", true, 4, 3, kNone, 12},
    {"heart-rate colour", "abc", true, 4, 3, 9, kNone},
    {"heart-rate colour", "15.5", true, 4, 3, 9, kNone},
    // The frame's width is read while the chart is prepared: the run ends there.
    {"grid width", "", false, 0, 0, kNone, kNone},
    {"grid width", "0", false, 0, 0, kNone, kNone},
    {"grid width", "70000", false, 0, 0, kNone, kNone},
};

void setValue(CalcInputs& in, const std::string& value, const std::string& text) {
    if (value == "curve width") in.style.curvePenWidth = text;
    if (value == "mark width") in.style.circlePenWidth = text;
    if (value == "grid width") in.style.gridPenWidth = text;
    if (value == "lactate colour") in.style.lactateColour = text;
    if (value == "heart-rate colour") in.style.heartRateColour = text;
}

TEST(StyleInTheRun, EachValueOnItsOwn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.value) + " = \"" + c.text + "\"");
        chart::RecordingBackend backend;
        chart::Surface lakta(backend);
        Evaluation ev;
        ev.setUnitMapping(false);
        CalcInputs in = styledTest();
        setValue(in, c.value, c.text);
        const CalcOutputs out = ev.calculate(in, lakta);
        EXPECT_EQ(out.completed, c.completed);
        const std::vector<Primitive> log = backend.sinceClear();
        if (!c.completed) {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(ev.history().speedAt200[0], "");
            continue;
        }
        // The thresholds never depend on the look.
        EXPECT_EQ(ev.history().speedAt200[0], "1:48");
        EXPECT_EQ(ev.history().speedAt2[0], "2:11");
        int circles = 0;
        for (const Primitive& p : log) circles += p.kind == PrimitiveKind::Circle;
        EXPECT_EQ(circles, (c.lactateColour != kNone) * 4 + (c.heartColour != kNone) * 4);
        for (int colour : {c.lactateColour, c.heartColour}) {
            if (colour == kNone) continue;
            const Drawn d = drawnIn(log, paletteColour(colour));
            EXPECT_EQ(d.circles, 4) << colour;
            EXPECT_GT(d.dashes, 250) << colour;
            for (int w : d.circleWidths) EXPECT_EQ(w, c.markWidth);
            for (int w : d.dashWidths) EXPECT_EQ(w, c.curveWidth);
        }
        // Whatever failed, the next run with good values draws in full.
        backend.forget();
        const CalcOutputs again = ev.calculate(styledTest(), lakta);
        EXPECT_TRUE(again.completed);
        EXPECT_EQ(drawnIn(backend.sinceClear(), paletteColour(9)).circles, 4);
        EXPECT_EQ(drawnIn(backend.sinceClear(), paletteColour(12)).circles, 4);
    }
}

TEST(StyleInTheRun, SpeedAxisTakesItsBoxTwoWays) {
    for (const auto& [text, axis, ticks] : std::vector<std::tuple<const char*, int, chart::Colour>>{
             {"7.5", 8, 8u}, {"6.5", 6, 6u}, {"16", kNone, 16u}, {"", kNone, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(text);
        chart::RecordingBackend backend;
        chart::Surface lakta(backend);
        Evaluation ev;
        ev.setUnitMapping(false);
        CalcInputs in = styledTest();
        in.style.speedAxisColour = text;
        ev.calculate(in, lakta);
        const std::vector<Primitive> log = backend.sinceClear();
        const Primitive* axisLine = nullptr;
        int tickCount = 0;
        for (const Primitive& p : log) {
            if (p.kind != PrimitiveKind::Line) continue;
            if (p.x1 == 4 && p.y1 == 0 && p.x2 == 15 && p.y2 == 0) axisLine = &p;
            if (p.y1 == 0 && std::fabs(p.y2 - 0.2) < 1e-6 && p.x1 == p.x2) {
                ++tickCount;
                EXPECT_EQ(p.colour, ticks);  // the number itself, not a palette colour
            }
        }
        EXPECT_EQ(axisLine != nullptr, axis != kNone);
        if (axisLine) {
            EXPECT_EQ(axisLine->colour, paletteColour(axis));
        }
        EXPECT_EQ(tickCount, ticks == 0xFFFFFFFFu ? 0 : 10);
        // The caption falls back to the colour in force (the lactate colour).
        const Primitive* caption = backend.findText("Speed (meter/minute)");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->colour, axis == kNone ? paletteColour(9) : paletteColour(axis));
    }
}

}  // namespace
}  // namespace harvel::evaluation
