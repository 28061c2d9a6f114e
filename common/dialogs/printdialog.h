// Qt's printer dialog, the real one of the dialogs seam in both programs
// (setPrintDialogRunner).
#pragma once

class QPrinter;
class QWidget;

namespace harvel {

// Shows Qt's printer dialog on `printer`; true when the user accepts it.
bool runQtPrintDialog(QWidget* parent, QPrinter& printer);

}  // namespace harvel
