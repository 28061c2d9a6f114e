// The probe on the offscreen window: sliders moved by the user, the coupled
// probe boxes and their read-outs, the chosen threshold, the heart-rate zones
// and the per cents of tests loaded one after another.
#include <QtTest>
#include <algorithm>

#include "chart/chartbox.h"
#include "support/waits.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::Started;

namespace {

// A met/min test whose heart-rate line is exactly HR = 20·v + 80 (steps at 5,
// 6, 7 and 8 m/s) and whose lactate curve is close to La = exp(0.5·v − 2).
void typeTest(Started& s, const QStringList& heartRates = {"180", "200", "220", "240"}) {
    metresPerMinuteOption(s)->click();
    const QStringList speeds{"300", "360", "420", "480"}, lactates{"1.6487", "2.7183", "4.4817", "7.3891"};
    for (int i = 0; i < 4; ++i) {
        speedBox(s, i)->setText(speeds[i]);
        lactateBox(s, i)->setText(lactates[i]);
        heartRateBox(s, i)->setText(heartRates[i]);
    }
}

void calculate(Started& s) {
    typeTest(s);
    calculateButton(s)->click();
}

// The user moves a slider with the keyboard: every step runs its scroll handler.
void pageUp(QSlider* slider, int times) {
    for (int i = 0; i < times; ++i) QTest::keyClick(slider, Qt::Key_PageUp);
}

QString readOut(Started& s, ProbeReadOut r) { return probeReadOut(s, r)->caption(); }

// The pixels of colour `c` on the chart between chart x `from` and `to`.
int pixelsBetween(Started& s, chart::Colour c, double from, double to) {
    chart::ChartBox* box = chartBox(s);
    const QImage shot = box->snapshot();
    const int left = qRound(box->surface().toDevice(from, 0).x), right = qRound(box->surface().toDevice(to, 0).x);
    const QColor colour = chart::toQColor(c);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, shot.width() - 1); ++x) n += shot.pixelColor(x, y) == colour;
    return n;
}

}  // namespace

class ProbeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void heartRateSliderReadsTheLine();
    void lactateSliderSettlesAndReleaseMarksTheThreshold();
    void thresholdKeepsTheSpeedOnTheChart();
    void slidersOnlyActOnACalculatedTest();
    void typedHeartRateWithoutALine();
    void probeReadsOnlyThisTestsCurves();
    void thresholdWithoutALactateCurve();
    void paceOfATypedSpeedInEveryDiscipline_data();
    void paceOfATypedSpeedInEveryDiscipline();
    void typingKeepsTheBoxBeingTyped_data();
    void typingKeepsTheBoxBeingTyped();
    void lactateBoxRules();
    void lactateBoxWithoutAUnitEndsOnlyItsHandler();
    void clickAndDoubleClick();
    void zonesFollowTheMaximumHeartRate_data();
    void zonesFollowTheMaximumHeartRate();
    void recoveryRangesFollowThePercentage();
    void testsLoadedOneAfterAnotherAreCompared();
};

