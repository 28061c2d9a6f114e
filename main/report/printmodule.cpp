// The entry point of the print library (libharvel_print.so): the table of
// its functions, read by printFunctions().
#include <QPrinter>

#include "dialogs/printdialog.h"
#include "report/printlibrary.h"

namespace {

// Copies and the range are set only when positive and in order; e.g. (3, 5, 2) gives three copies
// and keeps Qt's own range. The caller frees the printer with deletePrinter, so allocation and
// deletion both happen in this library.
QPrinter* makePrinter(int copies, int fromPage, int toPage) {
    auto* printer = new QPrinter(QPrinter::HighResolution);
    if (copies > 0) printer->setCopyCount(copies);
    if (fromPage > 0 && toPage >= fromPage) printer->setFromTo(fromPage, toPage);
    return printer;
}

void deletePrinter(QPrinter* printer) { delete printer; }

// Aborts only while a document is being painted; on an idle printer nothing happens.
void abandonDocument(QPrinter& printer) {
    if (printer.paintingActive()) printer.abort();
}

}  // namespace

// A function-local static, so every call returns the same table.
extern "C" __attribute__((visibility("default"))) const harvel::report::PrintFunctions* harvelPrintFunctions() {
    static const harvel::report::PrintFunctions table{
        harvel::report::kPrintInterfaceVersion,
        &makePrinter,
        &deletePrinter,
        &harvel::report::printReport,
        &harvel::runQtPrintDialog,
        &abandonDocument,
    };
    return &table;
}
