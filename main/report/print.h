// The report on a printer: one page, drawn on the paper form of the chart's
// drawing surface.
#pragma once

#include <QString>

#include "report/page.h"

class QPrinter;

namespace harvel::report {

// The message shown when the printer cannot start or finish the report.
inline const QString kPrintFailedMessage = QStringLiteral("The report could not be printed !");

struct PrintOutcome {
    bool printed = false;
    QString failure;      // kPrintFailedMessage when not printed
    ReportWrites writes;  // meaningful only when printed
};

// Prints `content` as one page on `printer` in portrait orientation (the
// orientation is set on the printer and stays), drawn in the printable area
// of the page, and ends the document. When the printer cannot start the
// document (no printer, an output file that cannot be written) or cannot
// finish it (a document printed into a file that did not arrive whole
// counts as not finished), nothing is printed (or the page is abandoned) and the outcome
// carries the failure; the caller keeps its state as it was.
PrintOutcome printReport(QPrinter& printer, const ReportContent& content);

}  // namespace harvel::report
