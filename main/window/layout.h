// Building blocks of the window's layout: controls placed as the designer
// laid them out. Positions are designer twips, turned into pixels by px().
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "window/controls.h"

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

Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 0,
             int height = 0);

// A label drawn as a white box with a single border (read-outs, table cells).
Label* cell(QWidget* parent, const QString& name, int left, int top, int width, int height, const QColor& back,
            Qt::Alignment align = Qt::AlignCenter);

TextBox* box(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
             bool centred = false);

Button* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 1215,
               int height = 345);

Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height);

// A small filled rectangle that previews a colour.
QWidget* swatch(QWidget* parent, const QString& name, int left, int top, int width, int height);

// Text colour of a control (WindowText of its palette).
void setTextColour(QWidget* w, const QColor& c);

}  // namespace harvel::layout
