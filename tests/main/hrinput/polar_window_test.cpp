// The import window over real files: the file lists, the candidate rule,
// what a click shows, and the one hand-over per "Extract Polardata" or
// "Close".
#include <QComboBox>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "hrinput/polarwindow.h"
#include "hrinput/samplelist.h"
#include "main/hrinput/hrmgen.h"
#include "support/controls.h"
#include "support/eventwait.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace harvel::hrinput;
using namespace harvel::test;
using harvel::test::RecordingPlan;
using harvel::test::StepPlan;
using harvel::test::makeHrm;
using harvel::test::stepRecording;

// Registers the hand-over type with Qt's meta-type system so the QSignalSpy arguments of
// importFinished can be read back with value<ImportHandOver>().
Q_DECLARE_METATYPE(harvel::hrinput::ImportHandOver)

namespace {

// Three steps marked at 60–180, 300–420 and 540–660 s, with speed fields 200, 300 and 400, end-lap
// heart rates 150, 152 and 160, and lactate fields 35, 42 and 0. With a 5 s interval, samples run
// from 0 to 690 s, which is 139 lines.
const std::vector<StepPlan> kThree{{60, 180, {"200"}, "150", "35"}, {300, 420, {"300"}, "152", "42"},
                                   {540, 660, {"400"}, "160", "0"}};

// Writes the bytes unchanged. QVERIFY here only returns from this helper on failure, and the QFile
// destructor closes the file before it is read.
void writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Item texts in list order, so comparisons also check the sorting.
QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class PolarWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // The dot in the folder's name checks that the series rule cuts only file names, never the
    // folder.
    QString folder_;  // "my.disk" inside the temporary folder
    SampleStore samples_;
    QString lastFolder_;
    std::unique_ptr<PolarWindow> window_;
    QStringList messages_;

    // Texts of all twelve time-event boxes, empty ones included, so unused boxes must read "".
    QStringList marks() {
        QStringList out;
        for (int i = 0; i < 12; ++i) out << timeEventBox(window_.get(), i)->text();
        return out;
    }
    QStringList sampleLines() {
        // The cast holds only while the sample list's model is a SampleListModel.
        auto* model = static_cast<SampleListModel*>(sampleList(window_.get())->model());
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i) out << model->data(model->index(i)).toString();
        return out;
    }
    // Exactly one exact match is required. A real mouse click on the item's centre goes through
    // the window's own click handling, not just a change of the current item.
    void click(const QString& fileName) {
        auto* files = recordingFileList(window_.get());
        const auto found = files->findItems(fileName, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(fileName));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
    }

