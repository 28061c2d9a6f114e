#include "report/print.h"

#include <QPainter>
#include <QPrinter>

#include "chart/paper.h"

namespace harvel::report {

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
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return outcome;
    outcome.printed = true;
    outcome.failure.clear();
    outcome.writes = writes;
    return outcome;
}

}  // namespace harvel::report
