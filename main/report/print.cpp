#include "report/print.h"

#include <QFile>
#include <algorithm>
#include <QPainter>
#include <QPrinter>

#include "chart/paper.h"

namespace harvel::report {

namespace {

// Whether a document printed into a file is all there. Qt's PDF writer does
// not report a failed write (a full disk), so the file's end is checked:
// a complete PDF ends with its end-of-file mark.
bool fileComplete(const QPrinter& printer) {
    if (printer.outputFileName().isEmpty()) return true;  // the printer's own spooler has it
    QFile file(printer.outputFileName());
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return false;
    constexpr qint64 kTail = 64;
    if (!file.seek(std::max<qint64>(0, file.size() - kTail))) return false;
    return file.read(kTail).contains("%%EOF");
}

}  // namespace

PrintOutcome printReport(QPrinter& printer, const ReportContent& content) {
    PrintOutcome outcome;
    outcome.failure = kPrintFailedMessage;
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return outcome;
    // The painter's origin is the top-left corner of the printable area.
    const QSizeF area = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    chart::PaperBackend paper(painter, area, printer.resolution());
    chart::Surface page(paper);
    const ReportWrites writes = drawReport(page, content);
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted ||
        !fileComplete(printer))
        return outcome;
    outcome.printed = true;
    outcome.failure.clear();
    outcome.writes = writes;
    return outcome;
}

}  // namespace harvel::report
