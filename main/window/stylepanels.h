// The "Screen" and "Printer" panels: the style values of the chart on the
// screen and on paper, each box with the colour preview beside it.
//
// Each colour box shows its value while the user types: a swatch's fill or
// background, or the text colour of the box's label; the screen background
// box also colours the chart itself. A text that is not a palette index
// (empty, not a number, outside 0..15 after rounding) leaves the preview as it
// was, so typing through an intermediate state is harmless.
//
// A panel's controls are made when it first opens: until then the panel keeps
// its values and the colour each preview would show, and the background box
// colours the chart as it would from the panel.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <map>
#include <optional>
#include <span>

#include "chart/style.h"
#include "window/controls.h"

namespace harvel {

namespace chart { class ChartBox; }

class StylePanel : public QObject {
    Q_OBJECT
public:
    // The box of a style value by its objectName ("Text22".."Text48", "Text59").
    bool holds(const QString& box) const { return values_.count(box) != 0; }
    QString text(const QString& box) const;
    void setText(const QString& box, const QString& text);

    // Makes the panel's controls on first use, then shows it over the window.
    void open();
    void close();
    bool built() const { return frame_ != nullptr; }
    // The panel's last tab stop; before it is built, the one it will follow.
    QWidget* lastTabStop() const;

protected:
    // The panel of `boxes`, on `client`; `chart` takes the background box's
    // colour. Its tab stops follow `tabsAfter`, or the window's last one.
    StylePanel(QWidget* client, std::span<const chart::StyleBoxInfo> boxes, chart::ChartBox* chart,
               const StylePanel* tabsAfter);
    // Makes frame_ and the controls on it.
    virtual void build() = 0;
    // A box made with the panel's value for it.
    TextBox* addBox(QWidget* parent, const QString& name, int left, int top, int width, bool centred);
    // Wires the previews of this panel's boxes and shows their colours.
    void wirePreviews();
    QWidget* client_;
    Frame* frame_{};

private:
    struct Value {
        QString text;
        std::optional<QColor> preview;  // the colour last shown for the text
    };
    // Notes the colour the box's preview shows for its text; the background
    // box also colours the chart.
    void preview(Value& value, const chart::StyleBoxInfo& info);

    chart::ChartBox* chart_;
    const StylePanel* tabsAfterPanel_;
    QPointer<QWidget> tabsAfter_;
    std::map<QString, Value> values_;   // until the panel is built
    std::map<QString, TextBox*> boxes_;  // once it is
};

class ScreenStylePanel : public StylePanel {
    Q_OBJECT
public:
    ScreenStylePanel(QWidget* client, chart::ChartBox& chart);
    // Shows the lactate colour's caption in the colour of the heart-rate line.
    void colourHeartRateCaption();

protected:
    void build() override;

private:
    std::optional<QColor> heartRateCaptionColour_;
};

class PrinterStylePanel : public StylePanel {
    Q_OBJECT
public:
    // Its tab stops follow the Screen panel's.
    PrinterStylePanel(QWidget* client, const StylePanel& screen);
    void enableClose();

protected:
    void build() override;

private:
    bool closeEnabled_ = false;  // "Close" is enabled once the menu has opened the panel
};

}  // namespace harvel
