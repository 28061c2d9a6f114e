#include "window/reportcontroller.h"

#include <cstdio>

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
        if (!print) {
            std::fprintf(stderr, "Harvel: %s\n", report::kNoPrintLibraryText);
            return nullptr;
        }
        const PrinterDialogState& presets = window_.printerPresets();
        printer_ = {print->makePrinter(presets.copies, presets.fromPage, presets.toPage), print->deletePrinter};
    }
    return printer_.get();
}

void ReportController::printClicked() {
    QPrinter* printer = this->printer();
    const report::PrintOutcome outcome =
        printer ? report::printFunctions()->printReport(*printer, reportContentOf(window_.testSheet(), window_.evaluation()))
                : report::PrintOutcome{false, report::kPrintFailedMessage, {}};
    if (!outcome.printed) {
        showMessage(window_.dialogParent(), outcome.failure);
        return;
    }
    outcome.writes.applyTo(window_.evaluation());
    // Unticking runs the box's Click handler when it was ticked: the chart,
    // the frozen curves and the history restart.
    window_.untickFreeze();
}

void ReportController::printerDialogClicked() {
    if (QPrinter* printer = this->printer()) dialogs().printDialog(window_.dialogParent(), *printer);
}

void ReportController::endDocument() {
    if (printer_) report::printFunctions()->abandonDocument(*printer_);
}

}  // namespace harvel
