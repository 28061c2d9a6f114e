// The one seam through which both programs talk to the user in dialogs:
// message boxes, file choosers and the printer dialog. Tests install their
// own Dialogs and answer without blocking.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace harvel {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };
enum class Icon { None, Information, Stop };  // Stop: the stop (error) sign

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal message box; its text is shown as it stands (never read as
    // markup), and with Yes/No buttons Yes is the default one.
    virtual Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
                           Icon icon = Icon::None) = 0;
    // Empty when the user cancels.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) = 0;
    // False when the user cancels.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
};

// The dialogs in force; the real ones unless a test installed others.
Dialogs& dialogs();
// Installs `d` (not owned); nullptr restores the real dialogs.
void setDialogs(Dialogs* d);

// The real printer dialog is given by the program, so that the seam needs no
// Qt Print Support of its own: Tutorel gives Qt's (printdialog.h) at its
// start, Harvel the one of its print library when that is loaded. Until one
// is given, the real dialog answers as a cancelled one.
using PrintDialogRunner = bool (*)(QWidget* parent, QPrinter& printer);
void setPrintDialogRunner(PrintDialogRunner runner);

}  // namespace harvel
