// Printing (Qt Print Support and the report on paper) lives in a library of
// its own, libharvel_print.so in the program folder, loaded when "Print" or
// "&Printer" first needs the printer: a start of Harvel maps no Qt Print
// Support.
#pragma once

#include <string>

#include "report/print.h"

class QPrinter;
class QWidget;

namespace harvel::report {

// Changes whenever PrintFunctions changes: a library of another build is
// refused rather than called wrongly.
inline constexpr int kPrintInterfaceVersion = 2;
inline constexpr char kPrintLibraryName[] = "libharvel_print.so";
// The library's one entry point, an extern "C" function returning the table.
inline constexpr char kPrintEntryName[] = "harvelPrintFunctions";
// What "Print" and "&Printer" say when there is no print library.
inline const QString kPrintingUnavailableMessage = QStringLiteral(
    "Printing is not available: the print library (libharvel_print.so) is missing from the program folder.");

struct PrintFunctions {
    int interfaceVersion;
    // A printer in high resolution: the system's default printer, or none,
    // with `copies` and the page range `fromPage`..`toPage` preset where
    // they are given (above 0, the range in order). Freed by deletePrinter.
    QPrinter* (*makePrinter)(int copies, int fromPage, int toPage);
    void (*deletePrinter)(QPrinter* printer);
    // printReport() of print.h.
    PrintOutcome (*printReport)(QPrinter& chosen, const ReportContent& content, FileCalls& files);
    // Qt's printer dialog on `printer`; true when the user accepts it.
    bool (*printDialog)(QWidget* parent, QPrinter& printer);
    // Abandons a document still being drawn on `printer`; nothing otherwise.
    void (*abandonDocument)(QPrinter& printer);
};

// The functions of the print library at `path`; nullptr when there is no
// such file, it is no library, lacks the entry point or is of another build.
const PrintFunctions* loadPrintLibrary(const std::string& path);

// The print library's functions, loaded on the first call from the folder
// that holds the running program; nullptr when loadPrintLibrary gives none.
// Loading it gives the dialogs seam its real printer dialog.
const PrintFunctions* printFunctions();

}  // namespace harvel::report
