// "Calculate threshold": the probe's lactate, heart-rate and speed boxes, the
// probe speed in four more units, and the window's main commands (Clear
// screen, Calculate, Print, Exit).
#pragma once

#include <QObject>

#include "window/controls.h"

namespace harvel {

class ProbePanel : public QObject {
    Q_OBJECT
public:
    explicit ProbePanel(QWidget* client);

    QString lactateText() const;
    QString heartRateText() const;
    QString speedText() const;
    // Whether the last change of the box was typed by the user: the box has
    // the keyboard focus and its text was edited since the program last wrote it.
    bool heartRateTyped() const;
    bool speedTyped() const;
    // Each write runs the box's change handler, nested, when the text changes.
    void setLactateText(const QString& text);
    void setHeartRateText(const QString& text);
    void setSpeedText(const QString& text);

    // The read-outs of the probe speed.
    QString paceCaption() const;
    void setPaceCaption(const QString& text);
    void setPaceUnit(const QString& unit);
    void setKmPerHour(const QString& text);
    void setPer200m(const QString& text);
    void setMetersPerMinute(const QString& text);
    // Empties the three boxes and the four read-outs.
    void clear();
    void clearBoxes();
    void clearPace();
    // Recovery has no pace: its unit captions are greyed.
    void setUnitCaptionsEnabled(bool enabled);



signals:
    void lactateChanged();
    void heartRateChanged();
    void speedChanged();
    void heartRateDoubleClicked();
    void clearScreenClicked();
    void calculateClicked();
    void printClicked();
    void exitClicked();

private:
    Frame* frame_{};
    TextBox *lactateBox_{}, *heartRateBox_{}, *speedBox_{};
    Label *paceCell_{}, *paceUnit_{}, *kmPerHourCell_{}, *per200mCell_{}, *metersPerMinuteCell_{};
    Label *kmPerHourUnit_{}, *metersPerMinuteUnit_{}, *metersPerSecondUnit_{}, *per200mUnit_{};
    Button *clearScreenButton_{}, *calculateButton_{}, *printButton_{}, *exitButton_{};
};

}  // namespace harvel
