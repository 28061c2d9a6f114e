// The heart-rate input in the whole window: "Import", a click on a
// recording, "Extract Polardata", the grid and the history after the
// calculation, "Save work" and loading the test back; "Close"; and the live
// link from "Connect" to the six steps of a transmission.
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include "hrinput/livelink.h"
#include "hrinput/polarwindow.h"
#include "main/hrinput/hrmgen.h"
#include "support/started.h"
#include "support/waits.h"
#include "window/heartrateinput.h"
#include "window/linkpanel.h"

using namespace harvel;
using namespace harvel::test;

namespace {

// Four steps of 20, 25, 30 and 35 km/h: paces 3, 2.4 (2.24), 2 and 1.714
// (1.43) min/km; lactates 1.2, 2.5, 4.8, 8.0; heart rates 150..205.
RecordingPlan fourSteps() {
    RecordingPlan s = stepRecording({{60, 180, {"200"}, "150", "12"}, {300, 420, {"250"}, "170", "25"},
                               {540, 660, {"300"}, "190", "48"}, {780, 900, {"350"}, "205", "80"}},
                              5);
    s.note = std::vector<std::string>{"Temp\xE9r 3\xB0" "C", "track 2"};
    return s;
}
const QStringList kLactates{"1.2", "2.5", "4.8", "8", "", ""};
const QStringList kHeartRates{"150", "170", "190", "205", "", ""};
const QStringList kPaces{"3", "2.24", "2", "1.43", "", ""};

void writeRecording(const QString& path, const RecordingPlan& plan) {
    const std::string bytes = makeHrm(plan);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

QStringList column(MainWindow* w, TextBox* (*box)(InWindow, int)) {
    QStringList out;
    for (int i = 0; i < 6; ++i) out << box(w, i)->text();
    return out;
}

QStringList historyRow(MainWindow* w, int k) {
    QStringList out;
    for (History c :
         {History::SpeedAt200, History::SpeedAt2, History::SpeedAt4, History::HeartRateAt2, History::HeartRateAt4})
        out << historyCell(w, c, k)->text();
    return out;
}

// "Import", the import window active at the recordings' folder, a click on
// `file`.
hrinput::PolarWindow& importAndClick(MainWindow* w, const QString& folder, const QString& file) {
    w->heartRateState().lastHrmFolder = folder + "/";
    w->show();
    [&] { QVERIFY(QTest::qWaitForWindowActive(w, harvel::test::kEventWaitMs)); }();
    importAction(w)->trigger();
    hrinput::PolarWindow& polar = w->heartRateInput().importWindow();
    [&] {
        QVERIFY(polar.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&polar, harvel::test::kEventWaitMs));
        QCOMPARE(polar.folder(), folder);
    }();
    auto* files = recordingFileList(&polar);
    const auto found = files->findItems(file, Qt::MatchExactly);
    [&] { QCOMPARE(found.size(), 1); }();
    if (!found.isEmpty())
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
    return polar;
}

// The window after `plan` was written as ride1.hrm, imported and the import
// window's `button` pressed; `runs` counts the calculations that followed.
struct ImportRun {
    QTemporaryDir records;
    Started s;
    int runs = 0;
    hrinput::PolarWindow* polar = nullptr;
    ImportRun(const RecordingPlan& plan, QPushButton* (*button)(InWindow)) {
        writeRecording(records.filePath("ride1.hrm"), plan);
        QObject::connect(s.window.get(), &MainWindow::calculated, [this] { ++runs; });
        polar = &importAndClick(s.window.get(), records.path(), "ride1.hrm");
        button(polar)->click();
    }
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;
};

}  // namespace