void ProbeWindowTest::heartRateSliderReadsTheLine() {
    Started s;
    calculate(s);
    QCOMPARE(s.window->evaluation().currentFit().fitHrSlope, 20.0);
    QCOMPARE(s.window->evaluation().currentFit().fitHrIntercept, 80.0);
    paceUnitLabel(s)->setCaption("met/min");
    pageUp(heartRateSlider(s), 3);  // 120 to 150
    QCOMPARE(heartRateSlider(s)->value(), 150);
    QCOMPARE(probeSpeedBox(s)->text(), QString("3.5"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("150"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 4' 45.7"));
    QCOMPARE(readOut(s, ProbeReadOut::KmPerHour), QString("12.6"));
    QCOMPARE(readOut(s, ProbeReadOut::SecondsPer200m), QString("57.14"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("210"));
    QCOMPARE(paceUnitLabel(s)->caption(), QString("min/km"));
    QCOMPARE(probeLactateBox(s)->text(), QString());  // the heart-rate slider leaves the lactate
}

void ProbeWindowTest::lactateSliderSettlesAndReleaseMarksTheThreshold() {
    Started s;
    calculate(s);
    auto* slider = lactateSlider(s);
    QCOMPARE(slider->maximum(), 80);  // lactate axis 0..8
    pageUp(slider, 4);                // 4.0 mmol/l
    // The slider's 6.77 m/s gives 215 b/min, whose speed 6.75 comes back.
    QCOMPARE(probeSpeedBox(s)->text(), QString("6.75"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("215"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 2' 28.1"));
    QCOMPARE(readOut(s, ProbeReadOut::KmPerHour), QString("24.3"));
    QCOMPARE(readOut(s, ProbeReadOut::SecondsPer200m), QString("29.63"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("405"));
    QCOMPARE(probeLactateBox(s)->text(), QString("4"));

    int runs = 0;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    QTest::mouseRelease(slider, Qt::LeftButton);
    QCOMPARE(runs, 1);  // the threshold recalculates first
    // The lactate on the fitted curve at 6.75 m/s: ln La = 0.5000052·6.75 − 2.0000334,
    // La = 3.9550847 mmol/l, shown to two decimals.
    QCOMPARE(probeLactateBox(s)->text(), QString("3.96"));
    QCOMPARE(s.window->evaluation().probeLactate(), 3.9550848f);
    QCOMPARE(probeSpeedBox(s)->text(), QString("6.75"));
}

void ProbeWindowTest::thresholdKeepsTheSpeedOnTheChart() {
    Started s;
    calculate(s);
    // 20 m/s lies right of the chart: the threshold stands at its edge.
    probeSpeedBox(s)->setText("20");
    QCOMPARE(probeHeartRateBox(s)->text(), QString("480"));
    QTest::mouseRelease(heartRateSlider(s), Qt::LeftButton);
    QCOMPARE(probeSpeedBox(s)->text(), QString("15"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("380"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("900"));
    // An empty speed becomes the left edge.
    probeSpeedBox(s)->setText("");
    QCOMPARE(probeHeartRateBox(s)->text(), QString());
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 0' 0"));
    QCOMPARE(readOut(s, ProbeReadOut::KmPerHour), QString("0"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("0"));
    QCOMPARE(readOut(s, ProbeReadOut::SecondsPer200m), QString("13.33"));  // no time per 200 m at 0 m/s: 15 m/s kept
    QTest::mouseRelease(heartRateSlider(s), Qt::LeftButton);
    QCOMPARE(probeSpeedBox(s)->text(), QString("4"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("160"));
}

void ProbeWindowTest::slidersOnlyActOnACalculatedTest() {
    // Before any calculation.
    {
        Started s;
        auto* slider1 = heartRateSlider(s);
        pageUp(slider1, 2);
        pageUp(lactateSlider(s), 2);
        for (TextBox* box : {probeLactateBox(s), probeHeartRateBox(s), probeSpeedBox(s)})
            QCOMPARE(box->text(), QString());
        QCOMPARE(readOut(s, ProbeReadOut::Pace), QString());
        QTest::mouseRelease(slider1, Qt::LeftButton);  // no heart rate typed
        QCOMPARE(slider1->value(), 120);
        QTest::mouseRelease(lactateSlider(s), Qt::LeftButton);
        QCOMPARE(lactateSlider(s)->value(), 0);
        QVERIFY(s.dialogs.shown.empty());
    }
    // With "Freeze curve" ticked: no read-out, and a release sends the
    // sliders back to the bottom of their ranges.
    {
        Started s;
        calculate(s);
        freezeCheck(s)->setValue(1);
        auto* slider1 = heartRateSlider(s);
        auto* slider2 = lactateSlider(s);
        pageUp(slider1, 3);
        pageUp(slider2, 4);
        QCOMPARE(probeSpeedBox(s)->text(), QString());
        QTest::mouseRelease(slider1, Qt::LeftButton);
        QTest::mouseRelease(slider2, Qt::LeftButton);
        QCOMPARE(slider1->value(), 120);
        QCOMPARE(slider2->value(), 0);
        QCOMPARE(int(s.window->evaluation().frozenCount()), 0);  // no threshold ran
    }
    // After Clear screen: nothing is read off the cleared test.
    {
        Started s;
        calculate(s);
        pageUp(heartRateSlider(s), 3);
        s.window->clearScreen();
        for (TextBox* box : {probeLactateBox(s), probeHeartRateBox(s), probeSpeedBox(s)})
            QCOMPARE(box->text(), QString());
        for (ProbeReadOut r : kProbeReadOuts) QCOMPARE(readOut(s, r), QString());
        auto* slider1 = heartRateSlider(s);
        auto* slider2 = lactateSlider(s);
        pageUp(slider1, 5);
        pageUp(slider2, 5);
        QCOMPARE(probeSpeedBox(s)->text(), QString());
        QCOMPARE(probeLactateBox(s)->text(), QString());
        QTest::mouseRelease(slider1, Qt::LeftButton);
        QTest::mouseRelease(slider2, Qt::LeftButton);
        QCOMPARE(slider1->value(), 120);
        QCOMPARE(slider2->value(), 0);
        // Nor from a typed heart rate: the cleared test's line is gone.
        probeHeartRateBox(s)->setText("150");
        QCOMPARE(probeSpeedBox(s)->text(), QString());
        QVERIFY(s.dialogs.shown.empty());
    }
    // A heart-rate-only test: the lactate slider's release draws nothing.
    {
        Started s;
        typeTest(s);
        lactateBox(s, 0)->setText("0");
        calculateButton(s)->click();
        QCOMPARE(lactateBox(s, 0)->text(), QString("0.1"));
        int runs = 0;
        QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
        auto* slider2 = lactateSlider(s);
        pageUp(slider2, 2);
        QCOMPARE(probeLactateBox(s)->text(), QString());  // the lactate box is hidden
        QTest::mouseRelease(slider2, Qt::LeftButton);
        QCOMPARE(slider2->value(), 0);
        QCOMPARE(runs, 0);
    }
}

void ProbeWindowTest::typedHeartRateWithoutALine() {
    Started s;
    probeSpeedBox(s)->setText("5");
    probeHeartRateBox(s)->setText("150");
    QCOMPARE(probeSpeedBox(s)->text(), QString("5"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 3' 20"));
    // After a calculation the typed heart rate finds its speed; emptying it
    // empties the speed.
    calculate(s);
    probeHeartRateBox(s)->setText("170");
    QCOMPARE(probeSpeedBox(s)->text(), QString("4.5"));
    probeSpeedBox(s)->setText("5,5");
    QCOMPARE(probeSpeedBox(s)->text(), QString("5.5"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("190"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 3' 1.8"));
    probeHeartRateBox(s)->setText("99999");  // beyond the speed's range: kept
    QCOMPARE(probeSpeedBox(s)->text(), QString("5.5"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 3' 1.8"));
    probeHeartRateBox(s)->setText("");
    QCOMPARE(probeSpeedBox(s)->text(), QString());
}

// A test whose heart-rate line or lactate curve is not its own shows no heart
// rate or lactate of the test before it; the speed keeps its place.
void ProbeWindowTest::probeReadsOnlyThisTestsCurves() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    calculate(s);
    pageUp(heartRateSlider(s), 3);
    QCOMPARE(probeHeartRateBox(s)->text(), QString("150"));

    // A heart rate that is no number: no heart-rate line of this test.
    heartRateBox(s, 1)->setText("2O0");
    calculateButton(s)->click();
    pageUp(lactateSlider(s), 1);  // 1 mmol/l
    QCOMPARE(probeSpeedBox(s)->text(), QString("4"));  // its lactate curve still finds the speed
    QCOMPARE(probeHeartRateBox(s)->text(), QString());
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("240"));
    probeSpeedBox(s)->setText("5");
    QCOMPARE(probeSpeedBox(s)->text(), QString("5"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString());
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 3' 20"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("300"));

    // A lactate box left empty: no lactate curve of this test. The double
    // click empties the lactate of the test before and still marks the threshold.
    heartRateBox(s, 1)->setText("200");
    calculateButton(s)->click();
    probeSpeedBox(s)->setText("6.75");
    QTest::mouseDClick(probeHeartRateBox(s), Qt::LeftButton);
    QCOMPARE(probeLactateBox(s)->text(), QString("3.96"));
    lactateBox(s, 3)->setText("");
    calculateButton(s)->click();
    int runs = 0;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    QTest::mouseDClick(probeHeartRateBox(s), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(probeLactateBox(s)->text(), QString());
    QCOMPARE(probeSpeedBox(s)->text(), QString("6.75"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("215"));
    QVERIFY(s.dialogs.shown.empty());
}

// A lactate box left empty leaves the test without a lactate curve of its
// own; the threshold still draws its heart-rate guide lines, and its lactate
// box shows no lactate of the test before.
void ProbeWindowTest::thresholdWithoutALactateCurve() {
    Started s;
    calculate(s);
    pageUp(heartRateSlider(s), 8);  // 200 b/min at 6 m/s
    QTest::mouseRelease(heartRateSlider(s), Qt::LeftButton);
    QCOMPARE(probeLactateBox(s)->text(), QString("2.72"));

    lactateBox(s, 3)->setText("");
    calculateButton(s)->click();
    QCOMPARE(historyCell(s, History::SpeedAt200, 0)->caption(), QString("360"));
    screenThresholdColourBox(s)->setText("13");
    const chart::Colour magenta = chart::paletteColour(13);
    QCOMPARE(pixelsBetween(s, magenta, 3, 16), 0);
    QTest::mouseRelease(heartRateSlider(s), Qt::LeftButton);
    QCOMPARE(probeSpeedBox(s)->text(), QString("6"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("200"));
    QCOMPARE(probeLactateBox(s)->text(), QString());
    QVERIFY(pixelsBetween(s, magenta, 4, 5.9) > 0);  // to the heart-rate axis
    QCOMPARE(pixelsBetween(s, magenta, 6.2, 16), 0);  // no line to the lactate axis
    QVERIFY(s.dialogs.shown.empty());
}

void ProbeWindowTest::paceOfATypedSpeedInEveryDiscipline_data() {
    QTest::addColumn<OptionFinder>("option");
    QTest::newRow("min/km") << OptionFinder(minPerKmOption);
    QTest::newRow("km/hour") << OptionFinder(kmPerHourOption);
    QTest::newRow("met/min") << OptionFinder(metresPerMinuteOption);
    QTest::newRow("sec/200m") << OptionFinder(secondsPer200mOption);
}

// The pace read-out shows the seconds as their number, ten as "10", and cuts
// 1:59.90 to a tenth within its minute, whatever the discipline.
void ProbeWindowTest::paceOfATypedSpeedInEveryDiscipline() {
    QFETCH(OptionFinder, option);
    Started s;
    option(s)->click();
    const std::pair<const char*, const char*> cases[] = {
        {"8.33", " 2' 0"}, {"7.75", " 2' 9"}, {"7.69", " 2' 10"}, {"7.63", " 2' 11"},
        {"8.40", " 1' 59"}, {"8.34", " 1' 59.9"}, {"14.28", " 1' 10"},
    };
    for (const auto& [speed, pace] : cases) {
        probeSpeedBox(s)->setText(speed);
        QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(pace));
        QCOMPARE(paceUnitLabel(s)->caption(), QString("min/km"));
    }
}

void ProbeWindowTest::typingKeepsTheBoxBeingTyped_data() {
    QTest::addColumn<bool>("speedTyped");  // else the heart rate
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("heartRate");
    QTest::addColumn<QString>("metresPerMinute");
    QTest::addColumn<QString>("kmPerHour");
    // On HR = 20·v + 80, after the last key the typed box holds what was
    // typed and the other box and the read-outs follow it.
    QTest::newRow("speed") << true << "7.5" << "7.5" << "230" << "450" << "27";
    QTest::newRow("speed with a comma") << true << "7,25" << "7.25" << "225" << "435" << "26.1";
    QTest::newRow("speed off the line's steps") << true << "6.33" << "6.33" << "207" << "379.8" << "22.79";
    QTest::newRow("heart rate") << false << "230" << "7.5" << "230" << "450" << "27";
    QTest::newRow("heart rate between speeds") << false << "207" << "6.35" << "207" << "381" << "22.86";
}

void ProbeWindowTest::typingKeepsTheBoxBeingTyped() {
    QFETCH(bool, speedTyped);
    QFETCH(QString, keys);
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    s.window->activateWindow();
    calculate(s);
    TextBox* box = speedTyped ? probeSpeedBox(s) : probeHeartRateBox(s);
    box->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), kEventWaitMs);
    QTest::keyClicks(box, keys);
    QTEST(probeSpeedBox(s)->text(), "speed");
    QTEST(probeHeartRateBox(s)->text(), "heartRate");
    QTEST(readOut(s, ProbeReadOut::MetresPerMinute), "metresPerMinute");
    QTEST(readOut(s, ProbeReadOut::KmPerHour), "kmPerHour");
    QCOMPARE(paceUnitLabel(s)->caption(), QString("min/km"));

    // The sliders still run the whole coupling, even with the focus left in
    // the box: 150 b/min on the slider gives its speed, and back.
    QTest::keyClick(box, Qt::Key_End);
    pageUp(heartRateSlider(s), 3);
    QCOMPARE(probeSpeedBox(s)->text(), QString("3.5"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("150"));
    // So does the threshold: a speed the program writes beside the chart
    // comes back as the speed of its rounded heart rate.
    probeSpeedBox(s)->setText("20");
    QTest::mouseRelease(heartRateSlider(s), Qt::LeftButton);
    QCOMPARE(probeSpeedBox(s)->text(), QString("15"));
    QCOMPARE(probeHeartRateBox(s)->text(), QString("380"));
}

void ProbeWindowTest::lactateBoxRules() {
    Started s;
    probeLactateBox(s)->setText("2,5");
    QCOMPARE(probeLactateBox(s)->text(), QString("2.5"));
    probeLactateBox(s)->setText("0.1");
    QCOMPARE(probeLactateBox(s)->text(), QString());
    QTest::keyClicks(probeLactateBox(s), "0,1");
    QCOMPARE(probeLactateBox(s)->text(), QString());
    freezeCheck(s)->setValue(1);
    probeLactateBox(s)->setText("3,5");
    QCOMPARE(probeLactateBox(s)->text(), QString("3,5"));
    QVERIFY(s.dialogs.shown.empty());
}

void ProbeWindowTest::lactateBoxWithoutAUnitEndsOnlyItsHandler() {
    Started s;
    calculate(s);
    s.window->clearScreen();  // unchooses the unit
    QVERIFY(!s.window->stepGrid().chosenUnit());
    probeLactateBox(s)->setText("0,1");
    QCOMPARE(s.dialogs.texts(), QStringList{"Select speed !"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    QCOMPARE(probeLactateBox(s)->text(), QString("0,1"));  // the handler stopped at the message
    QCOMPARE(s.ends, 0);
    QVERIFY(!s.window->ended());
    // The window goes on working.
    maxHeartRateBox(s)->setText("200");
    QCOMPARE(zoneCell(s, 0)->caption(), QString(" 100-120"));
}

void ProbeWindowTest::clickAndDoubleClick() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    s.window->activateWindow();
    calculate(s);
    QTest::mouseClick(probeSpeedBox(s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(probeHeartRateBox(s)->hasFocus(), kEventWaitMs);

    probeSpeedBox(s)->setText("6.75");
    int runs = 0;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    QTest::mouseDClick(probeHeartRateBox(s), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(probeLactateBox(s)->text(), QString("3.96"));  // on the fitted curve at 6.75 m/s, as the slider's release
    // A lactate beyond 327.67 mmol/l ends the double click before the threshold.
    probeSpeedBox(s)->setText("25");
    probeLactateBox(s)->setText("2");
    QTest::mouseDClick(probeHeartRateBox(s), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(probeLactateBox(s)->text(), QString("2"));
}

void ProbeWindowTest::zonesFollowTheMaximumHeartRate_data() {
    QTest::addColumn<QString>("maxHr");
    QTest::addColumn<QStringList>("zones");
    QTest::addColumn<int>("value");
    QTest::newRow("200") << "200" << QStringList{" 100-120", " 121-140", " 141-160", " 161-180", " 181-200"} << 200;
    QTest::newRow("170") << "170" << QStringList{" 85-102", " 103-119", " 120-136", " 137-153", " 154-170"} << 170;
    QTest::newRow("185.5") << "185.5" << QStringList{" 93-111", " 112-130", " 131-148", " 149-167", " 168-186"} << 186;
    QTest::newRow("0") << "0" << QStringList{" 0-0", " 1-0", " 1-0", " 1-0", " 1-0"} << 0;
    QTest::newRow("letters") << "max" << QStringList{" 0-0", " 1-0", " 1-0", " 1-0", " 1-0"} << 0;
    QTest::newRow("blank") << " " << QStringList{"", "", "", "", ""} << 0;
    QTest::newRow("empty") << "" << QStringList{"", "", "", "", ""} << 0;
    QTest::newRow("beyond 16 bits") << "99999" << QStringList{"", "", "", "", ""} << 0;
    QTest::newRow("negative") << "-10" << QStringList{"-5--6", "-5--7", "-6--8", "-7--9", "-8--10"} << -10;
}

void ProbeWindowTest::zonesFollowTheMaximumHeartRate() {
    QFETCH(QString, maxHr);
    QFETCH(QStringList, zones);
    QFETCH(int, value);
    Started s;
    maxHeartRateBox(s)->setText("190");  // earlier zones are replaced, never kept
    maxHeartRateBox(s)->setText(maxHr);
    QStringList shown;
    for (int i = 0; i < 5; ++i) shown << zoneCell(s, i)->caption();
    QCOMPARE(shown, zones);
    QCOMPARE(int(s.window->identity().maxHeartRate()), value);
}

void ProbeWindowTest::recoveryRangesFollowThePercentage() {
    Started s;
    maxHeartRateBox(s)->setText("200");
    QTest::keyClicks(zonePercentBox(s), "50");  // no chart yet: nothing stays
    QCOMPARE(zonePercentBox(s)->text(), QString());
    QCOMPARE(recoveryHardCell(s)->caption(), QString());
    calculate(s);
    zonePercentBox(s)->setText("50");
    QCOMPARE(recoveryHardCell(s)->caption(), QString(" 80-90"));
    QCOMPARE(recoveryMaxCell(s)->caption(), QString(" 90-100"));
    // A new maximum waits for the next change of the percentage.
    maxHeartRateBox(s)->setText("170");
    QCOMPARE(recoveryHardCell(s)->caption(), QString(" 80-90"));
    zonePercentBox(s)->setText("65");
    QCOMPARE(recoveryHardCell(s)->caption(), QString(" 89-99"));
    QCOMPARE(recoveryMaxCell(s)->caption(), QString(" 100-110"));
    zonePercentBox(s)->setText("1e9");  // bounds beyond 16 bits are refused
    QCOMPARE(recoveryHardCell(s)->caption(), QString());
    QCOMPARE(recoveryMaxCell(s)->caption(), QString());
    zonePercentBox(s)->setText("");
    QCOMPARE(recoveryHardCell(s)->caption(), QString());
    // Clearing the window empties both.
    zonePercentBox(s)->setText("65");
    s.window->clearAll();
    for (Label* cell : {recoveryHardCell(s), recoveryMaxCell(s), zoneCell(s, 0), zoneCell(s, 4)})
        QCOMPARE(cell->caption(), QString());
}

void ProbeWindowTest::testsLoadedOneAfterAnotherAreCompared() {
    Started s;
    freezeCheck(s)->setValue(1);
    // Three tests of one horse, each loaded into the grid, calculated and
    // compared: V200 6, 6.5 and 5.5 m/s, the same lactate curve.
    const QStringList heartRates[] = {{"180", "200", "220", "240"}, {"170", "190", "210", "230"},
                                      {"190", "210", "230", "250"}};
    for (const QStringList& hr : heartRates) {
        typeTest(s, hr);
        s.window->stepGrid().convertSpeeds();
        s.window->calculate();
        s.window->compareTests();
    }
    QCOMPARE(int(s.window->evaluation().frozenCount()), 3);
    QCOMPARE(historyCell(s, History::HeartRateAt2, 0)->caption(), QString("188"));
    QCOMPARE(historyCell(s, History::HeartRateAt2, 1)->caption(), QString("178"));
    QCOMPARE(historyCell(s, History::SpeedAt200Percent, 0)->caption(), QString("8.3"));
    QCOMPARE(historyCell(s, History::SpeedAt200Percent, 1)->caption(), QString("-8.4"));
    QCOMPARE(historyCell(s, History::SpeedAt2Percent, 0)->caption(), QString("0"));
    QCOMPARE(historyCell(s, History::SpeedAt4Percent, 1)->caption(), QString("0"));
    QCOMPARE(historyCell(s, History::HeartRateAt2Percent, 0)->caption(), QString("-5.4"));
    QCOMPARE(historyCell(s, History::HeartRateAt2Percent, 1)->caption(), QString("5.3"));
    QCOMPARE(historyCell(s, History::SpeedAt200Percent, 2)->caption(), QString());
    QCOMPARE(historyCell(s, History::HeartRateAt5Percent, 0)->caption(), QString());

    // A heart-rate-only test next: its lactate per cents stay empty.
    typeTest(s, heartRates[0]);
    s.window->enterHeartRateOnly();
    s.window->stepGrid().convertSpeeds();
    s.window->calculate();
    s.window->compareTests();
    QCOMPARE(historyCell(s, History::SpeedAt200Percent, 2)->caption(), QString("0"));
    QCOMPARE(historyCell(s, History::SpeedAt2Percent, 2)->caption(), QString());
    QCOMPARE(historyCell(s, History::HeartRateAt2Percent, 2)->caption(), QString());
}

QTEST_MAIN(ProbeWindowTest)
#include "probe_window_test.moc"
