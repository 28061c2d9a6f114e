/*
 * Builds the Screen and Printer style panels lazily. Until open() first builds a frame, each box's
 * text lives in values_ together with its last valid colour preview, and text() and setText() work
 * on that store instead of a widget. Building creates the boxes from the stored texts and wires
 * each box's change rule to its preview target. It then repaints the previews that were kept while
 * the panel was unbuilt. The Screen panel takes the first eleven style boxes and the chart; the
 * Printer panel takes the rest, gets no chart and places its tab stops after the Screen panel's.
 */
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
    // Nothing moves when the captions already end left of the column.
    if (by <= 0) return;
    int right = 0;
    for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A control that starts exactly at `from` moves too, so the column's own boxes shift with
        // it. `right` is measured after the move.
        if (w->x() >= from) w->move(w->x() + by, w->y());
        right = std::max(right, w->geometry().right());
    }
    // The panel only grows, keeping px(120) of margin past the rightmost control. It never
    // shrinks.
    if (right + px(120) > panel->width()) panel->resize(right + px(120), panel->height());
}

// Where the row captions of a column end, and a little room after them.
int captionsEnd(QWidget* panel, std::initializer_list<const char*> captions) {
    int end = 0;
    // Missing captions are ignored; when none is found the result is just px(60).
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

// The longest text a box holds; longer ones are cut, as the box cuts them.
constexpr int kBoxMaxLength = 32767;

StylePanel::StylePanel(QWidget* client, std::span<const chart::StyleBoxInfo> boxes, chart::ChartBox* chart,
                       const StylePanel* tabsAfter)
    : QObject(client), client_(client), chart_(chart), tabsAfterPanel_(tabsAfter),
      tabsAfter_(tabsAfter ? nullptr : layout::lastTabStop(client->window())) {
    // The panel starts with its form defaults, their colours previewed.
    for (const chart::StyleBoxInfo& info : boxes) {
        // operator[] creates an entry for every box in the span. Later lookups use at(), which
        // throws for a name outside the span.
        Value& value = values_[info.box];
        value.text = info.formDefault;
        preview(value, info);
    }
}

QString StylePanel::text(const QString& box) const {
    // Once the panel is built, the box alone holds the text; values_ is no longer updated from
    // then on.
    return built() ? boxes_.at(box)->text() : values_.at(box).text;
}

void StylePanel::setText(const QString& box, const QString& text) {
    if (built()) {
        boxes_.at(box)->setText(text);
        return;
    }
    Value& value = values_.at(box);
    // The text is cut before comparing: a 40000-character text is stored as its first 32767
    // characters and compared in that form.
    const QString kept = text.left(kBoxMaxLength);
    if (kept == value.text) return;  // as in the box, an unchanged text changes nothing
    value.text = kept;
    preview(value, *chart::styleBoxInfo(str(box)));
}

void StylePanel::preview(Value& value, const chart::StyleBoxInfo& info) {
    if (info.preview == chart::PreviewKind::None) return;
    const std::optional<chart::Colour> c = chart::previewColour(str(value.text));
    // An invalid text keeps the previous preview, so value.preview holds either the last valid
    // colour or nothing.
    if (!c) return;
    value.preview = chart::toQColor(*c);
    // Only a panel given a chart recolours it; the Printer panel passes nullptr.
    if (info.preview == chart::PreviewKind::ChartAndBackground && chart_) chart_->setBackgroundColour(*c);
}

QWidget* StylePanel::lastTabStop() const {
    // A built panel with at least one tab stop answers with its own last stop. Otherwise the
    // answer is the followed panel's last stop, then the saved window stop, which may be null.
    if (built())
        if (const QList<QWidget*> stops = tabStopsOf(frame_); !stops.isEmpty()) return stops.last();
    return tabsAfterPanel_ ? tabsAfterPanel_->lastTabStop() : tabsAfter_.data();
}

void StylePanel::open() {
    if (!built()) {
        // The anchor must be read before build(). Afterwards built() is true, and lastTabStop()
        // would return the new frame's own stop.
        QWidget* after = lastTabStop();
        build();
        placeInTabOrder(frame_, after);
    }
    frame_->show();
    // raise() puts the frame above its siblings in the client, such as the other panel.
    frame_->raise();
}

void StylePanel::close() {
    // The frame is only hidden, never destroyed, so texts and previews stay for the next open().
    // Closing an unbuilt panel does nothing.
    if (built()) frame_->hide();
}

TextBox* StylePanel::addBox(QWidget* parent, const QString& name, int left, int top, int width, bool centred) {
    // Each box starts with its stored text and is registered under its name, so text() and
    // setText() reach it from then on.
    TextBox* t = box(parent, name, values_.at(name).text, left, top, width, 285, centred);
    boxes_[name] = t;
    return t;
}

void StylePanel::wirePreviews() {
    // This runs after every box is added. A name in values_ without a box would make boxes_.at()
    // throw.
    for (const auto& [name, value] : values_) {
        const chart::StyleBoxInfo& info = *chart::styleBoxInfo(str(name));
        if (info.preview == chart::PreviewKind::None) continue;
        TextBox* box = boxes_.at(name);
        QWidget* target = frame_->findChild<QWidget*>(info.previewTarget);
        // A box whose preview target is missing from the frame gets no change rule.
        if (!target) continue;
        const chart::PreviewKind kind = info.preview;
        chart::ChartBox* chart = chart_;
        box->onChange = [box, target, kind, chart] {
            const std::optional<chart::Colour> c = chart::previewColour(str(box->text()));
            if (!c) return;
            const QColor colour = chart::toQColor(*c);
            switch (kind) {
            case chart::PreviewKind::TextColour: textColourOf(target, colour); break;
            case chart::PreviewKind::ChartAndBackground:
                if (chart) chart->setBackgroundColour(*c);
                fillWith(target, colour);
                break;
            case chart::PreviewKind::Background:
            case chart::PreviewKind::Fill: fillWith(target, colour); break;
            case chart::PreviewKind::None: break;
            }
        };
        // The previews show what they showed while the panel was closed; the
        // chart already has the background colour.
        if (!value.preview) continue;
        // The new rule is installed but not run, so the stored preview is painted here directly.
        // TextColour colours the caption; every other kind fills the target.
        if (kind == chart::PreviewKind::TextColour)
            textColourOf(target, *value.preview);
        else
            fillWith(target, *value.preview);
    }
}

ScreenStylePanel::ScreenStylePanel(QWidget* client, chart::ChartBox& chart)
    : StylePanel(client, std::span(chart::styleBoxes()).first(11), &chart, nullptr) {}

void ScreenStylePanel::build() {
    frame_ = frame(client_, "Frame1", "Screen", 180, 1410, 4695, 4395);
    frame_->setBackColour(kPanel);
    Frame* f = frame_;
    auto styleBox = [this, f](const QString& name, int left, int top, bool centred) {
        return addBox(f, name, left, top, 615, centred);
    };
    // The heading spans the row captions too: "Curve" heads them, "1" and
    // "2  -  6" the boxes of the first and the later curves.
    HeadingLabel* curves = heading(f, "Label53", " Curve             1                         2  -  6", 120, 240, 4080, 255);
    curves->setForeColour(kRed);
    Label* lactateRow = label(f, "Label51", "Lactate", 120, 540);
    curves->setColumns({lactateRow, styleBox("Text44", 1440, 510, false), styleBox("Text43", 2760, 510, false)});
    swatch(f, "Shape1", 2100, 510, 345, 285);
    swatch(f, "Shape2", 3420, 510, 345, 285);
    label(f, "Label5", "Pulse", 120, 900);
    styleBox("Text45", 1440, 870, false);
    styleBox("Text46", 2760, 870, false);
    swatch(f, "Shape3", 2100, 870, 345, 285);
    swatch(f, "Shape4", 3420, 870, 345, 285);
    label(f, "Label54", "Color(0-15)", 1440, 1200)->setForeColour(kBlue);
    label(f, "Label52", "Width", 120, 1530);
    styleBox("Text22", 1440, 1500, true);
    label(f, "Label6", "Circles", 120, 1890);
    label(f, "Label7", "Size", 840, 1890);
    styleBox("Text23", 1440, 1860, false);
    label(f, "Label8", "Width", 840, 2250);
    styleBox("Text24", 1440, 2220, true);
    label(f, "Label9", "Helplines", 120, 2610);
    label(f, "Label47", "Width", 840, 2610);
    styleBox("Text25", 1440, 2580, true);
    label(f, "Label45", "Threshold", 120, 2970);
    label(f, "Label46", "Color(0-15)", 840, 2970);
    styleBox("Text41", 2100, 2940, true);
    swatch(f, "Frame6", 2820, 2985, 1155, 195);
    label(f, "Label48", "Background", 120, 3330);
    label(f, "Label49", "Color(0-15)", 840, 3330);
    styleBox("Text42", 2100, 3300, true);
    swatch(f, "Frame8", 2820, 3345, 1155, 195);
    label(f, "Label74", "Tempo axis", 120, 3690);
    label(f, "Label75", "Color(0-15)", 840, 3690);
    styleBox("Text59", 2100, 3660, true);
    swatch(f, "Frame9", 2820, 3705, 1155, 195);
    button(f, "Command12", "Close", 3360, 3990, 975, 315)->onClick = [this] { close(); };
    // Wider fonts than the designer's would run each caption into the next:
    // the columns right of a caption column move right until it fits.
    int from = px(840);
    // Example: if the longest first-column caption ends at px(800), the end is px(860), and
    // everything from px(840) moves right by px(20). A negative difference moves nothing.
    pushRight(f, from, captionsEnd(f, {"Label51", "Label5", "Label52", "Label6", "Label9", "Label45", "Label48", "Label74"}) - from);
    // Each later column's start is read after the previous push, so the shifts add up from left to
    // right.
    from = f->findChild<QWidget*>("Text22")->x();
    pushRight(f, from, captionsEnd(f, {"Label7", "Label8", "Label47"}) - from);
    from = f->findChild<QWidget*>("Text41")->x();
    pushRight(f, from, captionsEnd(f, {"Label46", "Label49", "Label75"}) - from);
    fillCaptions(f);
    wirePreviews();
    // A caption colour set before the panel was built is applied now.
    if (heartRateCaptionColour_) textColourOf(f->findChild<Label*>("Label54"), *heartRateCaptionColour_);
}

void ScreenStylePanel::colourHeartRateCaption() {
    // Text45 is read through text(), so this works whether the panel is built or not.
    // paletteColourOf returns a colour for any text, so a colour is always stored.
    const chart::Colour c = chart::paletteColourOf(str(text("Text45")));
    heartRateCaptionColour_ = QColor(chart::redOf(c), chart::greenOf(c), chart::blueOf(c));
    if (built()) textColourOf(frame_->findChild<Label*>("Label54"), *heartRateCaptionColour_);
}

PrinterStylePanel::PrinterStylePanel(QWidget* client, const StylePanel& screen)
    : StylePanel(client, std::span(chart::styleBoxes()).subspan(11), nullptr, &screen) {}

void PrinterStylePanel::build() {
    // The panel is taller than designed: its "Close" gets a row of its own
    // below the help lines' boxes instead of lying on their colour box.
    frame_ = frame(client_, "Frame2", "Printer", 630, 1320, 4215, 5805);
    frame_->setBackColour(kPanel);
    Frame* f = frame_;
    auto styleBox = [this, f](const QString& name, int left, int top) {
        return addBox(f, name, left, top, 555, false);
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
    styleBox("Text40", 1560, 540);
    label(f, "Label35", "Color", 2160, 570);
    styleBox("Text34", 2760, 540);
    styleBox("Text47", 3420, 540);
    label(f, "Label44", "Pulse", 120, 930);
    label(f, "Label29", "Width", 960, 930);
    styleBox("Text26", 1560, 900);
    label(f, "Label31", "Color", 2160, 930);
    styleBox("Text30", 2760, 900);
    styleBox("Text48", 3420, 900);
    line("Line1", 1260);
    label(f, "Label22", "Marks", 120, 1350)->setForeColour(kRed);
    struct Row { const char* label; const char* caption; const char* box; };
    const Row marks[] = {
        {"Label32", "Color(lactate)", "Text31"}, {"Label38", "Fill color", "Text37"},
        {"Label27", "Size", "Text27"},           {"Label36", "Color(Hr)", "Text35"},
        {"Label28", "Width", "Text28"},          {"Label37", "Fill color", "Text36"},
        {"Label33", "Type(0-8)", "Text32"},
    };
    // Mark rows are 330 apart from 1620. After seven rows top is 3930, and the second line is
    // drawn at 3960.
    int top = 1620;
    for (const auto& r : marks) {
        label(f, r.label, r.caption, 960, top + 30);
        styleBox(r.box, 2760, top);
        top += 330;
    }
    line("Line2", top + 30);
    top += 90;
    label(f, "Label39", "Lactate lines", 120, top)->setForeColour(kRed);
    label(f, "Label40", "Width", 960, top + 300);
    styleBox("Text38", 1560, top + 270);
    label(f, "Label41", "Color(0-15)", 2160, top + 300);
    styleBox("Text39", 3420, top + 270);
    // top is 4650 here, so the help-line boxes sit at 4980. Close, at 5370, gets a row of its own
    // below them.
    top += 630;
    line("Line3", top);
    label(f, "Label26", "Help lines", 120, top + 60)->setForeColour(kRed);
    label(f, "Label30", "Width", 960, top + 360);
    styleBox("Text29", 1560, top + 330);
    label(f, "Label34", "Color(0-15)", 2160, top + 360);
    styleBox("Text33", 3420, top + 330);
    Button* closeButton = button(f, "Command13", "Close", 3060, 5370, 975, 315);
    // An enableClose() call made before building is kept in closeEnabled_ and applied here.
    closeButton->setEnabled(closeEnabled_);
    closeButton->onClick = [this] { close(); };
    fillCaptions(f);
    wirePreviews();
}

void PrinterStylePanel::enableClose() {
    closeEnabled_ = true;
    // Before building, only the flag changes; afterwards the existing button is enabled as well.
    if (built()) frame_->findChild<Button*>("Command13")->setEnabled(true);
}

}  // namespace harvel
