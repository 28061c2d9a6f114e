// One snapshot of the test on show: what the window's panels hold of it,
// read in one place (MainWindow::testSheet()). The calculation's inputs, the
// printed report's content and the stored row are pure functions of it and
// of the evaluation, and are tested without a window.
#pragma once

#include <QString>
#include <array>
#include <map>
#include <string>

#include "core/teststep.h"
#include "evaluation/evaluation.h"
#include "records/record.h"
#include "report/page.h"
#include "window/showntest.h"

namespace harvel {

struct TestSheet {
    // The identity boxes.
    QString name, breed, age, sex, stable, trainer, maxHeartRate;
    std::array<QString, 5> zones;   // the zone cells
    QString disciplineCaption;      // the identity's discipline caption, as stored
    // The step grid.
    std::array<TestStep, 6> steps;
    std::array<std::string, 6> speedsInMs;  // Text15..Text20, the converted speeds
    bool heartRateOnly = false;     // the lactate boxes hidden
    bool recovery = false;          // "Recovery" chosen
    QString discipline;             // the discipline word
    QString speedHeading;           // the typed-speed column's header
    // The search frame.
    int freezeValue = 0;            // "Freeze curve": 0 unticked, 1 ticked
    QString comments;
    // The probe.
    QString probeLactate, probeHeartRate, probeSpeed, probePace;
    // The chart's pictures.
    QString testPicture, droppedPicture;
    // Every style box of the Screen and Printer panels by its objectName.
    std::map<QString, QString> styleTexts;
    ShownTest shown;

    // A style box's text; empty for a box the sheet does not hold.
    QString style(const char* box) const;
};

// What the calculation run reads.
evaluation::CalcInputs calcInputsOf(const TestSheet& sheet);
// What the page prints: the sheet, and of the evaluation its history table
// and its chart.
report::ReportContent reportContentOf(const TestSheet& sheet, const evaluation::Evaluation& ev);
// The row "Save work" stores, with the test's dates: the steps (`Data`)
// only when the last calculation counted 3 to 6 of them; an empty
// discipline caption leaves its field without a value, and the maximum
// heart rate, stable, trainer and comments are stored as " " when empty; a
// `Datum` of nullopt is stored without a value.
records::StoredRow storedRowOf(const TestSheet& sheet, int testStepCount, const std::optional<std::string>& datum,
                               const std::string& exDatum);

}  // namespace harvel
