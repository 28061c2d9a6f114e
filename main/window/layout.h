// Building blocks of the window's layout: controls placed as the designer
// laid them out. Positions are designer twips, turned into pixels by px().
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "window/controls.h"

class QPainter;

namespace harvel::layout {

inline const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kDarkBlue(0, 0, 128), kWhite(255, 255, 255);
inline const QColor kPanel(192, 192, 255), kCellPercent(255, 255, 192);

template <class W>
W* place(W* w, const QString& name, int left, int top, int width = 0, int height = 0) {
    w->setObjectName(name);
    if (width > 0 && height > 0)
        w->setGeometry(px(left), px(top), px(width), px(height));
    else {
        w->adjustSize();
        w->move(px(left), px(top));
    }
    return w;
}

QFont fontOf(double points, bool bold = false);
// Gives a hidden control its font when it is first shown: until then the
// font's glyphs need not be loaded.
void setFontWhenShown(QWidget* w, const QFont& font);

// For a panel whose controls are made when it first opens: the window's last
// tab stop when the panel is set up, and then the panel's tab stops moved
// right after it, where they would stand had they been made at set-up.
QWidget* lastTabStop(QWidget* window);
void placeInTabOrder(QWidget* panel, QWidget* after);
// The controls inside a panel that Tab stops at, in tab order.
QList<QWidget*> tabStopsOf(QWidget* panel);

Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 0,
             int height = 0);

// A label drawn as a white box with a single border (read-outs, table cells).
Label* cell(QWidget* parent, const QString& name, int left, int top, int width, int height, const QColor& back,
            Qt::Alignment align = Qt::AlignCenter);

TextBox* box(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
             bool centred = false);

Button* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 1215,
               int height = 345);

// A frame placed as designed; `made` is a frame of a kind of its own, or a new Frame.
Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height,
             Frame* made = nullptr);

// A small filled rectangle that previews a colour.
QWidget* swatch(QWidget* parent, const QString& name, int left, int top, int width, int height);

// Text colour of a control (WindowText of its palette).
void setTextColour(QWidget* w, const QColor& c);

// The headings in a caption, each to stand over its column: the words parted
// by three spaces or more ("2  -  6" stays one heading).
QStringList headingsOf(const QString& caption);

// Pixel spans (left, right) of columns, in the painter's coordinates.
using ColumnSpans = std::vector<std::pair<int, int>>;

// Draws the headings in the painter's font and pen, each centred over its
// column and never starting left of it, in the band from top of height.
void drawHeadings(QPainter& painter, const QStringList& headings, const ColumnSpans& columns, int top, int height);

// A heading label. With columns, its caption's headings stand over them (the
// caption itself stays as it is, for whatever reads it); without, a caption
// too wide for one line breaks between words only, never inside a unit.
class HeadingLabel : public Label {
public:
    using Label::Label;
    // Controls beside the label (same container) whose columns the headings head.
    void setColumns(std::vector<QWidget*> columns) { columns_ = std::move(columns); }
    // The caption's lines as drawn when it breaks between words.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<QWidget*> columns_;
};

HeadingLabel* heading(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                      int height);

}  // namespace harvel::layout
