// The probe of "Calculate threshold": two sliders and three coupled boxes that
// read speed, heart rate and lactate off the fitted curves, the read-outs of
// the probe speed in four more units, and the chosen threshold (`tröskel`).
// Also the heart-rate zones and the comparison of frozen tests.
//
// The boxes are coupled only through their change handlers: a handler that
// writes a box runs that box's handler to its end (when the text really
// changes) before its own next step, and reads its own box afresh afterwards.
// Text3 (speed) writes Text2 (heart rate), whose handler writes back the speed
// of that whole heart rate to 0.001 m/s; the chain settles after one pass.
#include <QEvent>

#include "chart/chartbox.h"
#include "evaluation/comparison.h"
#include "evaluation/probe.h"
#include "evaluation/zones.h"
#include "window/dialogs.h"
#include "window/mainwindow.h"
#include "core/numbers.h"

namespace harvel {

namespace {

std::string str(const QString& s) { return s.toStdString(); }
QString qstr(const std::string& s) { return QString::fromStdString(s); }
double valueOf(const TextBox* b) { return lenientNumber(str(b->text())); }

// Runs a handler on one kind of mouse event of a widget; the widget still
// gets the event.
class MouseHook : public QObject {
public:
    MouseHook(QWidget* widget, QEvent::Type type, Handler handler)
        : QObject(widget), type_(type), handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_ && handler_) handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    Handler handler_;
};

}  // namespace

void MainWindow::wireProbe() {
    Slider1->onScroll = [this] { slider1Scroll(); };
    Slider2->onScroll = [this] { slider2Scroll(); };
    Slider1->onRelease = [this] { slider1Release(); };
    Slider2->onRelease = [this] { slider2Release(); };
    Text1->onChange = [this] { text1Changed(); };
    Text2->onChange = [this] { text2Changed(); };
    Text3->onChange = [this] { text3Changed(); };
    Text21->onChange = [this] { text21Changed(); };
    Text58->onChange = [this] { text58Changed(); };
    // The speed box is typed into from the keyboard only: a click sends the
    // focus on to the heart-rate box.
    new MouseHook(Text3, QEvent::MouseButtonRelease, [this] { Text2->setFocus(); });
    new MouseHook(Text2, QEvent::MouseButtonDblClick, [this] { text2DblClick(); });
}

// ---------------------------------------------------------------- sliders

// The sliders act only while a calculated test is shown and not frozen.
void MainWindow::slider1Scroll() {
    if (chartCleared || SSCheck2->value() == 1 || evaluation.testStepCount == 0) return;
    if (auto speed = evaluation::speedAtSliderHeartRate(evaluation::probeCurves(evaluation), Slider1->value()))
        Text3->setText(qstr(*speed));
}

void MainWindow::slider2Scroll() {
    if (chartCleared || SSCheck2->value() == 1 || evaluation.testStepCount == 0) return;
    const double lactate = Slider2->value() / 10.0;
    if (auto speed = evaluation::speedAtSliderLactate(evaluation::probeCurves(evaluation), lactate))
        Text3->setText(qstr(*speed));
    if (!lakt[0]->isHidden()) Text1->setText(qstr(defaultText(lactate)));
}

void MainWindow::slider1Release() {
    if (SSCheck2->value() == 1) {
        Slider1->setValue(0);  // the bottom of its range
        return;
    }
    if (puls[0]->text().isEmpty()) {
        Slider1->setValue(120);
        return;
    }
    tröskel();
}

void MainWindow::slider2Release() {
    if (SSCheck2->value() == 1) {
        Slider2->setValue(0);
        return;
    }
    if (lakt[0]->text() == "0.1" || lakt[0]->text().isEmpty()) {
        Slider2->setValue(0);
        return;
    }
    tröskel();
}

// ---------------------------------------------------------------- probe boxes

