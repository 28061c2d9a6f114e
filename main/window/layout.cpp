#include "window/layout.h"

#include <QPalette>

namespace harvel::layout {

QFont fontOf(double points, bool bold) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* l = new Label(parent);
    l->setText(caption);
    place(l, name, left, top, width, height);
    // The platform's font may be wider than the designer's: never cut a caption.
    if (width > 0 && !caption.isEmpty() && l->sizeHint().width() > l->width()) l->resize(l->sizeHint().width(), l->height());
    return l;
}

Label* cell(QWidget* parent, const QString& name, int left, int top, int width, int height, const QColor& back,
            Qt::Alignment align) {
    auto* l = label(parent, name, QString(), left, top, width, height);
    l->setFrameShape(QFrame::Box);
    l->setBackColour(back);
    l->setAlignment(align);
    return l;
}

TextBox* box(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height,
             bool centred) {
    auto* t = new TextBox(parent);
    t->setText(text);
    if (centred) t->setAlignment(Qt::AlignCenter);
    return place(t, name, left, top, width, height);
}

Button* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* b = new Button(parent);
    b->setText(caption);
    return place(b, name, left, top, width, height);
}

Frame* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height) {
    auto* f = new Frame(parent);
    f->setCaption(caption);
    return place(f, name, left, top, width, height);
}

QWidget* swatch(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* w = new QWidget(parent);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, kDarkBlue);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return place(w, name, left, top, width, height);
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

}  // namespace harvel::layout
