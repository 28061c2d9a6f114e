#include "window/stylepanels.h"

#include <QPalette>
#include <algorithm>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "window/layout.h"
#include "window/text.h"

namespace harvel {

using namespace layout;

namespace {

void fillWith(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void textColourOf(QWidget* w, const QColor& c) {
    if (auto* l = qobject_cast<Label*>(w)) {
        l->setForeColour(c);
        return;
    }
    setTextColour(w, c);
}

// Moves every control of the panel that starts at or right of `from` by `by`
// pixels, the panel growing with them.
void pushRight(QWidget* panel, int from, int by) {
    if (by <= 0) return;
    int right = 0;
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->x() >= from) w->move(w->x() + by, w->y());
        right = std::max(right, w->geometry().right());
    }
    if (right + px(120) > panel->width()) panel->resize(right + px(120), panel->height());
}

// Where the row captions of a column end, and a little room after them.
int captionsEnd(QWidget* panel, std::initializer_list<const char*> captions) {
    int end = 0;
    for (const char* name : captions)
        if (auto* l = panel->findChild<Label*>(name)) end = std::max(end, l->x() + l->fontMetrics().horizontalAdvance(l->text()));
    return end + px(60);
}

// The panel's captions are opaque, in the panel's colour that they inherit.
void fillCaptions(QWidget* panel) {
    for (QObject* o : panel->children())
        if (auto* l = qobject_cast<Label*>(o)) l->setAutoFillBackground(true);
}

}  // namespace

QString StylePanel::text(const QString& box) const { return boxes_.at(box)->text(); }
void StylePanel::setText(const QString& box, const QString& text) { boxes_.at(box)->setText(text); }

void StylePanel::open() {
    frame_->show();
    frame_->raise();
}

void StylePanel::close() { frame_->hide(); }

TextBox* StylePanel::addBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                            bool centred) {
    TextBox* t = box(parent, name, text, left, top, width, 285, centred);
    boxes_[name] = t;
    return t;
}

void StylePanel::wirePreviews(chart::ChartBox* chart) {
    for (const chart::StyleBoxInfo& info : chart::styleBoxes()) {
        if (info.preview == chart::PreviewKind::none || !holds(info.box)) continue;
        TextBox* box = boxes_.at(info.box);
        QWidget* target = frame_->findChild<QWidget*>(info.previewTarget);
        if (!target) continue;
        const chart::PreviewKind kind = info.preview;
        box->onChange = [box, target, kind, chart] {
            const std::optional<chart::Colour> c = chart::previewColour(str(box->text()));
            if (!c) return;
            const QColor colour = chart::toQColor(*c);
            switch (kind) {
            case chart::PreviewKind::textColour: textColourOf(target, colour); break;
            case chart::PreviewKind::chartAndBackground:
                if (chart) chart->setBackgroundColour(*c);
                fillWith(target, colour);
                break;
            case chart::PreviewKind::background:
            case chart::PreviewKind::fill: fillWith(target, colour); break;
            case chart::PreviewKind::none: break;
            }
        };
        // The panels open showing their boxes' colours: a stored value equal
        // to the form default changes no text and raises no change at start-up.
        box->onChange();
    }
}

ScreenStylePanel::ScreenStylePanel(QWidget* c, chart::ChartBox& chart) : StylePanel(c) {
    frame_ = frame(c, "Frame1", "Screen", 180, 1410, 4695, 4395);
    frame_->setBackColour(kPanel);
    Frame* f = frame_;
    auto styleBox = [this, f](const QString& name, const QString& text, int left, int top, bool centred) {
        return addBox(f, name, text, left, top, 615, centred);
    };
    // The heading spans the row captions too: "Curve" heads them, "1" and
    // "2  -  6" the boxes of the first and the later curves.
    HeadingLabel* curves = heading(f, "Label53", " Curve             1                         2  -  6", 120, 240, 4080, 255);
    curves->setForeColour(kRed);
    Label* lactateRow = label(f, "Label51", "Lactate", 120, 540);
    curves->setColumns({lactateRow, styleBox("Text44", "9", 1440, 510, false), styleBox("Text43", "15", 2760, 510, false)});
    swatch(f, "Shape1", 2100, 510, 345, 285);
    swatch(f, "Shape2", 3420, 510, 345, 285);
    label(f, "Label5", "Pulse", 120, 900);
    styleBox("Text45", "12", 1440, 870, false);
    styleBox("Text46", "14", 2760, 870, false);
    swatch(f, "Shape3", 2100, 870, 345, 285);
    swatch(f, "Shape4", 3420, 870, 345, 285);
    label(f, "Label54", "Color(0-15)", 1440, 1200)->setForeColour(kBlue);
    label(f, "Label52", "Width", 120, 1530);
    styleBox("Text22", "2", 1440, 1500, true);
    label(f, "Label6", "Circles", 120, 1890);
    label(f, "Label7", "Size", 840, 1890);
    styleBox("Text23", ".07", 1440, 1860, false);
    label(f, "Label8", "Width", 840, 2250);
    styleBox("Text24", "1", 1440, 2220, true);
    label(f, "Label9", "Helplines", 120, 2610);
    label(f, "Label47", "Width", 840, 2610);
    styleBox("Text25", "1", 1440, 2580, true);
    label(f, "Label45", "Threshold", 120, 2970);
    label(f, "Label46", "Color(0-15)", 840, 2970);
    styleBox("Text41", "2", 2100, 2940, true);
    swatch(f, "Frame6", 2820, 2985, 1155, 195);
    label(f, "Label48", "Background", 120, 3330);
    label(f, "Label49", "Color(0-15)", 840, 3330);
    styleBox("Text42", "2", 2100, 3300, true);
    swatch(f, "Frame8", 2820, 3345, 1155, 195);
    label(f, "Label74", "Tempo axis", 120, 3690);
    label(f, "Label75", "Color(0-15)", 840, 3690);
    styleBox("Text59", "7", 2100, 3660, true);
    swatch(f, "Frame9", 2820, 3705, 1155, 195);
    button(f, "Command12", "Close", 3360, 3990, 975, 315)->onClick = [this] { close(); };
    // Wider fonts than the designer's would run each caption into the next:
    // the columns right of a caption column move right until it fits.
    int from = px(840);
    pushRight(f, from, captionsEnd(f, {"Label51", "Label5", "Label52", "Label6", "Label9", "Label45", "Label48", "Label74"}) - from);
    from = f->findChild<QWidget*>("Text22")->x();
    pushRight(f, from, captionsEnd(f, {"Label7", "Label8", "Label47"}) - from);
    from = f->findChild<QWidget*>("Text41")->x();
    pushRight(f, from, captionsEnd(f, {"Label46", "Label49", "Label75"}) - from);
    fillCaptions(f);
    wirePreviews(&chart);
}

