/*
 * Qt's modal printer dialog on the given printer, true only when accepted.
 */
#include "dialogs/printdialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace harvel {

bool runQtPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace harvel
