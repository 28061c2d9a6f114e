// Harvel's side of the dialogs seam: the program's title and two shorthands.
#pragma once

#include <QString>

#include "dialogs/dialogs.h"

namespace harvel {

// The program's title: the title of message boxes that name none.
inline const QString kProgramTitle = QStringLiteral("Harvel");

// Shorthand: an OK message with the program's title, or a given title.
void showMessage(QWidget* parent, const QString& text, const QString& title = kProgramTitle);
Answer askYesNo(QWidget* parent, const QString& text, const QString& title, Icon icon = Icon::None);

}  // namespace harvel
