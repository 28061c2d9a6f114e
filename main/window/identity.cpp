/*
 * Builds the identity panel's labels, text boxes and read-out cells at designer positions on the
 * client widget, and ties two boxes to rules. A change of the maximum heart rate fills the five
 * zone cells, and a change of the recovery percentage fills the zone 4 and zone 5 recovery cells.
 * The parsed maximum is kept in maxHeartRate_, so the recovery rule works from the last maximum
 * seen. text, setText and focus reach each field's box through boxOf, and the trainer box losing
 * the focus is passed on as trainerLeft.
 */
#include "window/identity.h"

#include "core/numbers.h"
#include "evaluation/evaluation.h"
#include "evaluation/zones.h"
#include "window/layout.h"
#include "window/text.h"

namespace harvel {

using namespace layout;

// Only a reference to the evaluation is kept, so it has to outlive the panel.
IdentityPanel::IdentityPanel(QWidget* c, const evaluation::Evaluation& evaluation) : QObject(c), evaluation_(evaluation) {
    label(c, "Label10", "Name", 30, 240);
    nameBox_ = box(c, "Text4", "", 840, 210, 1845, 330);
    label(c, "Label11", "Breed", 30, 660);
    breedBox_ = box(c, "Text5", "", 840, 630, 1275, 300);
    label(c, "Label12", "Age", 30, 1020);
    ageBox_ = box(c, "Text6", "", 840, 990, 375, 315);
    label(c, "Label13", "Sex", 30, 1410);
    sexBox_ = box(c, "Text7", "", 840, 1380, 1275, 315);
    label(c, "Label76", "Stable/Track", 2460, 660);
    stableBox_ = box(c, "Text8", "", 3510, 630, 1635, 315);
    label(c, "Label77", "Trainer", 2460, 1020);
    trainerBox_ = box(c, "Text60", "", 3510, 990, 1635, 315);
    label(c, "Label62", "Max Hr", 30, 1860);
    maxHeartRateBox_ = box(c, "Text21", "", 840, 1800, 705, 360, true);
    label(c, "Label71", "%", 2760, 1920);
    recoveryPercentBox_ = box(c, "Text58", "", 3000, 1860, 705, 345, true);
    // The resting heart-rate label and box are made but hidden, and the box gets its font only
    // when it is first shown.
    auto* restingLabel = label(c, "Label67", "Vilopuls", 2160, 1410);
    restingHeartRateBox_ = box(c, "Text57", "", 3060, 1350, 255, 360, true);
    restingLabel->hide();
    restingHeartRateBox_->hide();
    setFontWhenShown(restingHeartRateBox_, fontOf(12, true));
    label(c, "Label63", "Very light         Light        Moderate       Hard          Max ", 360, 2310, 4125, 255)
        ->setForeColour(kDarkBlue);
    // Left edges of the zone cells in twips, one per zone 0..4, under the words of the caption
    // above.
    const int zoneX[5] = {240, 1140, 2010, 2850, 3690};
    for (int i = 0; i < 5; ++i)
        zoneCells_[i] = cell(c, QStringLiteral("Label64(%1)").arg(i), zoneX[i], 2640, 795, 285, kWhite);
    label(c, "Label72", "Recovery", 1800, 3060);
    // The two recovery cells share their left edges with zone cells 3 and 4 (2850 and 3690), so
    // each range stands under its zone.
    zone4RecoveryCell_ = cell(c, "label68", 2850, 3030, 795, 285, kWhite);
    zone5RecoveryCell_ = cell(c, "Label69", 3690, 3030, 795, 285, kWhite);
    disciplineCaption_ = label(c, "Label23", "", 1530, 2160, 1215, 435);
    disciplineCaption_->setFont(fontOf(18, true));
    disciplineCaption_->setForeColour(kBlue);
    disciplineCaption_->setAlignment(Qt::AlignCenter);
    disciplineCaption_->hide();
    createdCell_ = cell(c, "Label24", 12600, 720, 2235, 375, kWhite);
    createdCell_->hide();
    Label* created = label(c, "Label70", "Skapad", 13380, 1200);
    created->setFont(fontOf(12));
    created->adjustSize();

    // The recovery cells are recomputed only from the percentage box's change hook, not from a
    // change of the maximum.
    maxHeartRateBox_->onChange = [this] { maxHeartRateChanged(); };
    recoveryPercentBox_->onChange = [this] { recoveryPercentChanged(); };
    trainerBox_->onLostFocus = [this] { emit trainerLeft(); };
}

void IdentityPanel::closeTabChain() {
    // Starts after the window's current last tab stop and chains each box after the one before it.
    QWidget* after = lastTabStop(nameBox_->window());
    for (TextBox* b : {nameBox_, breedBox_, ageBox_, sexBox_, stableBox_, trainerBox_}) {
        // Skips a box that is already the last stop, so a box is never set in tab order after
        // itself.
        if (after == b) continue;
        QWidget::setTabOrder(after, b);
        after = b;
    }
}

TextBox* IdentityPanel::boxOf(IdentityField field) const {
    switch (field) {
    case IdentityField::Name: return nameBox_;
    case IdentityField::Breed: return breedBox_;
    case IdentityField::Age: return ageBox_;
    case IdentityField::Sex: return sexBox_;
    case IdentityField::Stable: return stableBox_;
    case IdentityField::Trainer: return trainerBox_;
    case IdentityField::MaxHeartRate: return maxHeartRateBox_;
    case IdentityField::RestingHeartRate: return restingHeartRateBox_;
    }
    // Reached only for a value outside the enum's listed fields.
    return nameBox_;
}

QString IdentityPanel::text(IdentityField field) const { return boxOf(field)->text(); }
// at() throws for a zone outside 0..4.
QString IdentityPanel::zoneText(int zone) const { return zoneCells_.at(static_cast<std::size_t>(zone))->caption(); }
void IdentityPanel::setText(IdentityField field, const QString& text) { boxOf(field)->setText(text); }
void IdentityPanel::focus(IdentityField field) { boxOf(field)->setFocus(); }

void IdentityPanel::clearName() {
    for (TextBox* b : {nameBox_, breedBox_, ageBox_, sexBox_}) b->setText("");
}

void IdentityPanel::clearTheRest() {
    for (TextBox* b : {maxHeartRateBox_, restingHeartRateBox_, stableBox_, trainerBox_}) b->setText("");
    for (Label* l : zoneCells_) l->setCaption("");
    recoveryPercentBox_->setText("");
    zone4RecoveryCell_->setCaption("");
    zone5RecoveryCell_->setCaption("");
}

QString IdentityPanel::disciplineCaption() const { return disciplineCaption_->caption(); }
void IdentityPanel::setDisciplineCaption(const QString& caption) { disciplineCaption_->setCaption(caption); }
void IdentityPanel::setCreatedCaption(const QString& caption) { createdCell_->setCaption(caption); }

void IdentityPanel::maxHeartRateChanged() {
    const std::string text = str(maxHeartRateBox_->text());
    const std::optional<std::int16_t> m = evaluation::maxHeartRateOf(text);
    // A maximum beyond 16 bits is refused like an empty box.
    maxHeartRate_ = m.value_or(0);
    // Zones are blanked when the text fails to parse or noMaxHeartRate says there is none;
    // maxHeartRate_ still keeps a parsed value in the second case.
    const bool none = !m || evaluation::noMaxHeartRate(text);
    const std::array<std::string, 5> zones = evaluation::zoneTexts(maxHeartRate_);
    // The zone texts are computed from maxHeartRate_ in every case, but only shown when a maximum
    // exists.
    for (std::size_t i = 0; i < zoneCells_.size(); ++i) zoneCells_[i]->setCaption(none ? QString() : qstr(zones[i]));
}

void IdentityPanel::recoveryPercentChanged() {
    // Before the first chart the percentage box cannot hold a value.
    if (evaluation_.scale().chartHrTop == 0) {
        recoveryPercentBox_->setText("");
        return;
    }
    // An emptied percentage empties both ranges instead of computing them.
    if (recoveryPercentBox_->text().isEmpty()) {
        zone4RecoveryCell_->setCaption("");
        zone5RecoveryCell_->setCaption("");
        return;
    }
    // Uses the stored maximum, which is 0 when none was parsed, and a leniently read percentage.
    const evaluation::RecoveryRanges r =
        evaluation::recoveryRanges(maxHeartRate_, lenientNumber(str(recoveryPercentBox_->text())));
    zone4RecoveryCell_->setCaption(qstr(r.zone4));
    zone5RecoveryCell_->setCaption(qstr(r.zone5));
}

}  // namespace harvel