void MainWindow::text3Changed() {
    if (Text3->text().contains(',')) Text3->setText(Text3->text().replace(',', '.'));
    // Each step reads the box again: the nested handlers may have changed it.
    if (Text3->text().isEmpty())
        Text2->setText("");
    else if (auto hr = evaluation::heartRateAtSpeed(evaluation::probeCurves(evaluation), valueOf(Text3)))
        Text2->setText(qstr(*hr));
    Label18->setCaption(qstr(evaluation::paceText(valueOf(Text3))));
    Label21->setCaption("min/km");
    if (auto t = evaluation::kmPerHourText(valueOf(Text3))) Label25->setCaption(qstr(*t));
    if (auto t = evaluation::secondsPer200mText(valueOf(Text3))) Label58->setCaption(qstr(*t));
    if (auto t = evaluation::metresPerMinuteText(valueOf(Text3))) Label65->setCaption(qstr(*t));
}

void MainWindow::text2Changed() {
    if (Text2->text().isEmpty()) {
        Text3->setText("");
        return;
    }
    // Without a heart-rate line of this test the speed box keeps its text.
    if (auto speed = evaluation::speedAtTypedHeartRate(evaluation::probeCurves(evaluation), valueOf(Text2)))
        Text3->setText(qstr(*speed));
}

void MainWindow::text1Changed() {
    // Without a unit the probe has nothing to read; the message ends this
    // handler only.
    if (!chosenUnit()) {
        showMessage(this, "Select speed !");
        return;
    }
    if (SSCheck2->value() == 1) return;
    if (Text1->text().contains(',')) Text1->setText(Text1->text().replace(',', '.'));
    // 0.1 is the filler of heart-rate-only tests, never a probe lactate.
    if (valueOf(Text1) == 0.1) Text1->setText("");
}

void MainWindow::text2DblClick() {
    const evaluation::ProbeCurves curves = evaluation::probeCurves(evaluation);
    if (curves.laValid) {
        // The lactate at the speed as it stands, before tröskel limits it; an
        // overflow ends the double click here.
        const auto lactate = evaluation::lactateAtSpeed(curves, valueOf(Text3));
        if (!lactate) return;
        Text1->setText(qstr(*lactate));
    }
    tröskel();
}

// ---------------------------------------------------------------- threshold

void MainWindow::tröskel() {
    chart::Surface& chart = lakta->surface();
    if (!skipStep([&] { chart.setScale(chart::kScaleLeft, chart::kScaleTop, chart::kScaleRight, chart::kScaleBottom); }))
        return;
    beräkna();
    // The probe speed is kept within the chart's x range; each write runs the
    // coupling, so the speed may end a few thousandths beside the bound.
    if (valueOf(Text3) < 4) Text3->setText("4");
    if (valueOf(Text3) > 15) Text3->setText("15");
    const double v = valueOf(Text3);
    evaluation::markThreshold(evaluation, v, !lakt[0]->isHidden(), str(styleBox.at("Text41")->text()), chart,
                              [this](const std::string& lactate) { Text1->setText(qstr(lactate)); });
}

// ---------------------------------------------------------------- zones

void MainWindow::text21Changed() {
    const std::string text = str(Text21->text());
    const std::optional<std::int16_t> m = evaluation::maxHeartRateOf(text);
    // A maximum beyond 16 bits is refused like an empty box.
    maxHr = m.value_or(0);
    const bool none = !m || evaluation::noMaxHeartRate(text);
    const std::array<std::string, 5> zones = evaluation::zoneTexts(maxHr);
    for (std::size_t i = 0; i < Label64.size(); ++i) Label64[i]->setCaption(none ? QString() : qstr(zones[i]));
}

void MainWindow::text58Changed() {
    // Before the first chart the percentage box cannot hold a value.
    if (evaluation.scale.chartHrTop == 0) {
        Text58->setText("");
        return;
    }
    if (Text58->text().isEmpty()) {
        label68->setCaption("");
        Label69->setCaption("");
        return;
    }
    const evaluation::RecoveryRanges r = evaluation::recoveryRanges(maxHr, valueOf(Text58));
    label68->setCaption(qstr(r.zone4));
    Label69->setCaption(qstr(r.zone5));
}

// ---------------------------------------------------------------- comparison

void MainWindow::compareTests() {
    evaluation::compareTests(evaluation, unitOption.at("Option8")->value(), lakta->surface());
    showHistory();
}

}  // namespace harvel
