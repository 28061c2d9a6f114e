// The probe on the offscreen window: sliders moved by the user, the coupled
// probe boxes and their read-outs, the chosen threshold, the heart-rate zones
// and the per cents of tests loaded one after another.
#include <QtTest>
#include <cmath>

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
    s.find<OptionButton>("SSOption6")->click();
    const QStringList speeds{"300", "360", "420", "480"}, lactates{"1.6487", "2.7183", "4.4817", "7.3891"};
    for (int i = 0; i < 4; ++i) {
        speedBox(&*s.window, i)->setText(speeds[i]);
        lactateBox(&*s.window, i)->setText(lactates[i]);
        heartRateBox(&*s.window, i)->setText(heartRates[i]);
    }
}

void calculate(Started& s) {
    typeTest(s);
    s.find<QPushButton>("Command9")->click();
}

// The user moves a slider with the keyboard: every step runs its scroll handler.
void pageUp(QSlider* slider, int times) {
    for (int i = 0; i < times; ++i) QTest::keyClick(slider, Qt::Key_PageUp);
}

QString text(Started& s, const char* name) { return s.box(name)->text(); }
QString caption(Started& s, const char* name) { return s.find<Label>(name)->caption(); }
QString readOut(Started& s, ProbeReadOut r) { return probeReadOut(&*s.window, r)->caption(); }

}  // namespace

class ProbeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void heartRateSliderReadsTheLine();
    void lactateSliderSettlesAndReleaseMarksTheThreshold();
    void thresholdKeepsTheSpeedOnTheChart();
    void slidersOnlyActOnACalculatedTest();
    void typedHeartRateWithoutALine();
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
    s.find<Label>("Label21")->setCaption("met/min");
    pageUp(s.find<QSlider>("Slider1"), 3);  // 120 to 150
    QCOMPARE(s.find<QSlider>("Slider1")->value(), 150);
    QCOMPARE(text(s, "Text3"), QString("3.5"));
    QCOMPARE(text(s, "Text2"), QString("150"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 4' 45.7"));
    QCOMPARE(readOut(s, ProbeReadOut::KmPerHour), QString("12.6"));
    QCOMPARE(readOut(s, ProbeReadOut::SecondsPer200m), QString("57.14"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("210"));
    QCOMPARE(caption(s, "Label21"), QString("min/km"));
    QCOMPARE(text(s, "Text1"), QString());  // the heart-rate slider leaves the lactate
}

void ProbeWindowTest::lactateSliderSettlesAndReleaseMarksTheThreshold() {
    Started s;
    calculate(s);
    auto* slider = s.find<QSlider>("Slider2");
    QCOMPARE(slider->maximum(), 80);  // lactate axis 0..8
    pageUp(slider, 4);                // 4.0 mmol/l
    // The slider's 6.77 m/s gives 215 b/min, whose speed 6.75 comes back.
    QCOMPARE(text(s, "Text3"), QString("6.75"));
    QCOMPARE(text(s, "Text2"), QString("215"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 2' 28.1"));
    QCOMPARE(readOut(s, ProbeReadOut::KmPerHour), QString("24.3"));
    QCOMPARE(readOut(s, ProbeReadOut::SecondsPer200m), QString("29.63"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("405"));
    QCOMPARE(text(s, "Text1"), QString("4"));

    int runs = 0;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    QTest::mouseRelease(slider, Qt::LeftButton);
    QCOMPARE(runs, 1);  // the threshold recalculates first
    const evaluation::Evaluation& ev = s.window->evaluation();
    const double lactate = std::nearbyint(std::exp(ev.currentFit().laSlope * 6.75 + ev.currentFit().laIntercept) * 100) / 100;
    QCOMPARE(text(s, "Text1"), QString::number(lactate));
    QCOMPARE(ev.probeLactate(), static_cast<float>(std::exp(ev.currentFit().laSlope * 6.75 + ev.currentFit().laIntercept)));
    QCOMPARE(text(s, "Text3"), QString("6.75"));
}

void ProbeWindowTest::thresholdKeepsTheSpeedOnTheChart() {
    Started s;
    calculate(s);
    // 20 m/s lies right of the chart: the threshold stands at its edge.
    s.box("Text3")->setText("20");
    QCOMPARE(text(s, "Text2"), QString("480"));
    QTest::mouseRelease(s.find<QSlider>("Slider1"), Qt::LeftButton);
    QCOMPARE(text(s, "Text3"), QString("15"));
    QCOMPARE(text(s, "Text2"), QString("380"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("900"));
    // An empty speed becomes the left edge.
    s.box("Text3")->setText("");
    QCOMPARE(text(s, "Text2"), QString());
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 0' 0"));
    QCOMPARE(readOut(s, ProbeReadOut::KmPerHour), QString("0"));
    QCOMPARE(readOut(s, ProbeReadOut::MetresPerMinute), QString("0"));
    QCOMPARE(readOut(s, ProbeReadOut::SecondsPer200m), QString("13.33"));  // no time per 200 m at 0 m/s: 15 m/s kept
    QTest::mouseRelease(s.find<QSlider>("Slider1"), Qt::LeftButton);
    QCOMPARE(text(s, "Text3"), QString("4"));
    QCOMPARE(text(s, "Text2"), QString("160"));
}

void ProbeWindowTest::slidersOnlyActOnACalculatedTest() {
    // Before any calculation.
    {
        Started s;
        auto* slider1 = s.find<QSlider>("Slider1");
        pageUp(slider1, 2);
        pageUp(s.find<QSlider>("Slider2"), 2);
        for (const char* box : {"Text1", "Text2", "Text3"}) QCOMPARE(text(s, box), QString());
        QCOMPARE(readOut(s, ProbeReadOut::Pace), QString());
        QTest::mouseRelease(slider1, Qt::LeftButton);  // no heart rate typed
        QCOMPARE(slider1->value(), 120);
        QTest::mouseRelease(s.find<QSlider>("Slider2"), Qt::LeftButton);
        QCOMPARE(s.find<QSlider>("Slider2")->value(), 0);
        QVERIFY(s.dialogs.shown.empty());
    }
    // With "Freeze curve" ticked: no read-out, and a release sends the
    // sliders back to the bottom of their ranges.
    {
        Started s;
        calculate(s);
        s.find<CheckBox>("SSCheck2")->setValue(1);
        auto* slider1 = s.find<QSlider>("Slider1");
        auto* slider2 = s.find<QSlider>("Slider2");
        pageUp(slider1, 3);
        pageUp(slider2, 4);
        QCOMPARE(text(s, "Text3"), QString());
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
        pageUp(s.find<QSlider>("Slider1"), 3);
        s.window->clearScreen();
        for (const char* box : {"Text1", "Text2", "Text3"}) QCOMPARE(text(s, box), QString());
        for (ProbeReadOut r : kProbeReadOuts) QCOMPARE(readOut(s, r), QString());
        auto* slider1 = s.find<QSlider>("Slider1");
        auto* slider2 = s.find<QSlider>("Slider2");
        pageUp(slider1, 5);
        pageUp(slider2, 5);
        QCOMPARE(text(s, "Text3"), QString());
        QCOMPARE(text(s, "Text1"), QString());
        QTest::mouseRelease(slider1, Qt::LeftButton);
        QTest::mouseRelease(slider2, Qt::LeftButton);
        QCOMPARE(slider1->value(), 120);
        QCOMPARE(slider2->value(), 0);
        // Nor from a typed heart rate: the cleared test's line is gone.
        s.box("Text2")->setText("150");
        QCOMPARE(text(s, "Text3"), QString());
        QVERIFY(s.dialogs.shown.empty());
    }
    // A heart-rate-only test: the lactate slider's release draws nothing.
    {
        Started s;
        typeTest(s);
        lactateBox(&*s.window, 0)->setText("0");
        s.find<QPushButton>("Command9")->click();
        QCOMPARE(lactateBox(&*s.window, 0)->text(), QString("0.1"));
        int runs = 0;
        QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
        auto* slider2 = s.find<QSlider>("Slider2");
        pageUp(slider2, 2);
        QCOMPARE(text(s, "Text1"), QString());  // the lactate box is hidden
        QTest::mouseRelease(slider2, Qt::LeftButton);
        QCOMPARE(slider2->value(), 0);
        QCOMPARE(runs, 0);
    }
}

void ProbeWindowTest::typedHeartRateWithoutALine() {
    Started s;
    s.box("Text3")->setText("5");
    s.box("Text2")->setText("150");
    QCOMPARE(text(s, "Text3"), QString("5"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 3' 20"));
    // After a calculation the typed heart rate finds its speed; emptying it
    // empties the speed.
    calculate(s);
    s.box("Text2")->setText("170");
    QCOMPARE(text(s, "Text3"), QString("4.5"));
    s.box("Text3")->setText("5,5");
    QCOMPARE(text(s, "Text3"), QString("5.5"));
    QCOMPARE(text(s, "Text2"), QString("190"));
    QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(" 3' 1.8"));
    s.box("Text2")->setText("");
    QCOMPARE(text(s, "Text3"), QString());
    s.box("Text2")->setText("99999");  // beyond the speed's range: kept
    QCOMPARE(text(s, "Text3"), QString());
}

void ProbeWindowTest::paceOfATypedSpeedInEveryDiscipline_data() {
    QTest::addColumn<QString>("option");
    for (const char* option : {"SSOption5", "SSOption4", "SSOption6", "SSOption7"}) QTest::newRow(option) << option;
}

// The pace read-out shows the seconds as their number, ten as "10", and cuts
// 1:59.90 to a tenth within its minute, whatever the discipline.
void ProbeWindowTest::paceOfATypedSpeedInEveryDiscipline() {
    QFETCH(QString, option);
    Started s;
    s.find<OptionButton>(option)->click();
    const std::pair<const char*, const char*> cases[] = {
        {"8.33", " 2' 0"}, {"7.75", " 2' 9"}, {"7.69", " 2' 10"}, {"7.63", " 2' 11"},
        {"8.40", " 1' 59"}, {"8.34", " 1' 59.9"}, {"14.28", " 1' 10"},
    };
    for (const auto& [speed, pace] : cases) {
        s.box("Text3")->setText(speed);
        QCOMPARE(readOut(s, ProbeReadOut::Pace), QString(pace));
        QCOMPARE(caption(s, "Label21"), QString("min/km"));
    }
}

void ProbeWindowTest::typingKeepsTheBoxBeingTyped_data() {
    QTest::addColumn<QString>("typedBox");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("heartRate");
    QTest::addColumn<QString>("metresPerMinute");
    QTest::addColumn<QString>("kmPerHour");
    // On HR = 20·v + 80, after the last key the typed box holds what was
    // typed and the other box and the read-outs follow it.
    QTest::newRow("speed") << "Text3" << "7.5" << "7.5" << "230" << "450" << "27";
    QTest::newRow("speed with a comma") << "Text3" << "7,25" << "7.25" << "225" << "435" << "26.1";
    QTest::newRow("speed off the line's steps") << "Text3" << "6.33" << "6.33" << "207" << "379.8" << "22.79";
    QTest::newRow("heart rate") << "Text2" << "230" << "7.5" << "230" << "450" << "27";
    QTest::newRow("heart rate between speeds") << "Text2" << "207" << "6.35" << "207" << "381" << "22.86";
}

void ProbeWindowTest::typingKeepsTheBoxBeingTyped() {
    QFETCH(QString, typedBox);
    QFETCH(QString, keys);
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    calculate(s);
    TextBox* box = s.box(typedBox);
    box->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), kEventWaitMs);
    QTest::keyClicks(box, keys);
    QTEST(text(s, "Text3"), "speed");
    QTEST(text(s, "Text2"), "heartRate");
    QTEST(readOut(s, ProbeReadOut::MetresPerMinute), "metresPerMinute");
    QTEST(readOut(s, ProbeReadOut::KmPerHour), "kmPerHour");
    QCOMPARE(caption(s, "Label21"), QString("min/km"));

    // The sliders still run the whole coupling, even with the focus left in
    // the box: 150 b/min on the slider gives its speed, and back.
    QTest::keyClick(box, Qt::Key_End);
    pageUp(s.find<QSlider>("Slider1"), 3);
    QCOMPARE(text(s, "Text3"), QString("3.5"));
    QCOMPARE(text(s, "Text2"), QString("150"));
    // So does the threshold: a speed the program writes beside the chart
    // comes back as the speed of its rounded heart rate.
    s.box("Text3")->setText("20");
    QTest::mouseRelease(s.find<QSlider>("Slider1"), Qt::LeftButton);
    QCOMPARE(text(s, "Text3"), QString("15"));
    QCOMPARE(text(s, "Text2"), QString("380"));
}

void ProbeWindowTest::lactateBoxRules() {
    Started s;
    s.box("Text1")->setText("2,5");
    QCOMPARE(text(s, "Text1"), QString("2.5"));
    s.box("Text1")->setText("0.1");
    QCOMPARE(text(s, "Text1"), QString());
    QTest::keyClicks(s.box("Text1"), "0,1");
    QCOMPARE(text(s, "Text1"), QString());
    s.find<CheckBox>("SSCheck2")->setValue(1);
    s.box("Text1")->setText("3,5");
    QCOMPARE(text(s, "Text1"), QString("3,5"));
    QVERIFY(s.dialogs.shown.empty());
}

void ProbeWindowTest::lactateBoxWithoutAUnitEndsOnlyItsHandler() {
    Started s;
    calculate(s);
    s.window->clearScreen();  // unchooses the unit
    QVERIFY(!s.window->stepGrid().chosenUnit());
    s.box("Text1")->setText("0,1");
    QCOMPARE(s.dialogs.texts(), QStringList{"Select speed !"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    QCOMPARE(text(s, "Text1"), QString("0,1"));  // the handler stopped at the message
    QCOMPARE(s.ends, 0);
    QVERIFY(!s.window->ended());
    // The window goes on working.
    s.box("Text21")->setText("200");
    QCOMPARE(caption(s, "Label64(0)"), QString(" 100-120"));
}

void ProbeWindowTest::clickAndDoubleClick() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    calculate(s);
    QTest::mouseClick(s.box("Text3"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(s.box("Text2")->hasFocus(), kEventWaitMs);

    s.box("Text3")->setText("6.75");
    int runs = 0;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    QTest::mouseDClick(s.box("Text2"), Qt::LeftButton);
    QCOMPARE(runs, 1);
    const evaluation::Evaluation& ev = s.window->evaluation();
    const double lactate = std::nearbyint(std::exp(ev.currentFit().laSlope * 6.75 + ev.currentFit().laIntercept) * 100) / 100;
    QCOMPARE(text(s, "Text1"), QString::number(lactate));
    // A lactate beyond 327.67 mmol/l ends the double click before the threshold.
    s.box("Text3")->setText("25");
    s.box("Text1")->setText("2");
    QTest::mouseDClick(s.box("Text2"), Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(text(s, "Text1"), QString("2"));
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
    s.box("Text21")->setText("190");  // earlier zones are replaced, never kept
    s.box("Text21")->setText(maxHr);
    QStringList shown;
    for (int i = 0; i < 5; ++i) shown << s.find<Label>(QStringLiteral("Label64(%1)").arg(i))->caption();
    QCOMPARE(shown, zones);
    QCOMPARE(int(s.window->identity().maxHeartRate()), value);
}

void ProbeWindowTest::recoveryRangesFollowThePercentage() {
    Started s;
    s.box("Text21")->setText("200");
    QTest::keyClicks(s.box("Text58"), "50");  // no chart yet: nothing stays
    QCOMPARE(text(s, "Text58"), QString());
    QCOMPARE(caption(s, "label68"), QString());
    calculate(s);
    s.box("Text58")->setText("50");
    QCOMPARE(caption(s, "label68"), QString(" 80-90"));
    QCOMPARE(caption(s, "Label69"), QString(" 90-100"));
    // A new maximum waits for the next change of the percentage.
    s.box("Text21")->setText("170");
    QCOMPARE(caption(s, "label68"), QString(" 80-90"));
    s.box("Text58")->setText("65");
    QCOMPARE(caption(s, "label68"), QString(" 89-99"));
    QCOMPARE(caption(s, "Label69"), QString(" 100-110"));
    s.box("Text58")->setText("1e9");  // bounds beyond 16 bits are refused
    QCOMPARE(caption(s, "label68"), QString());
    QCOMPARE(caption(s, "Label69"), QString());
    s.box("Text58")->setText("");
    QCOMPARE(caption(s, "label68"), QString());
    // Clearing the window empties both.
    s.box("Text58")->setText("65");
    s.window->clearAll();
    for (const char* name : {"label68", "Label69", "Label64(0)", "Label64(4)"}) QCOMPARE(caption(s, name), QString());
}

void ProbeWindowTest::testsLoadedOneAfterAnotherAreCompared() {
    Started s;
    s.find<CheckBox>("SSCheck2")->setValue(1);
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
    QCOMPARE(historyCell(s.window.get(), "Hr2x", 0)->caption(), QString("188"));
    QCOMPARE(historyCell(s.window.get(), "Hr2x", 1)->caption(), QString("178"));
    QCOMPARE(historyCell(s.window.get(), "V200P", 0)->caption(), QString("8.3"));
    QCOMPARE(historyCell(s.window.get(), "V200P", 1)->caption(), QString("-8.4"));
    QCOMPARE(historyCell(s.window.get(), "Vla2P", 0)->caption(), QString("0"));
    QCOMPARE(historyCell(s.window.get(), "Vla4P", 1)->caption(), QString("0"));
    QCOMPARE(historyCell(s.window.get(), "Hr2P", 0)->caption(), QString("-5.4"));
    QCOMPARE(historyCell(s.window.get(), "Hr2P", 1)->caption(), QString("5.3"));
    QCOMPARE(historyCell(s.window.get(), "V200P", 2)->caption(), QString());
    QCOMPARE(historyCell(s.window.get(), "H5p", 0)->caption(), QString());

    // A heart-rate-only test next: its lactate per cents stay empty.
    typeTest(s, heartRates[0]);
    s.window->enterHeartRateOnly();
    s.window->stepGrid().convertSpeeds();
    s.window->calculate();
    s.window->compareTests();
    QCOMPARE(historyCell(s.window.get(), "V200P", 2)->caption(), QString("0"));
    QCOMPARE(historyCell(s.window.get(), "Vla2P", 2)->caption(), QString());
    QCOMPARE(historyCell(s.window.get(), "Hr2P", 2)->caption(), QString());
}

QTEST_MAIN(ProbeWindowTest)
#include "probe_window_test.moc"
