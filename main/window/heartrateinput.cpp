#include "window/heartrateinput.h"

#include "chart/chartbox.h"
#include "core/failure.h"
#include "evaluation/evaluation.h"
#include "hrinput/livelink.h"
#include "hrinput/polarwindow.h"
#include "window/chartpanel.h"
#include "window/dialogs.h"
#include "window/linkpanel.h"
#include "window/showntest.h"
#include "window/stepgrid.h"
#include "window/text.h"

namespace harvel {

HeartRateInput::HeartRateInput(HeartRateInputHost& window, HeartRateState& state, QObject* parent)
    : QObject(parent), window_(window), state_(state) {
    // The link is the heart-rate input's own: its signals are wired here.
    link_ = new hrinput::LiveLink(state_.samples, this);
    // The sender's first datagram: the panel goes, and the window's caption
    // names the sender from then on.
    connect(link_, &hrinput::LiveLink::senderShown, this, [this](const QString& sender) {
        window_.linkPanel().close();
        window_.setCaption(sender);
    });
    connect(link_, &hrinput::LiveLink::sampleReceived, this, &HeartRateInput::plotLivePoint);
    connect(link_, &hrinput::LiveLink::stepsReady, this, &HeartRateInput::liveStepsReady);
}

HeartRateInput::~HeartRateInput() = default;

hrinput::PolarWindow& HeartRateInput::importWindow() {
    // Made when first opened, as most sessions never import. It is a window
    // of its own, not a child of the main window: its controls' names
    // (List1, Command2, ...) are the main window's too.
    if (!polar_) {
        polar_ = std::make_unique<hrinput::PolarWindow>(state_.samples, state_.lastHrmFolder,
                                                        [](QWidget* parent, const QString& text) { showMessage(parent, text); });
        connect(polar_.get(), &hrinput::PolarWindow::importFinished, this, &HeartRateInput::takeOver);
    }
    return *polar_;
}

void HeartRateInput::importClicked() {
    window_.clearAll();
    window_.stepGrid().chooseUnit("SSOption5");
    window_.setWorkName(" ");
    window_.chartPanel().setHeartRateSlider(120);
    state_.samples.clear();
    window_.shownTest().imported = true;
    window_.enterHeartRateOnly();
    if (window_.freezeValue() == 0) window_.chartPanel().surface().clear();
    // clearAll() emptied the history table, the V200 of the first row included.
    hrinput::PolarWindow& polar = importWindow();
    polar.show();
    polar.raise();
    polar.activateWindow();
}

void HeartRateInput::takeOver(const hrinput::ImportHandOver& h) {
    if (!h.closed) {
        // A failing step ends the take-over; what it wrote stays and the
        // calculation still runs.
        exitOnFailure([this, &h] {
            evaluation::Evaluation& e = window_.evaluation();
            e.setFirstDate(h.dateLabel);
            window_.showHistory();
            window_.setImportDate(qstr(h.importDate));
            window_.setRecordedHeartRates(qstr(h.maxHeartRate), qstr(h.restHeartRate));
            // The recording's last sample is given back: a live transmission
            // that follows without clearing the window starts in its row.
            state_.samples.dropLast();
            e.setHeartRateScale(0.1f);
            chart::Surface& surface = window_.chartPanel().surface();
            surface.setScale(3, 13, 16, -3);
            if (!h.recordingRead) {
                surface.setDrawWidth(2);
                return;
            }
            StepGrid& steps = window_.stepGrid();
            window_.leaveHeartRateOnly();
            steps.chooseUnit("SSOption5");
            steps.setDiscipline("Trav");
            window_.chartPanel().setCleared(false);
            steps.showSteps(h.rows, StepWrites::Imported);
            if (!h.rowsComplete) return;
            steps.chooseUnit("SSOption5");
            window_.resumeTick();
        });
        if (h.hasNote) {
            // The note goes into the comments with the first calculation only.
            window_.setRecordingNote(qstr(h.note));
        }
    }
    window_.delay();
    window_.delay();
    window_.calculateClicked();
}

void HeartRateInput::connectClicked() {
    // Every step that fails is skipped; a port that can't be bound leaves
    // the link deaf and says so in the panel.
    window_.setWorkName(" ");
    window_.linkPanel().setLocalAddress(link_->open());
    window_.stepGrid().setHeartRateText(0, "120");
    window_.stepGrid().chooseUnit("SSOption5");
    window_.shownTest().liveAxis = true;
    window_.shownTest().live = true;
    window_.setupDiscipline("Trav");
    // With the live axis the run draws the heart-rate axis 120..240.
    skipStep([this] { window_.calculate(); });
    window_.enterHeartRateOnly();
    window_.focusName();
}

void HeartRateInput::closeLinkClicked() {
    link_->close();
    window_.linkPanel().close();
}

void HeartRateInput::plotLivePoint(float speed, float heartRate) {
    skipStep([&] {
        const float y = (heartRate - 120) * window_.evaluation().scale().hrScale;
        window_.chartPanel().surface().circle(speed, y, 0.05, chart::paletteColour(15));
    });
}

void HeartRateInput::liveStepsReady(const hrinput::LiveSteps& live) {
    window_.shownTest().live = true;
    window_.stepGrid().showSteps(live.rows, StepWrites::Live);
    if (!live.complete) return;
    for (int i = 0; i < 3; ++i) window_.delay();
    exitOnFailure([this] { window_.calculate(); });
}

}  // namespace harvel
