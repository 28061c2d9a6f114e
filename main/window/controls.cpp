#include "window/controls.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <cstdio>

#include "core/failure.h"

namespace harvel {
namespace {

// Runs a key handler over a key event; returns the event to pass on, or
// nullptr when the key is dropped. `storage` keeps a replaced event alive.
QKeyEvent* filterKey(QKeyEvent* e, const KeyHandler& handler, std::unique_ptr<QKeyEvent>& storage) {
    if (!handler || e->text().size() != 1) return e;
    QChar typed = e->text().at(0);
    QChar result = handler(typed);
    if (result.isNull()) return nullptr;
    if (result == typed) return e;
    storage = std::make_unique<QKeyEvent>(e->type(), 0, e->modifiers(), QString(result), e->isAutoRepeat(), e->count());
    return storage.get();
}

// True when the key is the shortcut of an enabled menu item of the window: the
// menu takes it, also from a box that would use it itself (Ctrl+A, "Only Hr" >
// "Yes", is no select-all here).
bool isMenuShortcut(QWidget* w, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride) return false;
    const QKeySequence typed(static_cast<QKeyEvent*>(e)->keyCombination());
    for (QAction* a : w->window()->findChildren<QAction*>())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == typed) return true;
    return false;
}

}  // namespace

void HandlerEdge::run(const Handler& handler) noexcept {
    if (!handler) return;
    try {
        handler();
    } catch (...) {
        if (writing_ > 0) {
            if (!caught_) caught_ = std::current_exception();
            return;
        }
        // The user's change: the handler has ended where it failed. A step
        // failure is the handler's own way of ending; anything else is told.
        try {
            throw;
        } catch (const StepFailure&) {
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Harvel: a handler failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Harvel: a handler failed\n");
        }
    }
}

bool TextBox::event(QEvent* e) {
    if (isMenuShortcut(this, e)) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

bool MemoBox::event(QEvent* e) {
    if (isMenuShortcut(this, e)) {
        e->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { edge_.run(onChange); });
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> replaced;
    if (QKeyEvent* pass = filterKey(e, onKeyPress, replaced)) QLineEdit::keyPressEvent(pass);
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    edge_.run(onGotFocus);
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another window or a popup menu taking the keyboard is no lost focus: the
    // box still holds the window's focus when the window is active again.
    const bool away = e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (!away) edge_.run(onLostFocus);
}

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] { edge_.run(onChange); });
}

void MemoBox::setText(const QString& t) {
    if (t != toPlainText()) edge_.write([&] { setPlainText(t); });
}

void MemoBox::keyPressEvent(QKeyEvent* e) {
    std::unique_ptr<QKeyEvent> replaced;
    if (QKeyEvent* pass = filterKey(e, onKeyPress, replaced)) QPlainTextEdit::keyPressEvent(pass);
}

void Label::setCaption(const QString& c) {
    if (c == text()) return;
    setText(c);
    if (onChange) onChange();
}

void Label::setForeColour(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

void Label::setBackColour(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

Button::Button(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { edge_.run(onClick); });
}

void Button::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    edge_.run(onGotFocus);
}

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    setAutoExclusive(false);
    // A user's click chooses the option (a click on a chosen one chooses it again).
    connect(this, &QRadioButton::clicked, this, [this] { edge_.run([this] { setValue(true); }); });
}

void OptionButton::setValue(bool chosen) {
    if (!chosen) {
        setChecked(false);
        return;
    }
    if (group_)
        for (OptionButton* other : *group_)
            if (other != this) other->setChecked(false);
    setChecked(true);
    if (onClick) onClick();
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, [this] { edge_.run(onClick); });
}

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

template <class F>
void Slider::asUser(F&& f) {
    ++userInput_;
    f();
    --userInput_;
}

void Slider::sliderChange(SliderChange change) {
    QSlider::sliderChange(change);
    if (change == SliderValueChange && userInput_ > 0) edge_.run(onScroll);
}

void Slider::keyPressEvent(QKeyEvent* e) { asUser([&] { QSlider::keyPressEvent(e); }); }
void Slider::mousePressEvent(QMouseEvent* e) { asUser([&] { QSlider::mousePressEvent(e); }); }
void Slider::mouseMoveEvent(QMouseEvent* e) { asUser([&] { QSlider::mouseMoveEvent(e); }); }
void Slider::mouseReleaseEvent(QMouseEvent* e) {
    asUser([&] { QSlider::mouseReleaseEvent(e); });
    edge_.run(onRelease);
}
void Slider::wheelEvent(QWheelEvent* e) { asUser([&] { QSlider::wheelEvent(e); }); }
void Slider::timerEvent(QTimerEvent* e) { asUser([&] { QSlider::timerEvent(e); }); }

void Frame::setCaptionColour(const QColor& c) {
    captionColour_ = c;
    update();
}

void Frame::paintEvent(QPaintEvent* e) {
    if (!captionColour_.isValid()) {
        QGroupBox::paintEvent(e);
        return;
    }
    // The frame drawn as a group box draws itself, with the caption's colour
    // in the palette of this drawing only (the controls inside keep theirs).
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::WindowText, captionColour_);
    option.textColor = captionColour_;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

void Frame::setBackColour(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    connect(this, &QComboBox::activated, this, [this] { edge_.run(onClick); });
    connect(this, &QComboBox::editTextChanged, this, [this] { edge_.run(onChange); });
}

}  // namespace harvel
