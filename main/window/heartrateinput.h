// The window's side of the heart-rate input: "Import" opens the import
// window "Polar", whose hand-over fills the step grid with the recording's
// steps, date and heart rates and runs Calculate; the live link's panel
// feeds the chart with received samples and the grid with six steps at the
// end of a transmission.
//
// The reading, the cut into steps and the live rules are in hrinput/; here
// only what each of them writes into the window.
#pragma once

#include <QObject>
#include <memory>

#include "hrinput/steps.h"

namespace harvel {

namespace hrinput {
class LiveLink;
class PolarWindow;
struct LiveSteps;
}  // namespace hrinput

class Frame;
class Label;
class MainWindow;

class HeartRateInput : public QObject {
    Q_OBJECT
public:
    // The live link's panel ("SSFrame3") is made inside `client`.
    HeartRateInput(MainWindow& window, QWidget* client, QObject* parent);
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
    // The live link's panel: "Connect" opens the link, "Close" closes it and
    // hides the panel; the first datagram hides it too.
    Frame& linkPanel() { return *linkPanel_; }
    hrinput::LiveLink& link() { return *link_; }
    void connectClicked();
    void closeLinkClicked();

private:
    void plotLivePoint(float speed, float heartRate);
    void liveStepsReady(const hrinput::LiveSteps& steps);

    MainWindow& window_;
    std::unique_ptr<hrinput::PolarWindow> polar_;
    hrinput::LiveLink* link_ = nullptr;
    Frame* linkPanel_ = nullptr;
    Label* localAddress_ = nullptr;
};

}  // namespace harvel
