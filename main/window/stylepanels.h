// The "Screen" and "Printer" panels: the style values of the chart on the
// screen and on paper, each box with the colour preview beside it.
//
// Each colour box shows its value while the user types: a swatch's fill or
// background, or the text colour of the box's label; the screen background
// box also colours the chart itself. A text that is not a palette index
// (empty, not a number, outside 0..15 after rounding) leaves the preview as it
// was, so typing through an intermediate state is harmless.
#pragma once

#include <QObject>
#include <map>

#include "window/controls.h"

namespace harvel {

namespace chart { class ChartBox; }

class StylePanel : public QObject {
    Q_OBJECT
public:
    // The box of a style value by its objectName ("Text22".."Text48", "Text59").
    bool holds(const QString& box) const { return boxes_.count(box) != 0; }
    QString text(const QString& box) const;
    void setText(const QString& box, const QString& text);

    void open();
    void close();

protected:
    explicit StylePanel(QObject* parent) : QObject(parent) {}
    TextBox* addBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    bool centred);
    // Wires the previews of this panel's boxes and shows their colours.
    void wirePreviews(chart::ChartBox* chart);
    Frame* frame_{};

private:
    std::map<QString, TextBox*> boxes_;
};

class ScreenStylePanel : public StylePanel {
    Q_OBJECT
public:
    ScreenStylePanel(QWidget* client, chart::ChartBox& chart);
    // Shows the lactate colour's caption in the colour of the heart-rate line.
    void colourHeartRateCaption();
};

class PrinterStylePanel : public StylePanel {
    Q_OBJECT
public:
    explicit PrinterStylePanel(QWidget* client);
    void enableClose();
};

}  // namespace harvel
