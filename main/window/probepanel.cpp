/*
 * Builds the "Calculate threshold" frame: three probe boxes, four read-out cells with their unit
 * captions, and four command buttons, all placed by the layout helpers. The panel holds no logic
 * of its own: each box change, the heart-rate double click and each button click is re-emitted as
 * a signal, and the owner answers through the setters. Clearing comes in three sizes: the boxes
 * alone, the boxes and the read-outs, or the pace cell alone.
 */
#include "window/probepanel.h"

#include <QEvent>

#include "window/layout.h"

namespace harvel {

using namespace layout;

namespace {

// Runs a handler on one kind of mouse event of a widget; the widget still
// gets the event.
class MouseHook : public QObject {
public:
    // The hook is a child of the widget, so it is deleted with it and needs no owner of its own.
    MouseHook(QWidget* widget, QEvent::Type type, Handler handler)
        : QObject(widget), type_(type), handler_(std::move(handler)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The handler runs before the widget sees the event; a hook made with an empty handler
        // does nothing.
        if (event->type() == type_ && handler_) handler_();
        // The base filter returns false, so the event still goes on to the widget.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    Handler handler_;
};

}  // namespace

// Positions and sizes are in the layout helpers' units, relative to the frame they are placed in.
ProbePanel::ProbePanel(QWidget* c) : QObject(c) {
    frame_ = frame(c, "Frame7", "Calculate threshold", 30, 7140, 4035, 3495);
    frame_->setCaptionColour(kBlue);
    Frame* f = frame_;
    label(f, "Label4", "      Lactate       Hr               Tempo", 180, 270, 3000, 255)->setForeColour(kRed);
    lactateBox_ = box(f, "Text1", "", 390, 600, 615, 315, true);
    heartRateBox_ = box(f, "Text2", "", 1110, 600, 675, 315, true);
    // The speed box sits below the three read-out cells, in the row of the "meter/sec" caption.
    speedBox_ = box(f, "Text3", "", 1980, 1680, 855, 315, true);
    paceCell_ = cell(f, "Label18", 1980, 600, 855, 315, kWhite);
    paceUnit_ = label(f, "Label21", "min/km", 2910, 630, 1035, 255);
    kmPerHourCell_ = cell(f, "Label25", 1980, 960, 855, 315, kWhite);
    kmPerHourUnit_ = label(f, "Label60", "km/h", 2910, 1020, 1035, 255);
    metersPerMinuteCell_ = cell(f, "Label65", 1980, 1320, 855, 315, kWhite);
    metersPerMinuteUnit_ = label(f, "Label66", "meter/min", 2910, 1350, 1035, 255);
    metersPerSecondUnit_ = label(f, "Label19", "meter/sec", 2880, 1710, 1035, 255);
    per200mCell_ = cell(f, "Label58", 1980, 2040, 855, 315, kWhite);
    per200mUnit_ = label(f, "Label61", "sec/200m", 2910, 2070, 1035, 255);
    clearScreenButton_ = button(f, "SSCOmmand15", "Clear screen", 270, 2520, 1425, 375);
    calculateButton_ = button(f, "Command9", "Calculate", 1710, 2520, 1335, 375);
    printButton_ = button(f, "Command10", "Print", 270, 2910, 1425, 345);
    exitButton_ = button(f, "SSCommand6", "Exit", 1710, 2910, 1335, 345);

    // The read-outs keep "." for ",".
    for (Label* l : {paceCell_, kmPerHourCell_, per200mCell_, metersPerMinuteCell_})
        l->onChange = [l] {
            // The caption is copied because QString::replace changes the string it is called on.
            QString c = l->caption();
            // If the new caption runs this handler again, that pass finds no comma and stops.
            if (c.contains(',')) l->setCaption(c.replace(',', '.'));
        };
    lactateBox_->onChange = [this] { emit lactateChanged(); };
    heartRateBox_->onChange = [this] { emit heartRateChanged(); };
    speedBox_->onChange = [this] { emit speedChanged(); };
    // The speed box is typed into from the keyboard only: a click sends the
    // focus on to the heart-rate box.
    new MouseHook(speedBox_, QEvent::MouseButtonRelease, [this] { heartRateBox_->setFocus(); });
    // The double click is passed on as a signal; what it does is left to whoever is connected.
    new MouseHook(heartRateBox_, QEvent::MouseButtonDblClick, [this] { emit heartRateDoubleClicked(); });
    clearScreenButton_->onClick = [this] { emit clearScreenClicked(); };
    calculateButton_->onClick = [this] { emit calculateClicked(); };
    printButton_->onClick = [this] { emit printClicked(); };
    exitButton_->onClick = [this] { emit exitClicked(); };
}

QString ProbePanel::lactateText() const { return lactateBox_->text(); }
QString ProbePanel::heartRateText() const { return heartRateBox_->text(); }
QString ProbePanel::speedText() const { return speedBox_->text(); }
// Both must hold: a box the program wrote while it had the focus, or one edited and then left,
// does not count as typed.
bool ProbePanel::heartRateTyped() const { return heartRateBox_->hasFocus() && heartRateBox_->isModified(); }
bool ProbePanel::speedTyped() const { return speedBox_->hasFocus() && speedBox_->isModified(); }
void ProbePanel::setLactateText(const QString& text) { lactateBox_->setText(text); }
void ProbePanel::setHeartRateText(const QString& text) { heartRateBox_->setText(text); }
void ProbePanel::setSpeedText(const QString& text) { speedBox_->setText(text); }

QString ProbePanel::paceCaption() const { return paceCell_->caption(); }
void ProbePanel::setPaceCaption(const QString& text) { paceCell_->setCaption(text); }
void ProbePanel::setPaceUnit(const QString& unit) { paceUnit_->setCaption(unit); }
void ProbePanel::setKmPerHour(const QString& text) { kmPerHourCell_->setCaption(text); }
void ProbePanel::setPer200m(const QString& text) { per200mCell_->setCaption(text); }
void ProbePanel::setMetersPerMinute(const QString& text) { metersPerMinuteCell_->setCaption(text); }

// Unlike clear(), the read-out cells keep their captions.
void ProbePanel::clearBoxes() {
    for (TextBox* b : {lactateBox_, heartRateBox_, speedBox_}) b->setText("");
}

void ProbePanel::clear() {
    clearBoxes();
    for (Label* l : {paceCell_, kmPerHourCell_, per200mCell_, metersPerMinuteCell_}) l->setCaption("");
}

// Only the pace figure goes; its unit caption and the other read-outs stay.
void ProbePanel::clearPace() { paceCell_->setCaption(""); }

void ProbePanel::setUnitCaptionsEnabled(bool enabled) {
    // The pace unit is not among these: setPaceUnit() changes its text instead.
    for (Label* l : {kmPerHourUnit_, metersPerMinuteUnit_, metersPerSecondUnit_, per200mUnit_}) l->setEnabled(enabled);
}

}  // namespace harvel
