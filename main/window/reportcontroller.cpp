#include "window/reportcontroller.h"

#include <QPrinter>

#include "report/print.h"
#include "window/dialogs.h"
#include "evaluation/evaluation.h"
#include "window/search.h"
#include "window/testsheet.h"
#include "window/text.h"

namespace harvel {

ReportController::ReportController(ReportControllerHost& window, QObject* parent) : QObject(parent), window_(window) {
    setObjectName("Printer");
}

ReportController::~ReportController() = default;

QPrinter& ReportController::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const PrinterDialogState& presets = window_.printerPresets();
        if (presets.copies > 0) printer_->setCopyCount(presets.copies);
        if (presets.fromPage > 0 && presets.toPage >= presets.fromPage)
            printer_->setFromTo(presets.fromPage, presets.toPage);
    }
    return *printer_;
}

void ReportController::printClicked() {
    const report::PrintOutcome outcome = report::printReport(printer(), reportContentOf(window_.testSheet(), window_.evaluation()));
    if (!outcome.printed) {
        showMessage(window_.dialogParent(), outcome.failure);
        return;
    }
    outcome.writes.applyTo(window_.evaluation());
    // Unticking runs the box's Click handler when it was ticked: the chart,
    // the frozen curves and the history restart.
    window_.search().setFreezeValue(0);
}

void ReportController::printerDialogClicked() { dialogs().printDialog(window_.dialogParent(), printer()); }

void ReportController::endDocument() {
    if (printer_ && printer_->paintingActive()) printer_->abort();
}

}  // namespace harvel
