#include "report/print.h"

#include <sys/stat.h>

#include <QFile>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "chart/paper.h"
#include "core/replacefile.h"

namespace harvel::report {

namespace {

// The job options that Qt's printer dialog gives a CUPS printer (pages per
// sheet, page set, banner pages, ...): a property of the print engine under
// Qt's own key.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A printer for one print, with the settings of `chosen`, printing into
// `file` (a PDF file) or, without one, to the printer `chosen` names. Qt's
// PDF engine keeps the failure of a write for the rest of its printer's
// life (every later page of that printer is dropped), so no print draws on
// a printer that printed before.
std::unique_ptr<QPrinter> printerLike(const QPrinter& chosen, const QString& file) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (file.isEmpty()) {
        printer->setOutputFormat(chosen.outputFormat());
        if (chosen.outputFormat() == QPrinter::NativeFormat && !chosen.printerName().isEmpty())
            printer->setPrinterName(chosen.printerName());
        if (QPrintEngine* from = chosen.printEngine()) {
            const QVariant options = from->property(kCupsOptions);
            if (options.isValid() && printer->printEngine()) printer->printEngine()->setProperty(kCupsOptions, options);
        }
    } else {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    }
    printer->setResolution(chosen.resolution());
    printer->setFullPage(chosen.fullPage());
    printer->setPageLayout(chosen.pageLayout());
    printer->setCopyCount(chosen.copyCount());
    printer->setCollateCopies(chosen.collateCopies());
    printer->setPrintRange(chosen.printRange());
    printer->setPageRanges(chosen.pageRanges());
    printer->setColorMode(chosen.colorMode());
    printer->setDuplex(chosen.duplex());
    printer->setPageOrder(chosen.pageOrder());
    printer->setPaperSource(chosen.paperSource());
    printer->setDocName(chosen.docName());
    printer->setCreator(chosen.creator());
    printer->setPdfVersion(chosen.pdfVersion());
    printer->setFontEmbeddingEnabled(chosen.fontEmbeddingEnabled());
    return printer;
}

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

// Draws the page on `printer` and ends the document; true when it was
// printed whole.
bool printOn(QPrinter& printer, const ReportContent& content, ReportWrites& writes) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the top-left corner of the printable area.
    const QSizeF area = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    chart::PaperBackend paper(painter, area, printer.resolution());
    chart::Surface page(paper);
    writes = drawReport(page, content);
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted &&
           fileComplete(printer);
}

// The file that a print into `path` replaces whole: `path` when it names no
// file yet or a regular file, the file a link names when that is one of
// these; nullopt when it is something else (a device, a pipe), which the
// printer writes as it stands.
std::optional<std::string> replacedFile(const QString& path) {
    const std::string named = linkedFile(QFile::encodeName(path).toStdString());
    if (named.empty()) return std::nullopt;
    struct stat info {};
    if (::lstat(named.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return named;
    return std::nullopt;
}

}  // namespace

PrintOutcome printReport(QPrinter& chosen, const ReportContent& content, FileCalls& files) {
    PrintOutcome outcome;
    outcome.failure = kPrintFailedMessage;
    chosen.setPageOrientation(QPageLayout::Portrait);
    const QString file = chosen.outputFileName();
    const std::optional<std::string> replaced = file.isEmpty() ? std::nullopt : replacedFile(file);
    ReportWrites writes;
    bool printed = false;
    if (replaced) {
        // What an earlier print left when the program was ended midway goes.
        removeReplaceLeftovers(*replaced);
        printed = replaceFileBy(
            *replaced,
            [&](int, const std::string& temporary) {
                return printOn(*printerLike(chosen, QFile::decodeName(temporary.c_str())), content, writes);
            },
            files);
    } else {
        // The printer, or a device or pipe written as it stands.
        printed = printOn(*printerLike(chosen, file), content, writes);
    }
    if (!printed) return outcome;
    outcome.printed = true;
    outcome.failure.clear();
    outcome.writes = writes;
    return outcome;
}

}  // namespace harvel::report
