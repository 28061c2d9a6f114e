// Dialogs for tests: records every message and answers from a queue.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "dialogs/dialogs.h"

namespace harvel::test {

class FakeDialogs : public Dialogs {
public:
    FakeDialogs() { setDialogs(this); }
    ~FakeDialogs() override { setDialogs(nullptr); }

    struct Shown {
        QString text, title;
        Buttons buttons;
        Icon icon;
    };
    std::vector<Shown> shown;
    std::deque<Answer> answers;  // Yes/No answers; "No" when empty
    QStringList files;           // answers of openFile, in order
    bool printAccepted = true;
    int printDialogs = 0;                         // times the print dialog was shown
    QPrinter* dialogPrinter = nullptr;            // the printer it was shown on
    std::function<void(QPrinter&)> printChoice;   // what the user picks, when accepted

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown) out << s.text;
        return out;
    }

    Answer message(QWidget*, const QString& text, const QString& title, Buttons buttons, Icon icon) override {
        shown.push_back({text, title, buttons, icon});
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) return Answer::No;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    bool printDialog(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        dialogPrinter = &printer;
        if (printAccepted && printChoice) printChoice(printer);
        return printAccepted;
    }
};

}  // namespace harvel::test
