// One snapshot of the test on show: what the window's panels hold of it,
// read in one place (MainWindow::testSheet()). The calculation's inputs, the
// printed report's content and the stored form are pure functions of it and
// of the evaluation, and are tested without a window.
#pragma once

#include <QString>
#include <array>
#include <map>
#include <vector>

#include "evaluation/evaluation.h"
#include "records/record.h"
#include "report/page.h"
#include "window/showntest.h"

namespace harvel {

// One step of the grid as its boxes hold it.
struct SheetStep {
    QString lactate, heartRate, speed;  // lakt, puls, temp
    QString speedInMs;                  // Text15..Text20, the converted speed
};

struct TestSheet {
    // The identity boxes.
    QString name, breed, age, sex, stable, trainer, maxHeartRate;
    std::array<QString, 5> zones;   // the zone cells
    QString disciplineCaption;      // the identity's discipline caption, as stored
    // The step grid.
    std::array<SheetStep, 6> steps;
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

// What "Save work" stores: the window's fields as plain texts.
struct TestForm {
    QString name, breed, age, sex, stable, trainer, maxHeartRate, comments;
    QString discipline;     // the discipline caption; empty keeps the field without a value
    QString testPicture, droppedPicture;
    std::vector<records::TestStep> steps;  // 3 to 6 counted steps; otherwise no `Data`
};

// What the calculation run reads.
evaluation::CalcInputs calcInputsOf(const TestSheet& sheet);
// What the page prints: the sheet, and of the evaluation its history table
// and its chart.
report::ReportContent reportContentOf(const TestSheet& sheet, const evaluation::Evaluation& ev);
// What "Save work" stores; the steps only when the last calculation counted 3 to 6.
TestForm testFormOf(const TestSheet& sheet, int testStepCount);

}  // namespace harvel
