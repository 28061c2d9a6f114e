#include "dialogs/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace harvel {
namespace {

class RealDialogs : public Dialogs {
public:
    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons) override {
        if (buttons == Buttons::Ok) {
            QMessageBox::information(parent, title, text, QMessageBox::Ok);
            return Answer::Ok;
        }
        auto r = QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
        return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    bool printDialog(QWidget* parent, QPrinter& printer) override {
        return printDialogRunner && printDialogRunner(parent, printer);
    }
    PrintDialogRunner printDialogRunner = nullptr;
};

RealDialogs realDialogs;
Dialogs* current = nullptr;

}  // namespace

Dialogs& dialogs() { return current ? *current : realDialogs; }
void setDialogs(Dialogs* d) { current = d; }
void setPrintDialogRunner(PrintDialogRunner runner) { realDialogs.printDialogRunner = runner; }

}  // namespace harvel
