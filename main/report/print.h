// The report on a printer: one page, drawn on the paper form of the chart's
// drawing surface.
#pragma once

#include <QString>

#include "core/filecalls.h"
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

// Prints `content` as one page in portrait orientation (the orientation is
// set on `chosen` and stays), drawn in the printable area of the page, and
// ends the document. The page goes to a printer of its own made with the
// settings of `chosen` (the printer the user picked, its file, page, copies
// and job options), so that nothing of an earlier print, a failed one
// included, carries over to this one.
//
// Printed into a file, the page goes to a temporary file beside it that
// takes the file's name only once the document is complete and on the disk
// (a link is followed to the file it names; a device or a pipe is written
// directly). When the printer cannot start the document (no printer, a file
// that cannot be made) or cannot finish it (a write that fails, a document
// that did not arrive whole), nothing is printed and the outcome carries the
// failure: a file of that name stays as it was and no file of the print's is
// left. Every call on the temporary file but Qt's own writes is a call of
// `files`.
PrintOutcome printReport(QPrinter& chosen, const ReportContent& content, FileCalls& files = posixFileCalls());

}  // namespace harvel::report
