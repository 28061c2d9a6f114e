#include "window/reportcontroller.h"

#include <QPrinter>

#include "report/print.h"
#include "window/chartpanel.h"
#include "window/dialogs.h"
#include "window/history.h"
#include "window/identity.h"
#include "evaluation/evaluation.h"
#include "window/probepanel.h"
#include "window/search.h"
#include "window/stepgrid.h"
#include "window/text.h"

namespace harvel {

report::ReportContent reportContentOf(ReportControllerHost& w) {
    report::ReportContent c;
    const IdentityPanel& id = w.identity();
    c.identity = {str(id.text(IdentityField::Name)),   str(id.text(IdentityField::Breed)),
                  str(id.text(IdentityField::Age)),    str(id.text(IdentityField::Sex)),
                  str(id.text(IdentityField::Stable)), str(id.text(IdentityField::Trainer))};
    c.maxHeartRate = str(id.text(IdentityField::MaxHeartRate));
    for (int z = 0; z < 5; ++z) c.zones[static_cast<std::size_t>(z)] = str(id.zoneText(z));
    c.comments = str(w.search().comments());
    c.freezeTicked = w.search().freezeValue() == 1;

    const StepGrid& grid = w.stepGrid();
    for (int i = 0; i < StepGrid::kSteps; ++i) {
        const auto k = static_cast<std::size_t>(i);
        c.lactate[k] = str(grid.lactateText(i));
        c.heartRate[k] = str(grid.heartRateText(i));
        c.speed[k] = str(grid.speedText(i));
    }
    c.speedHeading = str(grid.speedHeader());
    c.recovery = grid.recoveryChosen();

    const ProbePanel& probe = w.probe();
    c.probe = {str(probe.lactateText()), str(probe.heartRateText()), str(probe.speedText()), str(probe.paceCaption())};
    c.history = w.history().shown();

    auto box = [&w](const char* name) { return str(w.styleText(name)); };
    report::PrinterStyle& s = c.style;
    s.lactateCurveWidth = box("Text40");
    s.lactateColour = box("Text34");
    s.heartRateLineWidth = box("Text26");
    s.heartRateColour = box("Text30");
    s.markSize = box("Text27");
    s.markWidth = box("Text28");
    s.lactateMarkColour = box("Text31");
    s.lactateMarkFill = box("Text37");
    s.heartRateMarkColour = box("Text35");
    s.heartRateMarkFill = box("Text36");
    s.markFillStyle = box("Text32");
    s.guideLineWidth = box("Text38");
    s.guideLineColour = box("Text39");
    s.gridColour = box("Text33");
    s.recoveryTimeColour = box("Text59");
    c.chart = report::chartOf(w.evaluation());
    return c;
}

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
    const report::PrintOutcome outcome = report::printReport(printer(), reportContentOf(window_));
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
