// The horse's identity fields, the maximum heart rate with its zones, the
// recovery percentage with its ranges, and the discipline caption.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "window/controls.h"

namespace harvel {

namespace evaluation { class Evaluation; }

enum class IdentityField { Name, Breed, Age, Sex, Stable, Trainer, MaxHeartRate, RestingHeartRate };

class IdentityPanel : public QObject {
    Q_OBJECT
public:
    // The recovery ranges need the chart's heart-rate scale of `evaluation`.
    IdentityPanel(QWidget* client, const evaluation::Evaluation& evaluation);

    QString text(IdentityField field) const;
    void setText(IdentityField field, const QString& text);  // runs the field's change rule
    void focus(IdentityField field);
    // The maximum heart rate the zones were made of; 0 when there is none.
    std::int16_t maxHeartRate() const { return maxHeartRate_; }
    // The range shown for zone 0..4 ("Very light" to "Max").
    QString zoneText(int zone) const;

    // Name, breed, age and sex empty.
    void clearName();
    // Everything else the panel holds empty: stable, trainer, maximum heart
    // rate with its zones, the recovery percentage with its ranges.
    void clearTheRest();

    // Puts the six identity boxes (name to trainer, in this order) at the
    // end of the window's tab chain, after every tab stop made so far.
    void closeTabChain();

    // The big discipline caption over the zones (hidden; saved with the test).
    QString disciplineCaption() const;
    void setDisciplineCaption(const QString& caption);
    void setCreatedCaption(const QString& caption);

signals:
    // The trainer box lost the focus.
    void trainerLeft();

private:
    void maxHeartRateChanged();     // the zones follow the maximum heart rate
    void recoveryPercentChanged();  // the recovery ranges follow the percentage
    TextBox* boxOf(IdentityField field) const;

    const evaluation::Evaluation& evaluation_;
    TextBox *nameBox_{}, *breedBox_{}, *ageBox_{}, *sexBox_{}, *stableBox_{}, *trainerBox_{};
    TextBox *maxHeartRateBox_{}, *recoveryPercentBox_{}, *restingHeartRateBox_{};
    std::array<Label*, 5> zoneCells_{};
    Label *zone4RecoveryCell_{}, *zone5RecoveryCell_{}, *disciplineCaption_{}, *createdCell_{};
    std::int16_t maxHeartRate_ = 0;
};

}  // namespace harvel
