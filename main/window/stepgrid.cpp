/*
 * Lays out the step grid on the client widget: six rows of lactate, heart-rate and speed boxes,
 * hidden converted and spare columns, the column headings and five unit options. The per-step
 * getters and setters go through the boxes, while steps() and convertedSpeeds() turn the texts
 * into standard strings for the core code. convertSpeeds() passes the speed column and the
 * discipline word to convertSteps(). It writes the results into the converted column and the
 * metres-per-minute cache. Key rules and change rules turn commas in the boxes into points.
 */
#include "window/stepgrid.h"

#include <algorithm>

#include "core/disciplines.h"
#include "core/failure.h"
#include "window/layout.h"
#include "window/text.h"

namespace harvel {

using namespace layout;

namespace {

// The change rule of the step grid: every "," becomes ".".
void commaRule(TextBox* b) {
    // The rule writes back only when a comma is present. That write raises the rule again, which
    // now finds no comma and stops.
    b->onChange = [b] {
        QString t = b->text();
        if (t.contains(',')) b->setText(t.replace(',', '.'));
    };
}

// The comma key yields a point before it reaches the box. Text set by code bypasses this and needs
// the change rule.
QChar commaKey(QChar c) { return c == ',' ? QChar('.') : c; }

}  // namespace

StepGrid::StepGrid(QWidget* c) : QObject(c) {
    lactateHeader_ = heading(c, "Label1", " Lactate (mmol/l)", 60, 3780, 675, 435);
    auto* heartRateHeader = heading(c, "Label2", "     Hr (b/min)", 720, 3780, 675, 435);
    speedHeader_ = heading(c, "Label3", "   Tempo  (met/min)", 1380, 3780, 1335, 435);
    auto* perSecondHeader = heading(c, "Label16", "Tempo      (met/sek)", 2070, 3780, 675, 435);
    perSecondHeader->hide();
    paceHeader_ = heading(c, "Label15", "Tempo  (min/km)", 2070, 3780, 675, 435);
    per200mHeader_ = heading(c, "Label50", "Tempo  (sek/200m)", 2700, 3780, 675, 435);
    per200mHeader_->hide();
    for (Label* l : std::initializer_list<Label*>{lactateHeader_, heartRateHeader, speedHeader_, paceHeader_, perSecondHeader, per200mHeader_}) {
        l->setWordWrap(true);
        // Each heading becomes 645 high from 3570, ending at 4215 just above the first row at
        // 4230. The speed heading keeps its double width.
        l->setGeometry(l->x(), px(3570), px(l == speedHeader_ ? 1335 : 675), px(645));
        // A unit such as "(mmol/l)" is one word and breaks nowhere: a heading
        // narrower than its widest word grows by the difference, half to the left.
        int widest = 0;
        for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
            widest = std::max(widest, l->fontMetrics().horizontalAdvance(word));
        // Example: a 60-pixel heading whose widest word measures 71 pixels grows by 11 to 71 and
        // moves left by (11+1)/2 = 6, so the odd half goes to the left.
        if (const int grow = widest - l->width(); grow > 0)
            l->setGeometry(l->x() - (grow + 1) / 2, l->y(), l->width() + grow, l->height());
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }
    for (int i = 0; i < kSteps; ++i) {
        // Rows are 300 apart from 4230, so step 6 sits at 5730. The seventh heart-rate box at 6060
        // lies below them.
        const int top = 4230 + 300 * i;
        const QString n = QString::number(i + 1);
        lactate_[i] = box(c, "lakt" + n, "", 60, top, 675, 285, true);
        heartRate_[i] = box(c, "puls" + n, "", 720, top, 675, 285, true);
        speed_[i] = box(c, "temp" + n, "", 1380, top, 675, 285, true);
    }
    for (int i = 0; i < kSteps; ++i) {
        const int top = 4230 + 300 * i;
        converted_[i] = box(c, QStringLiteral("Text%1").arg(15 + i), "", 2070, top, 675, 285, true);
        converted_[i]->hide();
        spare_[i] = box(c, QStringLiteral("Text49(%1)").arg(i), "", 2700, top, 675, 285);
        spare_[i]->hide();
    }
    seventhHeartRate_ = box(c, "puls7", "", 720, 6060, 675, 285, true);
    seventhHeartRate_->hide();
    // Tab order: across each step, then down.
    QWidget* previous = nullptr;
    // Only the three entry columns join the chain. The converted, spare and seventh boxes keep
    // their default place in the tab order.
    for (int i = 0; i < kSteps; ++i)
        for (QWidget* w : {static_cast<QWidget*>(lactate_[i]), static_cast<QWidget*>(heartRate_[i]),
                           static_cast<QWidget*>(speed_[i])}) {
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }

    struct Unit { const char* name; const char* caption; int top; };
    const Unit units[] = {{"SSOption5", "min/km", 4230}, {"SSOption4", "km/hour", 4590}, {"SSOption6", "met/min", 4950},
                          {"SSOption7", "sec/200m", 5280}, {"Option8", "Recovery", 5640}};
    for (const auto& u : units) {
        auto* o = new OptionButton(c);
        o->setText(u.caption);
        place(o, u.name, 2820, u.top, 1275, 315);
        o->setGroup(&units_);
        units_.push_back(o);
        // The name is copied into the lambda, since u does not outlive the loop.
        const QString name = u.name;
        o->onClick = [this, name] { emit unitClicked(name); };
    }

    // The input rules: "," is typed and kept as ".".
    for (int i = 0; i < kSteps; ++i) {
        for (TextBox* b : {lactate_[i], speed_[i]}) {
            b->onKeyPress = commaKey;
            commaRule(b);
        }
        // Heart rate gets only the key rule, so a comma written by code stays there. Converted
        // boxes get only the change rule, because convertSpeeds() fills them by setText.
        heartRate_[i]->onKeyPress = commaKey;
        commaRule(converted_[i]);
    }
}

QString StepGrid::lactateText(int step) const { return lactate_.at(step)->text(); }
QString StepGrid::heartRateText(int step) const { return heartRate_.at(step)->text(); }
QString StepGrid::speedText(int step) const { return speed_.at(step)->text(); }
QString StepGrid::convertedSpeedText(int step) const { return converted_.at(step)->text(); }
QString StepGrid::metersPerMinute(int step) const { return metersPerMinute_.at(step); }
void StepGrid::setLactateText(int step, const QString& text) { lactate_.at(step)->setText(text); }
void StepGrid::setHeartRateText(int step, const QString& text) { heartRate_.at(step)->setText(text); }
void StepGrid::setSpeedText(int step, const QString& text) { speed_.at(step)->setText(text); }

std::array<TestStep, StepGrid::kSteps> StepGrid::steps() const {
    std::array<TestStep, kSteps> out;
    for (int i = 0; i < kSteps; ++i) out[i] = {str(lactate_[i]->text()), str(heartRate_[i]->text()), str(speed_[i]->text())};
    return out;
}

std::array<std::string, StepGrid::kSteps> StepGrid::convertedSpeeds() const {
    std::array<std::string, kSteps> out;
    for (int i = 0; i < kSteps; ++i) out[i] = str(converted_[i]->text());
    return out;
}

void StepGrid::showSteps(const std::vector<TestStep>& steps, StepWrites how) {
    // Loaded writes go through skipStep(), which is the skip-on-failure path that
    // StepWrites::Loaded describes. The other modes call the write directly, so its failure goes
    // on to the caller.
    auto write = [how](auto&& box) {
        if (how == StepWrites::Loaded)
            skipStep(box);
        else
            box();
    };
    // At most kSteps steps are accepted. A seventh reaches at() in a setter, which throws
    // std::out_of_range.
    for (std::size_t j = 0; j < steps.size(); ++j) {
        const int i = static_cast<int>(j);
        const TestStep& s = steps[j];
        if (how == StepWrites::Live) {
            write([&] { setSpeedText(i, qstr(s.speed)); });
            write([&] { setHeartRateText(i, qstr(s.heartRate)); });
            continue;
        }
        write([&] { setLactateText(i, qstr(s.lactate)); });
        write([&] { setHeartRateText(i, qstr(s.heartRate)); });
        write([&] { setSpeedText(i, qstr(s.speed)); });
    }
}

// Heart-rate-only mode is read from the first lactate box being hidden, so showLactates(false)
// also counts as that mode.
bool StepGrid::heartRateOnly() const { return lactate_[0]->isHidden(); }

void StepGrid::enterHeartRateOnly() {
    for (TextBox* b : lactate_) {
        // The hidden lactates hold 0.1 rather than empty text, and steps() reports that value for
        // every step.
        b->setText("0.1");
        b->hide();
    }
    lactateHeader_->hide();
}

void StepGrid::showLactates(bool shown) {
    for (TextBox* b : lactate_) b->setVisible(shown);
    lactateHeader_->setVisible(shown);
}

void StepGrid::focusFirstStep() {
    if (!lactate_[0]->isHidden())
        lactate_[0]->setFocus();
    else
        heartRate_[0]->setFocus();
}

void StepGrid::focusLactate(int step) { lactate_.at(step)->setFocus(); }

void StepGrid::hideSeventhHeartRate() { seventhHeartRate_->hide(); }

void StepGrid::clearSteps() {
    for (int i = 0; i < kSteps; ++i) {
        lactate_[i]->setText("");
        heartRate_[i]->setText("");
        speed_[i]->setText("");
    }
    // The metres-per-minute cache is emptied too, so metersPerMinute() stops reporting the last
    // conversion.
    for (QString& m : metersPerMinute_) m.clear();
    for (TextBox* b : converted_) b->setText("");
}

void StepGrid::clearSpareColumn() {
    for (TextBox* b : spare_) b->setText("");
}

void StepGrid::convertSpeeds() {
    std::array<std::string, kSteps> typed;
    for (int i = 0; i < kSteps; ++i) typed[i] = str(speed_[i]->text());
    // All six typed speeds go to convertSteps(), empty ones included, together with the discipline
    // word.
    const TickWrites w = convertSteps(str(discipline_), typed);
    // The loop follows xTexts and indexes converted_ without a check, so xTexts holds at most six
    // entries. A shorter metersPerMin leaves the later cached values unchanged.
    for (std::size_t i = 0; i < w.xTexts.size(); ++i) {
        if (i < w.metersPerMin.size()) metersPerMinute_[i] = qstr(w.metersPerMin[i]);
        converted_[i]->setText(qstr(w.xTexts[i]));
    }
}

QString StepGrid::speedHeader() const { return speedHeader_->caption(); }
void StepGrid::setSpeedHeader(const QString& caption) { speedHeader_->setCaption(caption); }

void StepGrid::hideSpeedUnitHeaders() {
    paceHeader_->hide();
    per200mHeader_->hide();
}

OptionButton* StepGrid::chosenUnit() const {
    for (OptionButton* option : units_)
        if (option->value()) return option;
    return nullptr;
}

// The option is found by name, not by position. The result is false when no option is named
// Option8.
bool StepGrid::recoveryChosen() const {
    for (OptionButton* option : units_)
        if (option->objectName() == "Option8") return option->value();
    return false;
}

// Every option with that name is ticked. An unknown name ticks none.
void StepGrid::chooseUnit(const QString& option) {
    for (OptionButton* o : units_)
        if (o->objectName() == option) o->setValue(true);
}

void StepGrid::clearUnit() {
    for (OptionButton* option : units_) option->setValue(false);
    speedHeader_->setCaption(QString::fromLatin1(kNoUnitLabel3));
}

}  // namespace harvel
