// The probe of "Calculate threshold": two sliders and three coupled boxes that
// read speed, heart rate and lactate off the fitted curves, the read-outs of
// the probe speed in four more units, and the chosen threshold.
//
// The boxes are coupled only through their change handlers: a handler that
// writes a box runs that box's handler to its end (when the text really
// changes) before its own next step, and reads its own box afresh afterwards.
// The speed box writes the heart-rate box, whose handler writes back the
// speed of that whole heart rate to 0.001 m/s; the chain settles after one pass.
// A change the user types into the speed or heart-rate box runs the same
// chain, except that nothing in it writes back into the box being typed in:
// the other box and the read-outs follow what is typed, and the next key
// lands where the user expects. The sliders and the threshold write the
// boxes themselves and keep the whole coupling.
//
// A heart rate or lactate that this test's fit cannot give (no line or curve
// of its own) empties its box, so an earlier test's value is never shown as
// this test's; an emptied heart-rate box leaves the speed as it stands.
#pragma once

#include <QObject>

namespace harvel {

namespace evaluation { class Evaluation; }

class ChartPanel;
class ProbePanel;
class StepGrid;

// What the probe uses of the window: the panels it reads and writes, the
// evaluation whose curves it reads off, and the calculation it reruns.
class ThresholdProbeHost {
public:
    virtual ProbePanel& probe() = 0;
    virtual ChartPanel& chartPanel() = 0;
    virtual StepGrid& stepGrid() = 0;
    // "Freeze curve": 0 unticked, 1 ticked.
    virtual int freezeValue() const = 0;
    virtual evaluation::Evaluation& evaluation() = 0;
    // A style value of the Screen or Printer panel by its box's objectName.
    virtual QString styleText(const QString& box) const = 0;
    virtual void calculate() = 0;
    // The parent of its messages.
    virtual QWidget* dialogParent() = 0;

protected:
    ~ThresholdProbeHost() = default;
};

class ThresholdProbe : public QObject {
    Q_OBJECT
public:
    ThresholdProbe(ThresholdProbeHost& window, QObject* parent);

    // Draws the threshold at the probe speed after a fresh calculation run.
    void markChosenThreshold();

    // The chart's sliders and the probe panel's boxes, as the window wires them.
    void heartRateSliderMoved();
    void lactateSliderMoved();
    void heartRateSliderReleased();
    void lactateSliderReleased();
    void lactateChanged();
    void heartRateChanged();
    void speedChanged();
    void heartRateDoubleClicked();

private:
    bool probing() const;

    // The probe box that nothing writes back into while its change runs: the
    // one the user is typing into, or the speed while the heart-rate box is
    // emptied for want of a heart-rate line.
    enum class HeldBox { None, HeartRate, Speed };

    ThresholdProbeHost& window_;
    HeldBox held_ = HeldBox::None;
};

}  // namespace harvel
