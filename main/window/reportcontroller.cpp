/*
 * Runs printing for the window. printer() makes one printer lazily and keeps it, printClicked()
 * prints the report built from the window's test sheet and evaluation, and printerDialogClicked()
 * edits the printer's settings. Both commands show a single message when the print library gives
 * no functions. A successful print hands its page writes to the evaluation.
 */
#include "window/reportcontroller.h"

#include "report/printlibrary.h"
#include "window/dialogs.h"
#include "evaluation/evaluation.h"
#include "window/testsheet.h"
#include "window/text.h"

namespace harvel {

ReportController::ReportController(ReportControllerHost& window, QObject* parent) : QObject(parent), window_(window) {
    setObjectName("Printer");
}

ReportController::~ReportController() = default;

QPrinter* ReportController::printer() {
    if (!printer_) {
        const report::PrintFunctions* print = report::printFunctions();
        if (!print) return nullptr;
        const PrinterDialogState& presets = window_.printerPresets();
        // The printer is made once, with the presets of that moment, and freed by the library's
        // own deleter. Later changes to the presets never reach it.
        printer_ = {print->makePrinter(presets.copies, presets.fromPage, presets.toPage), print->deletePrinter};
    }
    return printer_.get();
}

void ReportController::printClicked() {
    QPrinter* printer = this->printer();
    if (!printer) {
        showMessage(window_.dialogParent(), report::kPrintingUnavailableMessage);
        return;
    }
    const report::PrintOutcome outcome = report::printFunctions()->printReport(
        *printer, reportContentOf(window_.testSheet(), window_.evaluation()), window_.fileCalls());
    if (!outcome.printed) {
        showMessage(window_.dialogParent(), outcome.failure);
        return;
    }
    // Page writes reach the evaluation only after the print succeeded.
    outcome.writes.applyTo(window_.evaluation());
    // Unticking runs the box's Click handler when it was ticked: the chart,
    // the frozen curves and the history restart.
    window_.untickFreeze();
}

void ReportController::printerDialogClicked() {
    if (QPrinter* printer = this->printer())
        dialogs().printDialog(window_.dialogParent(), *printer);
    else
        showMessage(window_.dialogParent(), report::kPrintingUnavailableMessage);
}

void ReportController::endDocument() {
    if (printer_) report::printFunctions()->abandonDocument(*printer_);
}

}  // namespace harvel
