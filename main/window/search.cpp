/*
 * Builds the "Search criteria" panel inside the history frame and turns each control's click into
 * a signal, so the window reacts to the panel without owning its controls. The seven field options
 * join one group in index order, and chosenOption() and chooseOption() rely on that order. The
 * value combo and the refill button start hidden. The getters and setters pass straight through to
 * the controls, so the panel keeps no copy of their state.
 */
#include "window/search.h"

#include <QEvent>

#include "window/layout.h"

namespace harvel {

using namespace layout;

namespace {

// Gives its button the keyboard focus whenever the mouse pointer moves over it.
class PointerTakesFocus : public QObject {
public:
    // The filter is parented to the button, so Qt deletes it together with the button.
    explicit PointerTakesFocus(QWidget* button) : QObject(button), button_(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter alone would miss a button that lost focus while the pointer stayed over it.
        // MouseMove, which needs the mouse tracking switched on below, catches that case.
        if (watched == button_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
            button_->setFocus();
        // The event is never consumed, so the button still gets its hover and move events.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* button_;
};

}  // namespace

SearchPanel::SearchPanel(QWidget* history) : QObject(history) {
    frame_ = frame(history, "SSFrame2", "Search criteria", 90, 2100, 3405, 2565);
    frame_->setCaptionColour(kBlue);
    values_ = place(new ComboBox(frame_), "Combo1", 120, 300, 2115, 315);
    values_->setEditText("Combo1");
    values_->hide();
    saveButton_ = button(frame_, "Command6", "Save work", 270, 720, 1275, 315);
    refillButton_ = button(frame_, "SSCommand8", QString::fromUtf8("öppna arbete"), 180, 1050);
    refillButton_->hide();
    auto check = [this](const QString& name, const QString& caption, int top) {
        auto* b = new CheckBox(frame_);
        b->setText(caption);
        setTextColour(b, kBlue);
        return place(b, name, 150, top, 2055, 255);
    };
    freezeCheck_ = check("SSCheck2", "Freeze curve", 1560);
    eraseCheck_ = check("SSCheck3", "Erase work", 1860);
    backgroundCheck_ = check("SSCheck1", "Background", 2160);
    // Option i gets caption i and the name Option(i+1). Index 0 is therefore Name and index 6 is
    // Date, and optionClicked sends that same index.
    const char* captions[kOptions] = {"Name", "Breed", "Age", "Sex", "Stable", "Trainer", "Date"};
    for (int i = 0; i < kOptions; ++i) {
        auto* o = new OptionButton(frame_);
        o->setText(captions[i]);
        setTextColour(o, kBlue);
        place(o, QStringLiteral("Option%1").arg(i + 1), 2340, 840 + 240 * i, 1005, 240);
        o->setGroup(&options_);
        options_.push_back(o);
        o->onClick = [this, i] { emit optionClicked(i); };
    }
    testList_ = place(new TestList(history), "List1", 3540, 2190, 3555, 2205);
    label(history, "Label17", "Comments", 7230, 2070)->setForeColour(kBlue);
    comments_ = place(new MemoBox(history), "Text56", 7230, 2310, 2235, 1575);
    comments_->setTabChangesFocus(true);  // Tab goes on to the next box, as in every box of the window

    // Comments are typed in capitals.
    comments_->onKeyPress = [](QChar c) { return (c >= 'a' && c <= 'z') ? QChar(c.unicode() - 32) : c; };
    values_->onClick = [this] { emit valueChosen(); };
    testList_->onClick = [this] { emit testClicked(); };
    saveButton_->onClick = [this] { emit saveClicked(); };
    // The pointer over "Save work" gives it the focus: the box being edited
    // loses it (and runs its lost-focus rule) before the click.
    saveButton_->setMouseTracking(true);
    saveButton_->installEventFilter(new PointerTakesFocus(saveButton_));
    refillButton_->onClick = [this] { emit refillClicked(); };
    freezeCheck_->onClick = [this] { emit freezeClicked(); };
}

int SearchPanel::chosenOption() const {
    for (int i = 0; i < kOptions; ++i)
        if (options_[i]->value()) return i;
    return -1;
}

// at() throws std::out_of_range for an index outside 0..6 instead of reading past the vector.
void SearchPanel::chooseOption(int option) { options_.at(option)->setValue(true); }

void SearchPanel::clearValues() { values_->clear(); }

void SearchPanel::setValues(const QStringList& values) {
    // Clearing first leaves exactly the given values in the list, in their order.
    values_->clear();
    values_->addItems(values);
    // Emptying the list empties its text line too, and adding values puts
    // none of them there: only choosing one does.
    values_->setCurrentIndex(-1);
    values_->setEditText("");
}

QString SearchPanel::typedValue() const { return values_->text(); }
void SearchPanel::setTypedValue(const QString& text) { values_->setEditText(text); }
void SearchPanel::showValueList() { values_->show(); }
void SearchPanel::hideValueList() { values_->hide(); }
void SearchPanel::focusValueList() { values_->setFocus(); }
void SearchPanel::refill() { refillButton_->click(); }

QString SearchPanel::comments() const { return comments_->text(); }
void SearchPanel::setComments(const QString& text) { comments_->setText(text); }

int SearchPanel::freezeValue() const { return freezeCheck_->value(); }
void SearchPanel::setFreezeValue(int value) { freezeCheck_->setValue(value); }
int SearchPanel::eraseValue() const { return eraseCheck_->value(); }
void SearchPanel::setEraseValue(int value) { eraseCheck_->setValue(value); }
int SearchPanel::backgroundValue() const { return backgroundCheck_->value(); }
void SearchPanel::setBackgroundValue(int value) { backgroundCheck_->setValue(value); }

void SearchPanel::show() { frame_->show(); }
void SearchPanel::setCaption(const QString& caption) { frame_->setCaption(caption); }
void SearchPanel::focusSave() { saveButton_->setFocus(); }

}  // namespace harvel
