// The "Screen" and "Printer" panels: the colour previews of their colour boxes.
//
// Each colour box shows its value beside it while the user types: a swatch's
// fill or background, or the text colour of the box's label; the background
// box also colours the chart itself. A text that is not a palette index
// (empty, not a number, outside 0..15 after rounding) leaves the preview as it
// was, so typing through an intermediate state is harmless.
#include <QPalette>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "window/mainwindow.h"

namespace harvel {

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
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

}  // namespace

void MainWindow::wireStylePanels() {
    for (const chart::StyleBoxInfo& info : chart::styleBoxes()) {
        if (info.preview == chart::PreviewKind::none) continue;
        TextBox* box = styleBox.at(info.box);
        QWidget* target = findChild<QWidget*>(info.previewTarget);
        if (!target) continue;
        const chart::PreviewKind kind = info.preview;
        box->onChange = [this, box, target, kind] {
            const std::optional<chart::Colour> c = chart::previewColour(box->text().toStdString());
            if (!c) return;
            const QColor colour = chart::toQColor(*c);
            switch (kind) {
            case chart::PreviewKind::textColour: textColourOf(target, colour); break;
            case chart::PreviewKind::chartAndBackground:
                lakta->setBackgroundColour(*c);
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

}  // namespace harvel
