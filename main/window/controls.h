// The window's controls and their event rules.
//
// - Writing a text box from code runs its Change handler at once, nested,
//   and only when the text really changes.
// - Setting an option button to chosen from code runs its Click handler, as a
//   click does; unchoosing runs nothing. Options of one group exclude each
//   other, but a group may have no chosen option.
// - A check box runs its Click handler on every change of its value.
// - Sliders run their scroll handler for user actions only and their release
//   handler on mouse release.
// - A label with a Change handler raises it when its caption changes.
// - No exception ever unwinds through Qt: a handler that fails inside a
//   signal or an event is caught at the slot's edge (HandlerEdge).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace harvel {

using Handler = std::function<void()>;
// A key handler may replace the typed character; returning QChar() drops it.
using KeyHandler = std::function<QChar(QChar)>;

// The edge between Qt and a control's handlers. A handler that fails inside a
// Qt signal or event is caught here, so no exception unwinds through Qt's
// frames. What follows is decided by the handler's own failure mode, which
// has already ended it, and by who changed the control:
// - code that wrote the control (setText, setValue) gets the failure back
//   once Qt's call has returned, and its own failure mode goes on from there
//   (a step in skip mode is skipped, a procedure in exit mode ends);
// - a change the user made has no writer: the failed handler has ended and
//   nothing else happens.
class HandlerEdge {
public:
    // Runs `handler` from inside Qt; never throws.
    void run(const Handler& handler) noexcept;

    // Runs a Qt call that raises handlers; rethrows the first failure of a
    // handler run inside it once the call has returned.
    template <class F>
    void write(F&& qtCall) {
        std::exception_ptr outer = std::exchange(caught_, nullptr);
        ++writing_;
        try {
            qtCall();
        } catch (...) {  // Qt's own failure, not a handler's
            --writing_;
            caught_ = outer;
            throw;
        }
        --writing_;
        std::exception_ptr failure = std::exchange(caught_, outer);
        if (failure) std::rethrow_exception(failure);
    }

private:
    int writing_ = 0;
    std::exception_ptr caught_;
};

// Twips of the designer to pixels: 15 twips a pixel.
constexpr int px(int twips) { return (twips + 7) / 15; }

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString text() const { return QLineEdit::text(); }
    void setText(const QString& t) {
        edge_.write([&] { QLineEdit::setText(t); });
    }
    Handler onChange, onGotFocus, onLostFocus;
    KeyHandler onKeyPress;

protected:
    bool event(QEvent* e) override;  // the menu's shortcuts go before the box's own keys
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    HandlerEdge edge_;
};

class MemoBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoBox(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t);
    Handler onChange;
    KeyHandler onKeyPress;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    HandlerEdge edge_;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr) : QLabel(parent) {}
    QString caption() const { return text(); }
    void setCaption(const QString& c);
    Handler onChange;
    void setForeColour(const QColor& c);
    void setBackColour(const QColor& c);
};

class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);
    Handler onClick, onGotFocus;
    void click() { if (onClick) onClick(); }

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    HandlerEdge edge_;
};

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    // True: unchoose the group's other options, choose this one, run Click.
    // False: unchoose, nothing runs.
    void setValue(bool chosen);
    void setGroup(std::vector<OptionButton*>* group) { group_ = group; }
    Handler onClick;

private:
    std::vector<OptionButton*>* group_ = nullptr;
    HandlerEdge edge_;
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) {
        edge_.write([&] { setChecked(v != 0); });
    }
    Handler onClick;

private:
    HandlerEdge edge_;
};

class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);
    Handler onScroll, onRelease;

protected:
    // Value changes made while user input is handled run the scroll handler.
    void sliderChange(SliderChange change) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    template <class F> void asUser(F&& f);
    int userInput_ = 0;
    HandlerEdge edge_;
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    QString caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
    // Only the caption takes the colour; the controls inside keep theirs.
    void setCaptionColour(const QColor& c);
    QColor captionColour() const { return captionColour_; }
    void setBackColour(const QColor& c);

protected:
    void paintEvent(QPaintEvent* e) override;
    // Draws the caption over the box; `option` no longer asks for the box.
    virtual void paintCaption(QPainter& painter, QStyleOptionGroupBox& option);

private:
    QColor captionColour_;  // invalid: the palette's text colour
};

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr) : QListWidget(parent) {}
    Handler onClick, onDblClick;
};

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);
    QString text() const { return currentText(); }
    void setText(const QString& t) {
        edge_.write([&] { setEditText(t); });
    }
    Handler onClick, onChange;

private:
    HandlerEdge edge_;
};

}  // namespace harvel
