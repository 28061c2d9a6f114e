/*
 * Ties the main window's Print button, its format menu entry and its end-of-document hook to one
 * ReportPrinter, which prints the window's report. reportContentOf only reads the window: identity
 * boxes, lactate, heart rate and speed rows, the history label grid, the style boxes and the
 * chart, with each Qt text copied into a std::string. The QPrinter is made on first use and kept,
 * so choices made in the printer dialog apply to later prints. After a successful print the
 * report's writes go back into the evaluation and the freeze box is unticked.
 */
#include "report/report_window.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>

#include "report/print.h"
#include "window/dialogs.h"
#include "window/mainwindow.h"

namespace harvel::report {

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// Copies each caption in order; N comes from the array, so every slot is filled and every label
// pointer must be non-null.
template <std::size_t N>
std::array<std::string, N> captions(const std::array<Label*, N>& labels) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = str(labels[i]->caption());
    return out;
}

// The same as captions, for any box type with text(), such as the lactate and speed rows.
template <std::size_t N, class Box>
std::array<std::string, N> texts(const std::array<Box*, N>& boxes) {
    std::array<std::string, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = str(boxes[i]->text());
    return out;
}

}  // namespace

ReportContent reportContentOf(const MainWindow& w) {
    ReportContent c;
    c.identity = {str(w.Text4->text()), str(w.Text5->text()), str(w.Text6->text()),
                  str(w.Text7->text()), str(w.Text8->text()), str(w.Text60->text())};
    c.comments = str(w.Text56->text());
    c.lactate = texts(w.lakt);
    // Six entries are read by index, so puls must hold at least six boxes.
    for (std::size_t i = 0; i < 6; ++i) c.heartRate[i] = str(w.puls[i]->text());
    c.speed = texts(w.temp);
    c.speedHeading = str(w.Label3->caption());
    // The lookup by name needs an entry Option8 to be present in unitOption.
    c.recovery = w.unitOption.at("Option8")->value();
    // Only the value 1 counts as ticked; 0, or any other value such as 2, reads as not ticked.
    c.freezeTicked = w.SSCheck2->value() == 1;
    c.probe = {str(w.Text1->text()), str(w.Text2->text()), str(w.Text3->text()), str(w.Label18->caption())};

    const HistoryLabels& h = w.history;
    evaluation::HistoryTable& t = c.history;
    t.datex = captions(h.datex);
    t.labelx = captions(h.labelx);
    t.Vla2 = captions(h.Vla2);
    t.VLA4 = captions(h.VLA4);
    t.Hr2x = captions(h.Hr2x);
    t.Hr4x = captions(h.Hr4x);
    t.Hr5 = captions(h.Hr5);
    t.Hr10 = captions(h.Hr10);
    t.Hr20 = captions(h.Hr20);
    t.V200P = captions(h.V200P);
    t.Vla2P = captions(h.Vla2P);
    t.Vla4P = captions(h.Vla4P);
    t.Hr2P = captions(h.Hr2P);
    t.Hf4P = captions(h.Hf4P);
    t.H5p = captions(h.H5p);
    t.H10p = captions(h.H10p);
    t.H20p = captions(h.H20p);
    c.maxHeartRate = str(w.Text21->text());
    c.zones = captions(w.Label64);

    // Each style entry is the raw text of the named box, with no parsing here, so an empty or
    // malformed box reaches the report as it is; each name must be present in styleBox.
    auto box = [&w](const char* name) { return str(w.styleBox.at(name)->text()); };
    PrinterStyle& s = c.style;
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
    c.chart = chartOf(w.evaluation);
    return c;
}

ReportPrinter::ReportPrinter(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName("Printer");
}

ReportPrinter::~ReportPrinter() = default;

// Made on the first call and kept. Copies and range from CommonDialog1 apply only then; e.g.
// copies 0 or the range 5..3 leaves Qt's defaults.
QPrinter& ReportPrinter::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const PrinterDialogState& presets = window_.CommonDialog1;
        if (presets.copies > 0) printer_->setCopyCount(presets.copies);
        if (presets.fromPage > 0 && presets.toPage >= presets.fromPage)
            printer_->setFromTo(presets.fromPage, presets.toPage);
    }
    return *printer_;
}

// On failure only the message is shown: neither the evaluation nor the freeze box changes.
void ReportPrinter::printClicked() {
    const PrintOutcome outcome = printReport(printer(), reportContentOf(window_));
    if (!outcome.printed) {
        showMessage(&window_, outcome.failure);
        return;
    }
    outcome.writes.applyTo(window_.evaluation);
    // Unticking runs the box's Click handler when it was ticked: the chart,
    // the frozen curves and the history restart.
    window_.SSCheck2->setValue(0);
}

void ReportPrinter::printerDialogClicked() { dialogs().printDialog(&window_, printer()); }

// Before the first print or dialog there is no printer, so nothing happens.
void ReportPrinter::endDocument() {
    if (printer_ && printer_->paintingActive()) printer_->abort();
}

// The ReportPrinter is parented to the window, so Qt deletes it with the window; the handlers
// capture the raw pointer and depend on that lifetime.
ReportPrinter* wireReport(MainWindow& w) {
    auto* printer = new ReportPrinter(w);
    w.Command10->onClick = [printer] { printer->printClicked(); };
    QObject::connect(w.menu.at("format"), &QAction::triggered, printer, &ReportPrinter::printerDialogClicked);
    w.endPrinterDocument = [printer] { printer->endDocument(); };
    return printer;
}

}  // namespace harvel::report
