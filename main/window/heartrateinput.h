// The window's side of the heart-rate input: "Import" opens the import
// window "Polar", whose hand-over fills the step grid with the recording's
// steps, date and heart rates and runs Calculate; the live link, opened and
// closed from its panel, feeds the chart with received samples and the grid
// with six steps at the end of a transmission.
//
// The reading, the cut into steps and the live rules are in hrinput/; here
// only what each of them writes into the window.
#pragma once

#include <QObject>
#include <memory>

#include <QString>

#include "hrinput/live.h"
#include "hrinput/steps.h"

namespace harvel {

namespace hrinput {
class LiveLink;
class PolarWindow;
struct LiveSteps;
}  // namespace hrinput

namespace evaluation { class Evaluation; }

class StepGrid;
class ChartPanel;
class LinkPanel;
struct ShownTest;

// What the heart-rate input keeps from one import to the next; the window
// holds it and hands it to the heart-rate input.
struct HeartRateState {
    QString lastHrmFolder;          // folder of the last heart-rate file chosen, ending in "/"
    hrinput::SampleStore samples;   // the samples of the import and of the live link
};

// What the heart-rate input uses of the window it writes into: the panels
// that show the test, the test's state, and the window's commands.
class HeartRateInputHost {
public:
    virtual StepGrid& stepGrid() = 0;
    virtual ChartPanel& chartPanel() = 0;
    virtual LinkPanel& linkPanel() = 0;
    virtual evaluation::Evaluation& evaluation() = 0;
    virtual ShownTest& shownTest() = 0;
    // "Freeze curve": 0 unticked, 1 ticked.
    virtual int freezeValue() const = 0;
    // The identity's maximum and resting heart rates, as a recording has them.
    virtual void setRecordedHeartRates(const QString& maximum, const QString& resting) = 0;
    virtual void focusName() = 0;
    // The history table shows the evaluation's history.
    virtual void showHistory() = 0;
    // The 300 ms tick that converts the typed speeds, started afresh.
    virtual void resumeTick() = 0;

    virtual void clearAll() = 0;
    virtual void enterHeartRateOnly() = 0;
    virtual void leaveHeartRateOnly() = 0;
    virtual void setupDiscipline(const QString& word) = 0;
    virtual void delay() = 0;
    virtual void calculateClicked() = 0;
    virtual void calculate() = 0;
    // The name and the import date that the next save stores.
    virtual void setWorkName(const QString& name) = 0;
    virtual void setImportDate(const QString& date) = 0;
    // The window's caption.
    virtual void setCaption(const QString& caption) = 0;
    // A recording's note, which the next Calculate puts into the comments.
    virtual void setRecordingNote(const QString& note) = 0;

protected:
    ~HeartRateInputHost() = default;
};

class HeartRateInput : public QObject {
    Q_OBJECT
public:
    HeartRateInput(HeartRateInputHost& window, HeartRateState& state, QObject* parent);
    ~HeartRateInput() override;

    // "Import": clears the window for an imported heart-rate test and shows
    // the import window.
    void importClicked();
    // The import window's hand-over: the recording's values and steps into
    // the window, two waits, Calculate. Runs once per "Extract Polardata" or
    // "Close".
    void takeOver(const hrinput::ImportHandOver& handOver);

    // The import window, made when first asked for.
    hrinput::PolarWindow& importWindow();
    // The live link: the panel's "Connect" opens it, "Close" closes it and
    // hides the panel; the first datagram hides the panel too.
    hrinput::LiveLink& link() { return *link_; }
    void connectClicked();
    void closeLinkClicked();

private:
    void plotLivePoint(float speed, float heartRate);
    void liveStepsReady(const hrinput::LiveSteps& steps);

    HeartRateInputHost& window_;
    HeartRateState& state_;
    std::unique_ptr<hrinput::PolarWindow> polar_;
    hrinput::LiveLink* link_ = nullptr;
};

}  // namespace harvel
