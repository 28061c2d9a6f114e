// The one seam through which the program talks to the user in dialogs:
// message boxes, file choosers and the printer dialog. Tests install their
// own Dialogs and answer without blocking.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace harvel {

// The program's title: the title of message boxes that name none.
inline const QString kProgramTitle = QStringLiteral("Harvel");

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons) = 0;
    // Empty when the user cancels.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) = 0;
    // False when the user cancels.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
};

// The dialogs in force; the real ones unless a test installed others.
Dialogs& dialogs();
// Installs `d` (not owned); nullptr restores the real dialogs.
void setDialogs(Dialogs* d);

// Shorthand: an OK message with the program's title, or a given title.
void showMessage(QWidget* parent, const QString& text, const QString& title = kProgramTitle);
Answer askYesNo(QWidget* parent, const QString& text, const QString& title);

}  // namespace harvel
