/*
 * Both shorthands pass through dialogs().message: showMessage offers only OK, and askYesNo offers
 * Yes and No and returns the answer chosen.
 */
#include "window/dialogs.h"

namespace harvel {

void showMessage(QWidget* parent, const QString& text, const QString& title) {
    dialogs().message(parent, text, title, Buttons::Ok);
}

Answer askYesNo(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    return dialogs().message(parent, text, title, Buttons::YesNo, icon);
}

}  // namespace harvel
