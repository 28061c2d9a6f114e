// "Search criteria": the field options, the list of the field's values, the
// test list of what a search found, "Save work", the Freeze, Erase and
// Background ticks, and the comments of the test.
#pragma once

#include <QObject>
#include <vector>

#include "window/controls.h"
#include "window/testlist.h"

namespace harvel {

class SearchPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int kOptions = 7;  // Name, Breed, Age, Sex, Stable, Trainer, Date

    // The panel's frame and the test list lie in the history table's frame.
    explicit SearchPanel(QWidget* historyFrame);

    // The option chosen (0..6), -1 when none is.
    int chosenOption() const;
    void chooseOption(int option);  // runs its Click as a click does

    // The value list.
    void clearValues();
    void setValues(const QStringList& values);
    QString typedValue() const;
    void setTypedValue(const QString& text);
    void showValueList();
    void hideValueList();
    void focusValueList();
    void refill();  // the hidden refill command, as a click runs it

    TestList& testList() { return *testList_; }

    QString comments() const;
    void setComments(const QString& text);

    // The three ticks: 0 or 1.
    int freezeValue() const;
    void setFreezeValue(int value);
    int eraseValue() const;
    void setEraseValue(int value);
    int backgroundValue() const;
    void setBackgroundValue(int value);

    void show();
    void setCaption(const QString& caption);
    void focusSave();

signals:
    void optionClicked(int option);
    void valueChosen();
    void testClicked();
    void saveClicked();
    void refillClicked();
    void freezeClicked();

private:
    Frame* frame_{};
    ComboBox* values_{};
    Button *saveButton_{}, *refillButton_{};
    CheckBox *freezeCheck_{}, *eraseCheck_{}, *backgroundCheck_{};
    std::vector<OptionButton*> options_;
    TestList* testList_{};
    MemoBox* comments_{};
};

}  // namespace harvel