private slots:
    // Each test gets a fresh temporary folder. The store and captured messages are members, so
    // they are emptied here. Messages are collected by the lambda instead of being shown in boxes.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = dir_->filePath("my.disk");
        QDir().mkpath(folder_);
        samples_.clear();
        lastFolder_ = folder_ + "/";
        messages_.clear();
        window_ = std::make_unique<PolarWindow>(samples_, lastFolder_,
                                                [this](QWidget*, const QString& text) { messages_ << text; });
        window_->activate();
    }
    void cleanup() {
        // The window holds references to samples_ and lastFolder_, so it is destroyed before any
        // of them.
        window_.reset();
    }

    void listsShowFoldersAndRecordingsOfAnyCase() {
        writeFile(folder_ + "/ride1.hrm", makeHrm(stepRecording(kThree, 5)));
        writeFile(folder_ + "/OLD1.HRM", "x");
        writeFile(folder_ + "/notes.txt", "x");
        QDir().mkpath(folder_ + "/sub");
        window_->setFolder(folder_);
        // Any case of ".hrm" is listed, other files and folders are not, and the order is by name.
        QCOMPARE(items(recordingFileList(window_.get())), QStringList({"OLD1.HRM", "ride1.hrm"}));
        // The folder list names the path from the root down, then the folders inside.
        QStringList path{"/"};
        // Builds the expected path list: "/" followed by each part of the absolute path, ending
        // with "my.disk".
        for (const QString& part : QDir(folder_).absolutePath().split('/', Qt::SkipEmptyParts)) path << part;
        auto* folders = recordingFolderList(window_.get());
        QCOMPARE(items(folders), path + QStringList{"sub"});
        QCOMPARE(folders->currentItem()->text(), QString("my.disk"));
        // A double click on a folder of the path opens it.
        emit folders->itemDoubleClicked(folders->item(int(path.size()) - 2));
        QCOMPARE(window_->folder(), QFileInfo(folder_).absolutePath());
        QCOMPARE(folders->currentItem()->text(), path[path.size() - 2]);
        window_->setFolder(folder_ + "/sub");
        // Inside "sub", the path now ends with "sub" and there are no folders below it, so the
        // items equal those shown for "my.disk".
        QCOMPARE(items(folders), path + QStringList{"sub"});
        QVERIFY(recordingDriveList(window_.get())->findText("/") >= 0);
        QCOMPARE(sampleHeadingsLabel(window_.get())->text(), QString("Pulse     Pace      Altitude         Time"));
        QCOMPARE(sampleUnitsLabel(window_.get())->text(), QString("b/min   km/h*10  meter  "));
        QCOMPARE(intervalCaptionLabel(window_.get())->text(), QString("Sample interval"));
        QCOMPARE(timeEventsFrame(window_.get())->title(), QString("Time Events"));
        QCOMPARE(extractButton(window_.get())->text(), QString("Extract Polardata"));
        QCOMPARE(closeImportButton(window_.get())->text(), QString("Close"));
        QCOMPARE(window_->windowTitle(), QString("Polar"));
    }

    // "ride3.hrm" stands for "ride1.hrm" of its series; the folder's own
    // point ("my.disk") is never cut. What is shown is what is extracted.
    void clickReadsTheFirstFileOfTheSeriesAndExtractsFromIt() {
        writeFile(folder_ + "/ride1.hrm", makeHrm(stepRecording(kThree, 5)));
        // Every step of the series' third file has speed 500, so any line read from it would
        // differ from those of ride1.hrm.
        RecordingPlan other = stepRecording({{60, 180, {"500"}}, {300, 420, {"500"}}, {540, 660, {"500"}}}, 5);
        writeFile(folder_ + "/ride3.hrm", makeHrm(other));
        // Emptied so the next check proves that a click stores the folder back, with its trailing
        // slash.
        lastFolder_.clear();
        window_->setFolder(folder_);
        click("ride3.hrm");
        QCOMPARE(window_->shownPath(), folder_ + "/ride1.hrm");
        QCOMPARE(lastFolder_, folder_ + "/");
        // Six marks from the three steps' lap pairs; the seventh box stays empty.
        QCOMPARE(marks().mid(0, 7), QStringList({"00:01:00", "00:03:00", "00:05:00", "00:07:00", "00:09:00",
                                                 "00:11:00", ""}));
        QCOMPARE(intervalLabel(window_.get())->text(), QString("5"));
        const QStringList lines = sampleLines();
        QCOMPARE(lines.size(), 139);
        QCOMPARE(lines[0], QString("120\t100\t30\t00:00:00"));
        QCOMPARE(lines[12], QString("126\t200\t30\t00:01:00"));
        QCOMPARE(samples_.count(), 139);
        // The speed field is km/h × 10: 200 gives 20 km/h, which is 200 / 36 m/s in the store.
        QCOMPARE(samples_.row(12).speed, 200.0f / 36);

        QSignalSpy spy(window_.get(), &PolarWindow::importFinished);
        window_->show();
        extractButton(window_.get())->click();
        // One click gives exactly one hand-over, and the window hides itself.
        QCOMPARE(spy.size(), 1);
        QVERIFY(window_->isHidden());
        const auto h = spy[0][0].value<ImportHandOver>();
        QVERIFY(!h.closed);
        QVERIFY(h.recordingRead);
        QCOMPARE(h.rows.size(), std::size_t(3));
        // The first step's 20 km/h hands over as "3", its lactate field 42 as "4.2", and its date
        // from "Date=20261215".
        QCOMPARE(h.rows[0].speed, std::string("3"));
        QCOMPARE(h.rows[1].lactate, std::string("4.2"));
        QCOMPARE(h.rows[2].heartRate, std::string("160"));
        QCOMPARE(h.importDate, std::string("2026-12-15"));
        QVERIFY(messages_.isEmpty());
    }

    void aSeriesWithoutFirstFileIsNamedToTheUser() {
        writeFile(folder_ + "/ride3.hrm", makeHrm(stepRecording(kThree, 5)));
        window_->setFolder(folder_);
        click("ride3.hrm");
        // The message names both candidate first files, and neither a recording nor samples are
        // shown.
        QCOMPARE(messages_, QStringList({"No file ride1.hrm or ride2.hrm in this folder !"}));
        QCOMPARE(window_->shown(), nullptr);
        QVERIFY(sampleLines().isEmpty());
    }

    void theSecondFileServesWhenTheFirstIsMissingAndCaseIsIgnored() {
        writeFile(folder_ + "/RIDE2.HRM", makeHrm(stepRecording(kThree, 5)));
        // The garbage in RIDE5.HRM is never read, because RIDE2.HRM serves for the series whatever
        // the case of the names.
        writeFile(folder_ + "/RIDE5.HRM", "x");
        window_->setFolder(folder_);
        click("RIDE5.HRM");
        QCOMPARE(window_->shownPath(), folder_ + "/RIDE2.HRM");
    }

    void badFilesAreToldAndShowNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("headerKept");
        RecordingPlan oneMark;
        // A single lap is one mark with no pair, and the lone sample line has only two fields.
        oneMark.laps = std::vector<harvel::test::LapPlan>{{"00:01:00"}};
        oneMark.samples = {"120\t100"};
        const std::string one = makeHrm(oneMark);
        RecordingPlan zero = harvel::test::stepRecording(kThree, 5);
        zero.interval = "Interval=0";
        const std::string z = makeHrm(zero);
        QTest::newRow("one_mark") << QByteArray(one.data(), qsizetype(one.size())) << "No Time Events is set !" << true;
        QTest::newRow("empty") << QByteArray() << "The file has no [HRData] section." << false;
        QTest::newRow("interval_0") << QByteArray(z.data(), qsizetype(z.size()))
                                    << "Sample interval must be 1 to 86400 seconds !" << false;
    }
    void badFilesAreToldAndShowNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        writeFile(folder_ + "/bad1.hrm", bytes.toStdString());
        window_->setFolder(folder_);
        click("bad1.hrm");
        QCOMPARE(messages_, QStringList({message}));
        QVERIFY(sampleLines().isEmpty());
        // The spy starts after the click, so only the extract button's hand-over is counted; it
        // comes even when nothing was read.
        QSignalSpy spy(window_.get(), &PolarWindow::importFinished);
        extractButton(window_.get())->click();
        QCOMPARE(spy.size(), 1);
        const auto h = spy[0][0].value<ImportHandOver>();
        QVERIFY(!h.recordingRead);
        QVERIFY(h.rows.empty());
        // A recording without time events hands over the header it read.
        QFETCH(bool, headerKept);
        QCOMPARE(h.importDate, std::string(headerKept ? "2026-12-15" : ""));
        QCOMPARE(h.dateLabel, std::string(headerKept ? "2026-12-15  10:15:30" : ""));
        QCOMPARE(h.maxHeartRate, std::string(headerKept ? "210" : ""));
        QCOMPARE(h.restHeartRate, std::string(headerKept ? "40" : ""));
    }

    void aFileOver64MiBIsRefused() {
        {
            QFile f(folder_ + "/huge1.hrm");
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing makes a 100 MiB file without writing its content; it must be refused by
            // size alone.
            QVERIFY(f.resize(100LL * 1024 * 1024));
        }
        window_->setFolder(folder_);
        click("huge1.hrm");
        QCOMPARE(messages_, QStringList({"The file is larger than 64 MiB and is not read."}));
        QCOMPARE(window_->shown(), nullptr);
    }

    void closeHandsOverNothingOnce() {
        writeFile(folder_ + "/ride1.hrm", makeHrm(stepRecording(kThree, 5)));
        window_->setFolder(folder_);
        click("ride1.hrm");
        window_->show();
        QSignalSpy spy(window_.get(), &PolarWindow::importFinished);
        closeImportButton(window_.get())->click();
        QCOMPARE(spy.size(), 1);
        // Close also hands over exactly once, with closed set, and hides the window.
        QVERIFY(spy[0][0].value<ImportHandOver>().closed);
        QVERIFY(window_->isHidden());
    }

    // Coming back from another window of the program empties the list and
    // the marks and opens the last folder; a message box is no such window.
    void activationAfterAnotherWindowStartsAfresh() {
        writeFile(folder_ + "/ride1.hrm", makeHrm(stepRecording(kThree, 5)));
        QDir().mkpath(dir_->filePath("other"));
        window_->setFolder(dir_->filePath("other"));
        // A plain widget stands as another window of the program that takes activation away.
        QWidget main;
        main.resize(200, 200);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main, harvel::test::kEventWaitMs));
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get(), harvel::test::kEventWaitMs));
        // The folder was set to "other" above, but the first activation still opens the last
        // folder.
        QCOMPARE(window_->folder(), folder_);  // the first activation opens the last folder
        click("ride1.hrm");
        QCOMPARE(sampleLines().size(), 139);

        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main, harvel::test::kEventWaitMs));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get(), harvel::test::kEventWaitMs));
        // Coming back from the other window clears the samples, all marks and the shown recording.
        QVERIFY(sampleLines().isEmpty());
        QCOMPARE(marks().join(""), QString());
        QCOMPARE(window_->shown(), nullptr);
    }
};

// QTEST_MAIN creates the application object that widgets need. The moc include supplies the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(PolarWindowTest)
#include "polar_window_test.moc"