class HeartRateInputTest : public QObject {
    Q_OBJECT
private slots:
    void importExtractCalculateSaveAndLoadBack() {
        QStringList typedRow;
        {
            Started typed;
            MainWindow* t = typed.window.get();
            minPerKmOption(t)->setValue(true);
            for (int i = 0; i < 4; ++i) {
                lactateBox(t, i)->setText(kLactates[i]);
                heartRateBox(t, i)->setText(kHeartRates[i]);
                speedBox(t, i)->setText(kPaces[i]);
            }
            calculateButton(t)->click();
            typedRow = historyRow(t, 0);
        }
        QTemporaryDir records;
        writeRecording(records.filePath("ride1.hrm"), fourSteps());
        writeRecording(records.filePath("ride3.hrm"), stepRecording({{60, 180, {"500"}}}, 5));
        Started s;
        MainWindow* w = s.window.get();
        int runs = 0;
        QObject::connect(w, &MainWindow::calculated, [&] { ++runs; });
        commentsBox(w)->setText("TYPED BEFORE");

        hrinput::PolarWindow& polar = importAndClick(w, records.path(), "ride3.hrm");
        // The import starts a heart-rate test of its own.
        QVERIFY(lactateBox(w, 0)->isHidden());
        QCOMPARE(polar.shownPath(), records.filePath("ride1.hrm"));
        extractButton(&polar)->click();

        QCOMPARE(runs, 1);
        QVERIFY(polar.isHidden());
        QVERIFY(!lactateBox(w, 0)->isHidden());
        QCOMPARE(column(w, lactateBox), kLactates);
        QCOMPARE(column(w, heartRateBox), kHeartRates);
        QCOMPARE(column(w, speedBox), kPaces);
        QVERIFY(minPerKmOption(w)->value());
        QCOMPARE(w->stepGrid().discipline(), QString("Trav"));
        QCOMPARE(historyCell(w, History::Date, 0)->text(), QString("2026-12-15  10:15:30"));
        QCOMPARE(maxHeartRateBox(w)->text(), QString("210"));
        QCOMPARE(restHeartRateBox(w)->text(), QString("40"));
        QCOMPARE(commentsBox(w)->text(), QString::fromUtf8("Tempér 3°C,track 2"));
        const QStringList row = historyRow(w, 0);
        QVERIFY(!row[0].isEmpty());

        // The same steps typed by hand give the same history row.
        QCOMPARE(row, typedRow);

        // The note went into the comments once; typed comments stay now.
        commentsBox(w)->setText("MY OWN");
        calculateButton(w)->click();
        QCOMPARE(runs, 2);
        QCOMPARE(commentsBox(w)->text(), QString("MY OWN"));

        nameBox(w)->setText("Import horse");
        breedBox(w)->setText("Varmblod");
        ageBox(w)->setText("6");
        sexBox(w)->setText("Valack");
        saveWorkButton(w)->click();
        QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.texts().join("|")));
        QCOMPARE(nameBox(w)->text(), QString());

        auto* combo = valueList(w);
        const int value = combo->findText("Import horse");
        QVERIFY(value >= 0);
        combo->setCurrentIndex(value);
        combo->onClick();
        auto* tests = testList(w);
        QCOMPARE(tests->count(), 1);
        QCOMPARE(tests->entryText(0).section('\t', 1).left(10), QString("2026-12-15"));
        tests->setCurrentRow(0);
        tests->onClick();
        QCOMPARE(column(w, lactateBox), kLactates);
        QCOMPARE(column(w, heartRateBox), kHeartRates);
        QCOMPARE(column(w, speedBox), kPaces);
        QCOMPARE(maxHeartRateBox(w)->text(), QString("210"));
        QCOMPARE(historyRow(w, 0), row);
        QCOMPARE(historyCell(w, History::Date, 0)->text().left(10), QString("2026-12-15"));

        // Exit keeps the folder of the recordings.
        w->exitProgram();
        QCOMPARE(s.savedLines().value(26), records.path() + "/");
    }

    void closeAndTooFewStepsCalculateWithoutWritingSteps_data() {
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("oneMark");
        QTest::addColumn<QString>("maxHeartRate");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("samplesGivenBack");  // of the samples read, -1: none were read
        QTest::newRow("close") << true << false << QString() << QString() << QStringList() << 0;
        QTest::newRow("one_step") << false << false << QString("210") << QString("2026-12-15  10:15:30")
                                  << QStringList() << 1;
        // The reading stops at the time events; the header read before them
        // is taken over all the same.
        QTest::newRow("no_time_events") << false << true << QString("210") << QString("2026-12-15  10:15:30")
                                        << QStringList{"No Time Events is set !"} << -1;
    }
    void closeAndTooFewStepsCalculateWithoutWritingSteps() {
        QFETCH(bool, close);
        QFETCH(bool, oneMark);
        QFETCH(QString, maxHeartRate);
        QFETCH(QString, date);
        QFETCH(QStringList, messages);
        QFETCH(int, samplesGivenBack);
        RecordingPlan plan = stepRecording({{60, 180, {"300"}, "150", "20"}}, 5);
        if (oneMark) plan.laps = std::vector<LapPlan>{{"00:01:00"}};
        const ImportRun run(plan, close ? closeImportButton : extractButton);
        MainWindow* w = run.s.window.get();
        QCOMPARE(run.runs, 1);
        QVERIFY(run.polar->isHidden());
        QCOMPARE(column(w, heartRateBox).join(""), QString());
        QCOMPARE(maxHeartRateBox(w)->text(), maxHeartRate);
        QCOMPARE(historyCell(w, History::Date, 0)->text(), date);
        QCOMPARE(run.s.dialogs.texts(), messages);
        // The hand-over gives the last sample back; the count never goes below 0.
        QCOMPARE(w->heartRateState().samples.count(),
                 samplesGivenBack < 0 ? 0 : int(plan.samples.size()) - samplesGivenBack);
    }

    // A sample with only a heart rate (the speed sensor dropped out) in the
    // third step's window: all four steps come over, the third a little
    // slower (24 samples of 300 and one of 0: 288 -> 8 m/s, 2.05 min/km).
    void aSpeedDropoutKeepsTheSteps() {
        RecordingPlan plan = fourSteps();
        plan.samples[600 / 5] = "190";
        const ImportRun run(plan, extractButton);
        MainWindow* w = run.s.window.get();
        QCOMPARE(run.runs, 1);
        QCOMPARE(column(w, lactateBox), kLactates);
        QCOMPARE(column(w, heartRateBox), kHeartRates);
        QCOMPARE(column(w, speedBox), QStringList({"3", "2.24", "2.05", "1.43", "", ""}));
        QVERIFY(!historyCell(w, History::SpeedAt200, 0)->text().isEmpty());
        QVERIFY(run.s.dialogs.shown.empty());
    }

    // "Internet" stays unavailable; the panel is reached from code. Eleven
    // samples and "utloggad" from a sender on 127.0.0.1 give six steps,
    // calculated; "Close" closes the link and hides the panel.
    void liveLinkFromConnectToSixSteps() {
        Started s;
        MainWindow* w = s.window.get();
        QCOMPARE(w->heartRateState().samples.count(), 0);  // as at the program's start
        QVERIFY(!internetAction(w)->isEnabled());
        HeartRateInput& input = w->heartRateInput();
        input.link().setPort(0);
        Frame& panel = w->linkPanel().frame();
        QVERIFY(panel.isHidden());
        panel.show();
        int runs = 0;
        QObject::connect(w, &MainWindow::calculated, [&] { ++runs; });
        connectButton(&panel)->click();
        QCOMPARE(runs, 1);
        QVERIFY(input.link().listening());
        QVERIFY(!localAddressLabel(&panel)->text().isEmpty());
        QVERIFY(lactateBox(w, 0)->isHidden());
        QCOMPARE(heartRateBox(w, 0)->text(), QString("120"));

        QUdpSocket sender;
        sender.bind(QHostAddress::LocalHost, 0);
        const quint16 port = input.link().localPort();
        const int order[] = {6, 0, 10, 3, 8, 1, 5, 9, 2, 7, 4};
        for (int i : order)
            sender.writeDatagram(QByteArray::number(4 + 0.5 * i) + ":" + QByteArray::number(140 + 6 * i),
                                 QHostAddress::LocalHost, port);
        QCOMPARE(w->windowTitle(), QString("Harvel Morrow"));
        QTRY_COMPARE_WITH_TIMEOUT(w->heartRateState().samples.count(), 11, kEventWaitMs);
        QVERIFY(panel.isHidden());
        QCOMPARE(w->windowTitle(), QString("Vexlo   127.0.0.1"));
        sender.writeDatagram("utloggad", QHostAddress::LocalHost, port);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 2, kEventWaitMs);
        QCOMPARE(column(w, speedBox), QStringList({"4.1", "3.2", "2.47", "2.23", "2.05", "1.51"}));
        QCOMPARE(column(w, heartRateBox), QStringList({"140", "152", "164", "176", "188", "200"}));
        QCOMPARE(column(w, lactateBox), QStringList(6, "0.1"));
        QVERIFY(!historyCell(w, History::SpeedAt200, 0)->text().isEmpty());
        QVERIFY(!input.link().listening());
        QCOMPARE(w->windowTitle(), QString("Vexlo   127.0.0.1"));  // kept after the transmission

        panel.show();
        connectButton(&panel)->click();
        QVERIFY(input.link().listening());
        closeLiveButton(&panel)->click();
        QVERIFY(!input.link().listening());
        QVERIFY(panel.isHidden());
    }

    // An import, "Clear screen", Connect, and "utloggad" as the first
    // datagram: the link closes and nothing else happens; the import's
    // samples, cleared with the window, make no steps.
    void anEndAsTheFirstDatagramAfterClearingMakesNoSteps() {
        const ImportRun run(fourSteps(), extractButton);
        MainWindow* w = run.s.window.get();
        QCOMPARE(column(w, heartRateBox), kHeartRates);
        clearScreenButton(w)->click();
        QCOMPARE(w->heartRateState().samples.count(), 0);
        HeartRateInput& input = w->heartRateInput();
        input.link().setPort(0);
        Frame& panel = w->linkPanel().frame();
        panel.show();
        int runs = 0;
        QObject::connect(w, &MainWindow::calculated, [&] { ++runs; });
        connectButton(&panel)->click();
        QCOMPARE(runs, 1);
        const QStringList grid = column(w, heartRateBox);
        QCOMPARE(grid.value(0), QString("120"));

        QUdpSocket sender;
        sender.bind(QHostAddress::LocalHost, 0);
        sender.writeDatagram("utloggad", QHostAddress::LocalHost, input.link().localPort());
        QTRY_VERIFY_WITH_TIMEOUT(!input.link().listening(), kEventWaitMs);
        QCOMPARE(column(w, heartRateBox), grid);
        QCOMPARE(column(w, speedBox).join(""), QString());
        QCOMPARE(runs, 1);
        QCOMPARE(w->heartRateState().samples.count(), 0);
    }
};

QTEST_MAIN(HeartRateInputTest)
#include "heart_rate_input_test.moc"
