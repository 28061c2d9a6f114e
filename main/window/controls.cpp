#include "window/controls.h"

#include <QAction>
#include <QKeyEvent>
#include <QStyleOptionGroupBox>
#include <QPainter>
#include <algorithm>
#include <array>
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

namespace {

// The group-box look, drawn with opaque fills only: a dark outer line, a light
// inner line, a slightly darker inside and rounded corners. The shades are
// those of the platform style's group box over the frame's own background.
void drawFrameBox(QPainter& painter, const QRect& r, const QColor& back) {
    if (r.width() < 6 || r.height() < 6) return;
    // `amount` out of 239 darkens the background as the style's translucent
    // border does over its usual background.
    auto shade = [&back](int amount) {
        const auto part = [amount](int v) { return v * (239 - amount) / 239; };
        return QColor(part(back.red()), part(back.green()), part(back.blue()));
    };
    auto outline = [&painter](const QRect& box, const QColor& c) {
        painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), c);
        painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), c);
        painter.fillRect(QRect(box.left(), box.top() + 1, 1, box.height() - 2), c);
        painter.fillRect(QRect(box.right(), box.top() + 1, 1, box.height() - 2), c);
    };
    painter.fillRect(r.adjusted(2, 2, -2, -2), shade(3));
    outline(r, shade(24));
    outline(r.adjusted(1, 1, -1, -1), shade(7));
    // Each corner: the corner pixel, its two neighbours on the edges, the next
    // two, and the pixel diagonally inside.
    const QColor cornerPixel = shade(10), nextToCorner = shade(30), second = shade(27), inside = shade(17);
    for (const auto& [x, y, dx, dy] : {std::array{r.left(), r.top(), 1, 1}, std::array{r.right(), r.top(), -1, 1},
                                      std::array{r.left(), r.bottom(), 1, -1}, std::array{r.right(), r.bottom(), -1, -1}}) {
        painter.fillRect(QRect(x, y, 1, 1), cornerPixel);
        painter.fillRect(QRect(x + dx, y, 1, 1), nextToCorner);
        painter.fillRect(QRect(x, y + dy, 1, 1), nextToCorner);
        painter.fillRect(QRect(x + 2 * dx, y, 1, 1), second);
        painter.fillRect(QRect(x, y + 2 * dy, 1, 1), second);
        painter.fillRect(QRect(x + dx, y + dy, 1, 1), inside);
    }
}

}  // namespace

void Frame::paintEvent(QPaintEvent*) {
    // The box is drawn here rather than by the style, whose stretched border
    // picture costs more than the rest of the window's first paint; the
    // caption is the style's.
    QPainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Where the style puts its box: below the caption's band, inside the
    // frame's area by one pixel on the left and at the top.
    constexpr int kTopGap = 3;
    const int band = title().isEmpty() && !isCheckable()
                         ? 0
                         : std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this),
                                    option.fontMetrics.height());
    const QRect area = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    drawFrameBox(painter, area.adjusted(1, band + kTopGap + 1, 0, 0), palette().color(backgroundRole()));
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
    paintCaption(painter, option);
}

void Frame::paintCaption(QPainter& painter, QStyleOptionGroupBox& option) {
    // The caption's colour goes into the palette of this drawing only (the
    // controls inside keep theirs).
    if (captionColour_.isValid()) {
        option.palette.setColor(QPalette::WindowText, captionColour_);
        option.textColor = captionColour_;
    }
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

void Frame::setBackColour(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

namespace {

// The text line of a value list: Return or Enter there neither adds the
// typed text to the list nor chooses an entry; only the list chooses.
class ComboLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->ignore();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

}  // namespace

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    // Editable from the start. setEditable() would also make the drop-down
    // list at once, in the menu form of a box that can't be typed in; given
    // its own line edit the box makes the list when it is first opened.
    setInsertPolicy(QComboBox::NoInsert);
    auto* edit = new ComboLine(this);
    edit->setPalette(palette());
    setLineEdit(edit);
    connect(this, &QComboBox::activated, this, [this] { edge_.run(onClick); });
    connect(this, &QComboBox::editTextChanged, this, [this] { edge_.run(onChange); });
}

}  // namespace harvel
