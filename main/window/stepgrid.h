// The step grid: lactate, heart rate and speed of up to six steps, the
// converted speeds beside them, the column headers and the unit options that
// choose the discipline. The grid converts the typed speeds of its
// discipline into m/s; choosing a unit is announced and the window sets the
// discipline up.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "core/teststep.h"
#include "window/controls.h"

namespace harvel {

// How StepGrid::showSteps() writes the steps into the boxes.
enum class StepWrites {
    // A stored test being loaded: lactate, heart rate and speed of each
    // step; a box whose write fails is skipped and the rest are written.
    Loaded,
    // An imported recording: lactate, heart rate and speed of each step; the
    // first write that fails ends the writing and its failure goes on to
    // the caller.
    Imported,
    // The live link's steps: speed, then heart rate of each step; the
    // lactate column stays as it is. A failure goes on as in Imported.
    Live,
};

class StepGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int kSteps = 6;

    explicit StepGrid(QWidget* client);

    // The boxes of step i (0..5) as texts.
    QString lactateText(int step) const;
    QString heartRateText(int step) const;
    QString speedText(int step) const;
    QString convertedSpeedText(int step) const;  // m/s, filled by convertSpeeds()
    QString metersPerMinute(int step) const;     // the last conversion's m/min
    // Writing a box runs its change rule.
    void setLactateText(int step, const QString& text);
    void setHeartRateText(int step, const QString& text);
    void setSpeedText(int step, const QString& text);
    // The steps as the boxes hold them, and the converted speeds.
    std::array<TestStep, kSteps> steps() const;
    std::array<std::string, kSteps> convertedSpeeds() const;
    // Writes `steps` (at most six) into steps 1.. of the grid, box by box
    // in the order `how` gives, each write running the box's change rule.
    void showSteps(const std::vector<TestStep>& steps, StepWrites how);

    // Heart-rate-only mode hides the lactate column.
    bool heartRateOnly() const;
    void enterHeartRateOnly();   // lactates "0.1" and hidden
    void showLactates(bool shown);
    void focusFirstStep();       // the first visible box of step 1
    void focusLactate(int step);
    void hideSeventhHeartRate();

    // Empties the steps and the converted speeds.
    void clearSteps();
    // Empties the spare column beside the converted speeds.
    void clearSpareColumn();

    // The discipline word ("Trav", "Endur", "Rid", "Galopp", "Recovery" or
    // empty) and the conversion of the typed speeds that it rules.
    const QString& discipline() const { return discipline_; }
    void setDiscipline(const QString& word) { discipline_ = word; }
    void convertSpeeds();
    QString speedHeader() const;
    void setSpeedHeader(const QString& caption);
    void hideSpeedUnitHeaders();  // the pace and per-200 m headers

    // The unit options (objectNames "SSOption4".."SSOption7", "Option8").
    OptionButton* chosenUnit() const;
    bool recoveryChosen() const;
    void chooseUnit(const QString& option);  // runs its Click as a click does
    // No unit chosen, and the speed column's header names none; nothing runs.
    void clearUnit();

signals:
    void unitClicked(const QString& option);

private:
    std::array<TextBox*, kSteps> lactate_{}, heartRate_{}, speed_{}, converted_{}, spare_{};
    TextBox* seventhHeartRate_{};
    Label *lactateHeader_{}, *speedHeader_{}, *paceHeader_{}, *per200mHeader_{};
    std::vector<OptionButton*> units_;
    QString discipline_;
    std::array<QString, kSteps> metersPerMinute_;
};

}  // namespace harvel
