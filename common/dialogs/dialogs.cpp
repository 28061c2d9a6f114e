/*
 * The real dialogs behind the seam: a Qt message box, Qt's open-file chooser, and a printer dialog
 * run through a function the program supplies. dialogs() returns a test's installed Dialogs when
 * one is set, otherwise the single real instance. setPrintDialogRunner writes into that real
 * instance, so the runner stays set while a test's dialogs are installed.
 */
#include "dialogs/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace harvel {
namespace {

class RealDialogs : public Dialogs {
public:
    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons, Icon icon) override {
        // Indexed by the Icon value, so its order must match None, Information, Stop.
        static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                       QMessageBox::Critical};
        const bool yesNo = buttons == Buttons::YesNo;
        QMessageBox box(kIcons[static_cast<int>(icon)], title, text,
                        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
        // A text may carry outside words (a file name, a stored value).
        box.setTextFormat(Qt::PlainText);
        if (yesNo) box.setDefaultButton(QMessageBox::Yes);
        const int r = box.exec();
        // With Yes/No buttons, any result other than Yes counts as No.
        if (!yesNo) return Answer::Ok;
        return r == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    bool printDialog(QWidget* parent, QPrinter& printer) override {
        // With no runner given, this answers false, as a cancelled dialog would.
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
