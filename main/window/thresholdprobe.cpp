#include "window/thresholdprobe.h"

#include "chart/chartbox.h"
#include "core/failure.h"
#include "core/numbers.h"
#include "evaluation/probe.h"
#include "window/chartpanel.h"
#include "window/dialogs.h"
#include "evaluation/evaluation.h"
#include "window/probepanel.h"
#include "window/stepgrid.h"
#include "window/text.h"

namespace harvel {

namespace {

double valueOf(const QString& text) { return lenientNumber(str(text)); }

// Marks the box that the coupling must not write back into, for the length
// of a change handler; a nested change (written by the handler) keeps the
// outer mark.
template <class Box>
class HoldScope {
public:
    HoldScope(Box& held, bool hold, Box box) : held_(held), outer_(held) {
        if (outer_ == Box::None && hold) held_ = box;
    }
    ~HoldScope() { held_ = outer_; }
    HoldScope(const HoldScope&) = delete;
    HoldScope& operator=(const HoldScope&) = delete;

private:
    Box& held_;
    Box outer_;
};

}  // namespace

ThresholdProbe::ThresholdProbe(ThresholdProbeHost& w, QObject* parent) : QObject(parent), window_(w) {}

// ---------------------------------------------------------------- sliders

// The sliders act only while a calculated test is shown and not frozen.
bool ThresholdProbe::probing() const {
    return !window_.chartPanel().cleared() && window_.freezeValue() != 1 &&
           window_.evaluation().testStepCount() != 0;
}

void ThresholdProbe::heartRateSliderMoved() {
    if (!probing()) return;
    if (auto speed = evaluation::speedAtSliderHeartRate(evaluation::probeCurves(window_.evaluation()),
                                                        window_.chartPanel().heartRateSlider()))
        window_.probe().setSpeedText(qstr(*speed));
}

void ThresholdProbe::lactateSliderMoved() {
    if (!probing()) return;
    const double lactate = window_.chartPanel().lactateSlider() / 10.0;
    if (auto speed = evaluation::speedAtSliderLactate(evaluation::probeCurves(window_.evaluation()), lactate))
        window_.probe().setSpeedText(qstr(*speed));
    if (!window_.stepGrid().heartRateOnly()) window_.probe().setLactateText(qstr(defaultText(lactate)));
}

void ThresholdProbe::heartRateSliderReleased() {
    ChartPanel& chart = window_.chartPanel();
    if (window_.freezeValue() == 1) {
        chart.setHeartRateSlider(0);  // the bottom of its range
        return;
    }
    if (window_.stepGrid().heartRateText(0).isEmpty()) {
        chart.setHeartRateSlider(120);
        return;
    }
    markChosenThreshold();
}

void ThresholdProbe::lactateSliderReleased() {
    ChartPanel& chart = window_.chartPanel();
    if (window_.freezeValue() == 1) {
        chart.setLactateSlider(0);
        return;
    }
    const QString firstLactate = window_.stepGrid().lactateText(0);
    if (firstLactate == "0.1" || firstLactate.isEmpty()) {
        chart.setLactateSlider(0);
        return;
    }
    markChosenThreshold();
}

// ---------------------------------------------------------------- probe boxes

void ThresholdProbe::speedChanged() {
    ProbePanel& p = window_.probe();
    const HoldScope scope(held_, p.speedTyped(), HeldBox::Speed);
    if (p.speedText().contains(',')) p.setSpeedText(p.speedText().replace(',', '.'));
    // Each step reads the box again: the nested handlers may have changed it.
    // A heart rate being typed stays as it is.
    if (held_ != HeldBox::HeartRate) {
        if (p.speedText().isEmpty()) {
            p.setHeartRateText("");
        } else if (auto hr = evaluation::heartRateAtSpeed(evaluation::probeCurves(window_.evaluation()),
                                                          valueOf(p.speedText()))) {
            // Without a heart-rate line of this test the heart-rate box is
            // emptied; that empty box says nothing about the speed, which stays.
            const HoldScope keepSpeed(held_, hr->empty(), HeldBox::Speed);
            p.setHeartRateText(qstr(*hr));
        }
    }
    p.setPaceCaption(qstr(evaluation::paceText(valueOf(p.speedText()))));
    p.setPaceUnit("min/km");
    if (auto t = evaluation::kmPerHourText(valueOf(p.speedText()))) p.setKmPerHour(qstr(*t));
    if (auto t = evaluation::secondsPer200mText(valueOf(p.speedText()))) p.setPer200m(qstr(*t));
    if (auto t = evaluation::metresPerMinuteText(valueOf(p.speedText()))) p.setMetersPerMinute(qstr(*t));
}

void ThresholdProbe::heartRateChanged() {
    ProbePanel& p = window_.probe();
    const HoldScope scope(held_, p.heartRateTyped(), HeldBox::HeartRate);
    if (held_ == HeldBox::Speed) return;  // the speed being typed, or kept, stays as it is
    if (p.heartRateText().isEmpty()) {
        p.setSpeedText("");
        return;
    }
    // Without a heart-rate line of this test the speed box keeps its text.
    if (auto speed = evaluation::speedAtTypedHeartRate(evaluation::probeCurves(window_.evaluation()),
                                                       valueOf(p.heartRateText())))
        p.setSpeedText(qstr(*speed));
}

void ThresholdProbe::lactateChanged() {
    ProbePanel& p = window_.probe();
    // Without a unit the probe has nothing to read; the message ends this
    // handler only.
    if (!window_.stepGrid().chosenUnit()) {
        showMessage(window_.dialogParent(), "Select speed !");
        return;
    }
    if (window_.freezeValue() == 1) return;
    if (p.lactateText().contains(',')) p.setLactateText(p.lactateText().replace(',', '.'));
    // 0.1 is the filler of heart-rate-only tests, never a probe lactate.
    if (valueOf(p.lactateText()) == 0.1) p.setLactateText("");
}

void ThresholdProbe::heartRateDoubleClicked() {
    // The lactate at the speed as it stands, before the threshold limits it
    // (none without a lactate curve of this test); an overflow ends the
    // double click here.
    const auto lactate = evaluation::lactateAtSpeed(evaluation::probeCurves(window_.evaluation()),
                                                    valueOf(window_.probe().speedText()));
    if (!lactate) return;
    window_.probe().setLactateText(qstr(*lactate));
    markChosenThreshold();
}

// ---------------------------------------------------------------- threshold

void ThresholdProbe::markChosenThreshold() {
    chart::Surface& chart = window_.chartPanel().surface();
    if (!skipStep([&] { chart.setScale(chart::kScaleLeft, chart::kScaleTop, chart::kScaleRight, chart::kScaleBottom); }))
        return;
    window_.calculate();
    // The probe speed is kept within the chart's x range; each write runs the
    // coupling, so the speed may end a few thousandths beside the bound.
    ProbePanel& p = window_.probe();
    if (valueOf(p.speedText()) < 4) p.setSpeedText("4");
    if (valueOf(p.speedText()) > 15) p.setSpeedText("15");
    const double v = valueOf(p.speedText());
    evaluation::markThreshold(window_.evaluation(), v, !window_.stepGrid().heartRateOnly(),
                              str(window_.styleText("Text41")), chart,
                              [&p](const std::string& lactate) { p.setLactateText(qstr(lactate)); });
}

}  // namespace harvel
