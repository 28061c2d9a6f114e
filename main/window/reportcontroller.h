// The window's side of the printed report: "Print" (`Command10`), the print
// dialog of "&Printer" (`format`) and Exit's call on the printer.
//
// One QPrinter holds what the user picks in the dialog, so that is where the
// next report goes; each report is printed on a printer of its own made with
// those settings, so a failed print never affects the next. The printer and
// the printing come with the print library (report/printlibrary.h), loaded
// by the first of them; without it both commands say that printing is not
// available. A print that cannot start or finish shows one message and
// leaves "Freeze curve", the frozen curves, the history, the chart and a
// file of the chosen name as they were; a print that succeeds unticks
// "Freeze curve".
#pragma once

#include <QObject>
#include <memory>

#include "report/page.h"

class QPrinter;

namespace harvel {

class FileCalls;

namespace evaluation { class Evaluation; }

struct TestSheet;

// The printer dialog's presets (copies and page range).
struct PrinterDialogState {
    int copies = 0, fromPage = 0, toPage = 0;
};

// What the report uses of the window: the test on show, the evaluation
// whose history and curves it prints and whose page writes it applies,
// "Freeze curve" that a print unticks, the printer dialog's presets, the
// parent of its message and dialog, and the file calls of a print into a
// file.
class ReportControllerHost {
public:
    virtual TestSheet testSheet() const = 0;
    virtual evaluation::Evaluation& evaluation() = 0;
    // Unticks "Freeze curve"; its Click handler runs when it was ticked.
    virtual void untickFreeze() = 0;
    virtual const PrinterDialogState& printerPresets() const = 0;
    virtual QWidget* dialogParent() = 0;
    virtual FileCalls& fileCalls() = 0;

protected:
    ~ReportControllerHost() = default;
};

class ReportController : public QObject {
    Q_OBJECT
public:
    ReportController(ReportControllerHost& window, QObject* parent);
    ~ReportController() override;

    // The printer of the report, made at its first use with the print
    // dialog's presets (copies, first and last page): the system's default
    // printer, or none, until the user picks one. nullptr when the print
    // library is missing.
    QPrinter* printer();

    // "Print": draws the page, ends the document and unticks "Freeze
    // curve"; on failure the one message, nothing else.
    void printClicked();
    // "&Printer": the print dialog on the printer. Cancel, or a dialog that
    // fails, ends quietly and changes nothing.
    void printerDialogClicked();
    // Exit's call on the printer. Every report ends its own document on a
    // printer of its own, so none is left open to send; a job still being
    // drawn would be abandoned rather than sent half-drawn.
    void endDocument();

private:
    ReportControllerHost& window_;
    std::unique_ptr<QPrinter, void (*)(QPrinter*)> printer_{nullptr, nullptr};
};

}  // namespace harvel