void ScreenStylePanel::colourHeartRateCaption() {
    auto* caption = frame_->findChild<Label*>("Label54");
    QPalette p = caption->palette();
    const chart::Colour c = chart::paletteColourOf(str(text("Text45")));
    p.setColor(QPalette::WindowText, QColor(chart::redOf(c), chart::greenOf(c), chart::blueOf(c)));
    caption->setPalette(p);
}

PrinterStylePanel::PrinterStylePanel(QWidget* c) : StylePanel(c) {
    // The panel is taller than designed: its "Close" gets a row of its own
    // below the help lines' boxes instead of lying on their colour box.
    frame_ = frame(c, "Frame2", "Printer", 630, 1320, 4215, 5805);
    frame_->setBackColour(kPanel);
    Frame* f = frame_;
    auto styleBox = [this, f](const QString& name, const QString& text, int left, int top) {
        return addBox(f, name, text, left, top, 555, false);
    };
    auto line = [f](const QString& name, int top) {
        auto* l = new QFrame(f);
        l->setFrameShape(QFrame::HLine);
        place(l, name, 60, top, 4095, 30);
    };
    label(f, "Label14", "Curves", 120, 240)->setForeColour(kRed);
    label(f, "Label55", "Curve       1              2 - 6", 1800, 240);
    label(f, "Label43", "Lactate", 120, 570);
    label(f, "Label42", "Width", 960, 570);
    styleBox("Text40", "", 1560, 540);
    label(f, "Label35", "Color", 2160, 570);
    styleBox("Text34", "4", 2760, 540);
    styleBox("Text47", "11", 3420, 540);
    label(f, "Label44", "Pulse", 120, 930);
    label(f, "Label29", "Width", 960, 930);
    styleBox("Text26", "4", 1560, 900);
    label(f, "Label31", "Color", 2160, 930);
    styleBox("Text30", "1", 2760, 900);
    styleBox("Text48", "2", 3420, 900);
    line("Line1", 1260);
    label(f, "Label22", "Marks", 120, 1350)->setForeColour(kRed);
    struct Row { const char* label; const char* caption; const char* box; const char* text; };
    const Row marks[] = {
        {"Label32", "Color(lactate)", "Text31", "4"}, {"Label38", "Fill color", "Text37", "4"},
        {"Label27", "Size", "Text27", "0.05"},        {"Label36", "Color(Hr)", "Text35", "1"},
        {"Label28", "Width", "Text28", "1"},          {"Label37", "Fill color", "Text36", "1"},
        {"Label33", "Type(0-8)", "Text32", "0"},
    };
    int top = 1620;
    for (const auto& r : marks) {
        label(f, r.label, r.caption, 960, top + 30);
        styleBox(r.box, r.text, 2760, top);
        top += 330;
    }
    line("Line2", top + 30);
    top += 90;
    label(f, "Label39", "Lactate lines", 120, top)->setForeColour(kRed);
    label(f, "Label40", "Width", 960, top + 300);
    styleBox("Text38", "4", 1560, top + 270);
    label(f, "Label41", "Color(0-15)", 2160, top + 300);
    styleBox("Text39", "2", 3420, top + 270);
    top += 630;
    line("Line3", top);
    label(f, "Label26", "Help lines", 120, top + 60)->setForeColour(kRed);
    label(f, "Label30", "Width", 960, top + 360);
    styleBox("Text29", "1", 1560, top + 330);
    label(f, "Label34", "Color(0-15)", 2160, top + 360);
    styleBox("Text33", "0", 3420, top + 330);
    Button* closeButton = button(f, "Command13", "Close", 3060, 5370, 975, 315);
    closeButton->setEnabled(false);
    closeButton->onClick = [this] { close(); };
    fillCaptions(f);
    wirePreviews(nullptr);
}

void PrinterStylePanel::enableClose() { frame_->findChild<Button*>("Command13")->setEnabled(true); }

}  // namespace harvel
