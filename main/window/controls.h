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
#include <functional>
#include <vector>

namespace harvel {

using Handler = std::function<void()>;
// A key handler may replace the typed character; returning QChar() drops it.
using KeyHandler = std::function<QChar(QChar)>;

// Twips of the designer to pixels: 15 twips a pixel.
constexpr int px(int twips) { return (twips + 7) / 15; }

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString text() const { return QLineEdit::text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }
    Handler onChange, onGotFocus, onLostFocus;
    KeyHandler onKeyPress;

protected:
    bool event(QEvent* e) override;  // the menu's shortcuts go before the box's own keys
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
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
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    int value() const { return isChecked() ? 1 : 0; }
    void setValue(int v) { setChecked(v != 0); }
    Handler onClick;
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
};

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    QString caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }
    void setCaptionColour(const QColor& c);
    void setBackColour(const QColor& c);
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
    void setText(const QString& t) { setEditText(t); }
    Handler onClick, onChange;
};

}  // namespace harvel
