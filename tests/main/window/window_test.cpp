// The main window on the offscreen platform: controls, start-up, settings,
// disciplines and their timer, input rules, Calculate and clearing.
#include <QAction>
#include <QMenuBar>
#include <QtTest>
#include <memory>
#include <signal.h>

#include "chart/chartbox.h"
#include "support/enginepages.h"
#include "support/evaluationaccess.h"
#include "support/waits.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::ProgramFolder;
using harvel::test::Started;


class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndCaptions();
    void menuBar();
    void startUpShowsNoPanel();
    void missingSettingsEndsStartUp();
    void badSettingsFiles_data();
    void badSettingsFiles();
    void exitWritesTheSettings();
    void settingsSurviveARestart();
    void databasePathAtStartUp_data();
    void databasePathAtStartUp();
    void tickConvertsTypedSpeeds_data();
    void tickConvertsTypedSpeeds();
    void emptyStepKeepsLaterBoxes();
    void recoveryOptionRelabels();
    void inputRules();
    void trainerFocusRule();
    void calculateNeedsAUnit();
    void heartRateOnlyMode();
    void clearingTheWindow();
    void calculateFillsTheHistoryRow_data();
    void calculateFillsTheHistoryRow();
    void calculateLeavesNoStaleResult();
    void delayPumpsEvents();
    void helpWithoutViewerDoesNothing();
    void helpStartsTheViewerFromTheProgramFolder();
    void helpStartsTheViewerOfAnInstalledProgram();
    void menuShortcutsReachTheMenuFromABox();
    void folderListShowsTheStoredFolder();
    void exitWritesTheWholeFile();
    void setupFocusesTheFirstVisibleStep();
    void calculateMovesTheFocus();
    void raderaAlltEmptiesEveryInput();
    void clearScreenStepByStep();
};

void WindowTest::controlsAndCaptions() {
    Started s;
    QVERIFY(s.loaded);
    const char* names[] = {"Text4", "Text5", "Text6", "Text7", "Text8", "Text60", "Text21", "Text58", "Text57",
                           "lakt1", "lakt6", "puls1", "puls6", "puls7", "temp1", "temp6", "Text15", "Text20",
                           "Text49(0)", "Text49(5)", "Label64(0)", "Label64(4)", "label68", "Label69", "Label23",
                           "Label24", "SSOption4", "SSOption5", "SSOption6", "SSOption7", "Option8", "Frame7",
                           "Text1", "Text2", "Text3", "Label18", "Label25", "Label58", "Label65", "SSCOmmand15",
                           "Command9", "Command10", "SSCommand6", "lakta", "Label80", "Slider1", "Slider2",
                           "Image1", "Label73", "Frame4", "datex(5)", "labelx(0)", "V200P(4)", "H20p(4)", "Hr20(5)",
                           "SSFrame2", "Combo1", "Command6", "SSCommand8", "SSCheck1", "SSCheck2", "SSCheck3",
                           "Option1", "Option7", "List1", "Text56", "Frame5", "Text55", "Command4", "Command5", "SSFrame3",
                           "Label20", "Command2", "Command3", "Text62"};
    for (const char* n : names) QVERIFY2(s.find(n), n);
    // The controls of the panels that menus open are made when they first open.
    const char* panelControls[] = {"Frame1", "Frame2", "Text22", "Text46", "Text59", "Text40", "Text47", "Text48",
                                   "Shape1", "Shape4", "Frame6", "Frame8", "Frame9", "Command12", "Command13",
                                   "Label54", "fillista", "Drive1", "Dir1", "File1", "Command7", "Command8"};
    for (const char* n : panelControls) QVERIFY2(!s.find(n), n);
    openMenuPanels(&*s.window);
    for (const char* n : panelControls) QVERIFY2(s.find(n), n);
    QVERIFY(!s.find("datex(6)"));
    QVERIFY(!s.find("V200P(5)"));
    QVERIFY(s.window->findChild<QObject*>("Timer1"));
    QVERIFY(s.window->findChild<QObject*>("Winsock1"));
    QCOMPARE(s.window->windowTitle(), QString("Harvel Morrow"));
    QCOMPARE(s.find<QPushButton>("Command9")->text(), QString("Calculate"));
    QCOMPARE(s.find<QLabel>("Label63")->text(), QString("Very light         Light        Moderate       Hard          Max "));
    QCOMPARE(s.box("Text23")->text(), QString("0.07"));  // read back from the shipped file
    QCOMPARE(s.box("Text47")->text(), QString("11"));
    QCOMPARE(s.find<QSlider>("Slider1")->minimum(), 120);
    QCOMPARE(s.find<QSlider>("Slider1")->maximum(), 240);
    QCOMPARE(s.find<QSlider>("Slider2")->maximum(), 80);
    QCOMPARE(s.find<QGroupBox>("Frame4")->title().size(), 109);  // speed header after "min/km"
    // Positions: twips to pixels.
    QCOMPARE(s.find("puls3")->geometry(), QRect(48, 322, 45, 19));
    QCOMPARE(s.find("lakta")->pos(), QPoint(344, 352));
}

void WindowTest::menuBar() {
    Started s;
    QStringList top;
    for (QAction* a : s.window->menuBar()->actions()) top << a->objectName();
    QCOMPARE(top, QStringList({"format", "inst", "dbas", "intn", "Export", "bakg", "Updat", "Help"}));
    QVERIFY(!action(&*s.window, "intn")->isEnabled());
    QStringList prefs;
    for (QAction* a : action(&*s.window, "inst")->menu()->actions()) prefs << a->objectName();
    QCOMPARE(prefs, QStringList({QString::fromUtf8("Skärm"), "Skrivare", "EndPuls", "Framesize"}));
    QCOMPARE(action(&*s.window, "Pja")->shortcut(), QKeySequence("Ctrl+A"));
    QCOMPARE(action(&*s.window, "Help")->text(), QString(" Help"));
}

void WindowTest::startUpShowsNoPanel() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    for (const char* n : {"SSFrame3", "Combo1", "Frame5", "Label80", "puls7",
                          "Text15", "Text20", "Text49(0)", "Label15", "Label50", "Label16", "Label23"})
        QVERIFY2(!s.find(n)->isVisible(), n);
    for (const char* n : {"Frame1", "Frame2", "fillista"}) QVERIFY2(!s.find(n), n);  // made when first opened
    for (const char* n : {"lakt1", "puls1", "temp1", "Frame7", "Frame4", "lakta", "Slider1", "SSOption5"})
        QVERIFY2(s.find(n)->isVisible(), n);
    QVERIFY(s.find<QRadioButton>("SSOption5")->isChecked());
    QCOMPARE(s.window->stepGrid().discipline(), QString("Trav"));
    QCOMPARE(s.find<QLabel>("Label3")->text(), QString("Speed (min/km)"));
    // The offscreen screen is 800 high: the chart keeps its designed height.
    QCOMPARE(s.find("lakta")->height(), 333);
    QCOMPARE(s.window->chartPanel().startSize().height(), 333);
    // The first tick puts the focus into the name box.
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    // Preferences open and close their panels.
    action(&*s.window, QString::fromUtf8("Skärm"))->trigger();
    QVERIFY(s.find("Frame1")->isVisible());
    s.find<QPushButton>("Command12")->click();
    QVERIFY(!s.find("Frame1")->isVisible());
    action(&*s.window, "Skrivare")->trigger();
    QVERIFY(s.find<QPushButton>("Command13")->isEnabled());
}

void WindowTest::missingSettingsEndsStartUp() {
    Started s(nullptr, false);
    QVERIFY(!s.loaded);
    QCOMPARE(s.dialogs.texts(), QStringList{"def4.txt missing !"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
}

void WindowTest::badSettingsFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text40");
    QTest::addColumn<QString>("text46");
    QTest::addColumn<QString>("text59");
    QTest::newRow("empty") << QByteArray() << "" << "" << "0";
    QTest::newRow("short") << QByteArray(" 3 \r\n4\r\n") << "3" << "" << "0";
    QTest::newRow("garbled") << QByteArray("\xff\xfe\0abc\n\n\n", 9) << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd") << "" << "0";
    QTest::newRow("letters in numbers")
        << QByteArray("x\r\n4\r\n0.05\r\n1\r\n4\r\n1\r\n4\r\n1\r\n4\r\n4\r\n1\r\n1\r\n0\r\n2\r\n0\r\n2\r\n.07\r\n1\r\n1\r\n2\r\n2\r\n9\r\n12\r\n15\r\nfourteen\r\n\r\n\r\nseven\r\nextra\r\n")
        << "x" << "fourteen" << "0";
}

void WindowTest::badSettingsFiles() {
    QFETCH(QByteArray, file);
    Started s(&file);
    QVERIFY(s.loaded);
    QFETCH(QString, text40);
    QFETCH(QString, text46);
    QFETCH(QString, text59);
    QCOMPARE(s.box("Text40")->text().left(2), text40);
    QCOMPARE(s.box("Text46")->text(), text46);
    QCOMPARE(s.box("Text59")->text(), text59);
    QVERIFY(s.window->records().workName().isEmpty());
    // Exit still writes a whole file.
    s.window->exitProgram();
    QCOMPARE(s.savedLines().size(), 28);
}

void WindowTest::exitWritesTheSettings() {
    Started s;
    s.box("Text27")->setText("0,05");
    s.box("Text23")->setText(",07");
    s.box("Text59")->setText("11");
    s.box("Text31")->setText("-3x");
    s.window->exitProgram();
    QCOMPARE(s.ends, 1);
    QVERIFY(!control<QTimer>(&*s.window, "Timer1")->isActive());
    const QStringList lines = s.savedLines();
    QCOMPARE(lines.size(), 28);
    QCOMPARE(lines[0], QString(" 0 "));
    QCOMPARE(lines[2], QString("0.05"));
    QCOMPARE(lines[8], QString("-3 "));
    QCOMPARE(lines[16], QString(".07"));
    QCOMPARE(lines[25], s.folder.path("Start.mdb"));
    QCOMPARE(lines[27], QString(" 11 "));
    QVERIFY(s.folder.read("def4.txt").endsWith("\r\n"));
    QVERIFY(!QFile::exists(s.folder.path("def4.txt.tmp")));
}

void WindowTest::settingsSurviveARestart() {
    QByteArray saved;
    {
        Started s;
        s.box("Text27")->setText("0,05");
        s.box("Text59")->setText("3");
        s.window->records().setDatabasePath("/data/Häst, \"x\"; drop/Test.mdb");
        s.window->exitProgram();
        saved = s.folder.read("def4.txt");
    }
    Started again(&saved);
    QCOMPARE(again.box("Text27")->text(), QString("0.05"));
    QCOMPARE(again.box("Text40")->text(), QString("0"));
    QCOMPARE(again.box("Text59")->text(), QString("3"));
    QCOMPARE(again.window->records().databasePath(), QString::fromUtf8("/data/Häst, \"x\"; drop/Test.mdb"));
    QCOMPARE(again.window->records().workName(), QString("Test.mdb"));
    QCOMPARE(again.window->records().databaseFolder(), QString::fromUtf8("/data/Häst, \"x\"; drop/"));
}

void WindowTest::databasePathAtStartUp_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text55");
    QTest::newRow("eight separators") << "/a/b/c/d/e/f/g/T.mdb" << "/a/b/c/d/e/f/g/" << "T.mdb" << "/a/b/c/d/e/f/g/T";
    QTest::newRow("point in a folder") << "/home/a.b/T.mdb" << "/home/a.b/" << "T.mdb" << "/home/a";
    QTest::newRow("no point") << "/home/T" << "/home/" << "T" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void WindowTest::databasePathAtStartUp() {
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, text55);
    QByteArray settings = ProgramFolder().read("def4.txt");
    QList<QByteArray> lines = settings.split('\n');
    lines[25] = stored.toUtf8() + "\r";
    settings = lines.join('\n');
    Started s(&settings);
    QCOMPARE(s.window->records().databaseFolder(), folder);
    QCOMPARE(s.window->records().databaseFileName(), file);
    QCOMPARE(s.window->records().workName(), file);
    QCOMPARE(s.window->records().databasePath(), stored);
    QCOMPARE(s.box("Text55")->text(), text55);
}

void WindowTest::tickConvertsTypedSpeeds_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("x");
    QTest::newRow("min/km 2,30") << "SSOption5" << "2,30" << "6.66";
    QTest::newRow("min/km 1.40") << "SSOption5" << "1.40" << "9.98";
    QTest::newRow("km/hour 45") << "SSOption4" << "45" << "12.5";
    QTest::newRow("met/min 400") << "SSOption6" << "400" << "6.66";
    QTest::newRow("sec/200m 15") << "SSOption7" << "15" << "13.33";
    QTest::newRow("recovery 10.15") << "Option8" << "10.15" << "10.25";
}

void WindowTest::tickConvertsTypedSpeeds() {
    QFETCH(QString, option);
    QFETCH(QString, typed);
    QFETCH(QString, x);
    Started s;
    s.find<OptionButton>(option)->click();
    QTest::keyClicks(s.box("temp1"), typed);
    QCOMPARE(s.box("temp1")->text(), QString(typed).replace(',', '.'));
    QTRY_COMPARE_WITH_TIMEOUT(s.box("Text15")->text(), x, kEventWaitMs);
    QCOMPARE(s.find<Label>("Label23")->caption(), s.window->stepGrid().discipline());
}

void WindowTest::emptyStepKeepsLaterBoxes() {
    Started s;
    convertedBox(&*s.window, 2)->setText("old3");
    convertedBox(&*s.window, 3)->setText("old4");
    s.box("temp1")->setText("2.30");
    s.box("temp2")->setText("2.03");
    s.box("temp4")->setText("2.00");
    s.window->tick();
    QCOMPARE(s.box("Text15")->text(), QString("6.66"));
    QCOMPARE(s.box("Text16")->text(), QString("8.11"));
    QCOMPARE(s.box("Text17")->text(), QString("old3"));
    QCOMPARE(s.box("Text18")->text(), QString("old4"));
    QCOMPARE(s.window->stepGrid().metersPerMinute(1), QString("487"));
    // An empty discipline converts nothing.
    s.window->stepGrid().setDiscipline(QString());
    s.box("temp1")->setText("1.00");
    s.window->tick();
    QCOMPARE(s.box("Text15")->text(), QString("6.66"));
    QCOMPARE(s.find<Label>("Label23")->caption(), QString());
}

void WindowTest::recoveryOptionRelabels() {
    Started s;
    s.find<OptionButton>("Option8")->click();
    QCOMPARE(s.window->stepGrid().discipline(), QString("Recovery"));
    QCOMPARE(s.find<QLabel>("Label3")->text(), QString("      Time     (min)"));
    QCOMPARE(s.find<QLabel>("Label21")->text(), QString("Time (min)"));
    QCOMPARE(s.find<QGroupBox>("Frame4")->title().size(), 162);
    QVERIFY(!s.find("Slider1")->isEnabled());
    QVERIFY(!s.find("Label60")->isEnabled());
    QCOMPARE(s.window->evaluation().scale().xOffset, 4.0f);
    QCOMPARE(int(s.window->evaluation().scale().xDivisor), 3);
    QVERIFY(!s.find<QRadioButton>("SSOption5")->isChecked());
    s.find<OptionButton>("SSOption7")->click();
    QCOMPARE(s.find<QLabel>("Label3")->text(), QString("  Speed (sek/200m)"));
    QVERIFY(s.find("Slider2")->isEnabled());
    QCOMPARE(int(s.window->evaluation().scale().xDivisor), 1);
}

void WindowTest::inputRules() {
    Started s;
    QTest::keyClicks(s.box("lakt2"), "4,5");
    QCOMPARE(s.box("lakt2")->text(), QString("4.5"));
    s.box("lakt3")->setText("1,2,3");  // pasted or written by code
    QCOMPARE(s.box("lakt3")->text(), QString("1.2.3"));
    QTest::keyClicks(s.box("puls3"), "150,5");
    QCOMPARE(s.box("puls3")->text(), QString("150.5"));
    s.box("puls4")->setText("150,5");  // the change rule does not apply here
    QCOMPARE(s.box("puls4")->text(), QString("150,5"));
    s.box("Text15")->setText("3,25");
    QCOMPARE(s.box("Text15")->text(), QString("3.25"));
    probeReadOut(&*s.window, ProbeReadOut::KmPerHour)->setCaption("12,5");
    QCOMPARE(probeReadOut(&*s.window, ProbeReadOut::KmPerHour)->caption(), QString("12.5"));
    auto* memo = s.find<MemoBox>("Text56");
    memo->setText("");
    QTest::keyClicks(memo, QString::fromUtf8("abc å"));
    QCOMPARE(memo->text(), QString::fromUtf8("ABC å"));
    QTest::keyClicks(s.box("Text4"), "abc,");
    QCOMPARE(s.box("Text4")->text(), QString("abc,"));
}

void WindowTest::trainerFocusRule() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    auto leaveTrainer = [&] {
        s.box("Text60")->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(s.box("Text60")->hasFocus(), kEventWaitMs);
        s.box("Text5")->setFocus();  // a click elsewhere
    };
    leaveTrainer();
    QTRY_VERIFY_WITH_TIMEOUT(s.box("lakt1")->hasFocus(), kEventWaitMs);
    // Another window or a popup taking the keyboard moves nothing.
    for (Qt::FocusReason away : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        s.box("Text60")->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(s.box("Text60")->hasFocus(), kEventWaitMs);
        QFocusEvent out(QEvent::FocusOut, away);
        QApplication::sendEvent(s.box("Text60"), &out);
        // A lost focus moves it on in a call posted by the handler, so that
        // call has run once the calls posted after the event have.
        QVERIFY(runPostedCalls());
        QVERIFY(s.box("Text60")->hasFocus());
    }
    s.window->enterHeartRateOnly();
    leaveTrainer();
    QTRY_VERIFY_WITH_TIMEOUT(s.box("puls1")->hasFocus(), kEventWaitMs);
    s.window->shownTest().imported = true;
    leaveTrainer();
    QTRY_VERIFY_WITH_TIMEOUT(s.find("Command6")->hasFocus(), kEventWaitMs);
}

void WindowTest::calculateNeedsAUnit() {
    Started s;
    int runs = 0;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    s.window->clearScreen();
    for (int i = 0; i < 3; ++i) speedBox(&*s.window, i)->setText("2.30");
    s.find<QPushButton>("Command9")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Select Speed !"});
    QCOMPARE(runs, 0);
    QCOMPARE(speedBox(&*s.window, 0)->text(), QString("2.30"));
    // With a unit the typed speeds are converted before the run reads them.
    s.find<OptionButton>("SSOption6")->click();
    speedBox(&*s.window, 0)->setText("450");
    QString convertedAtRun;
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { convertedAtRun = s.box("Text15")->text(); });
    control<MemoBox>(&*s.window, "Text56")->setText("typed comment");
    s.find<QPushButton>("Command9")->click();
    QCOMPARE(runs, 1);
    QCOMPARE(convertedAtRun, QString("7.5"));
    QCOMPARE(control<MemoBox>(&*s.window, "Text56")->text(), QString("typed comment"));
}

void WindowTest::heartRateOnlyMode() {
    Started s;
    lactateBox(&*s.window, 0)->setText("0");
    s.find<QPushButton>("Command9")->click();
    for (int i = 0; i < 6; ++i) {
        QVERIFY(lactateBox(&*s.window, i)->isHidden());
        QCOMPARE(lactateBox(&*s.window, i)->text(), QString("0.1"));
    }
    QVERIFY(s.find("Label1")->isHidden());
    // " 0" and "0.0" are lactate values.
    s.window->leaveHeartRateOnly();
    for (const char* v : {" 0", "0.0"}) {
        lactateBox(&*s.window, 0)->setText(v);
        s.find<QPushButton>("Command9")->click();
        QVERIFY(!lactateBox(&*s.window, 0)->isHidden());
    }
    // "No" empties the grid and the name, keeps stable, trainer and max Hr,
    // and forgets the date of a loaded test: what is typed next is a new test.
    for (auto [name, text] : {std::pair{"Text4", "Blixt"}, {"Text7", "Mare"}, {"Text8", "Solvalla"},
                              {"Text60", "Coach"}, {"Text21", "220"}, {"puls1", "120"}})
        s.box(name)->setText(text);
    s.window->shownTest().loadedDate = "2026-01-01 10:00:00";
    s.window->enterHeartRateOnly();
    s.window->leaveHeartRateOnly();
    QVERIFY(s.window->shownTest().loadedDate.isEmpty());
    QVERIFY(!lactateBox(&*s.window, 0)->isHidden());
    QCOMPARE(lactateBox(&*s.window, 0)->text(), QString());
    QCOMPARE(s.box("puls1")->text(), QString());
    QCOMPARE(s.box("Text4")->text(), QString());
    QCOMPARE(s.box("Text7")->text(), QString());
    QCOMPARE(s.box("Text8")->text(), QString("Solvalla"));
    QCOMPARE(s.box("Text60")->text(), QString("Coach"));
    QCOMPARE(s.box("Text21")->text(), QString("220"));
    QCOMPARE(s.window->stepGrid().discipline(), QString());
}

void WindowTest::clearingTheWindow() {
    Started s;
    s.find<OptionButton>("SSOption7")->click();
    lactateBox(&*s.window, 0)->setText("1.5");
    historyCell(&*s.window, "labelx", 0)->setCaption("2:30");
    historyCell(&*s.window, "H20p", 4)->setCaption("1.5");
    s.window->shownTest().loadedDate = "2026-01-01 10:00:00";
    control<MemoBox>(&*s.window, "Text56")->setText("note");
    s.window->clearScreen();
    QCOMPARE(lactateBox(&*s.window, 0)->text(), QString());
    QCOMPARE(historyCell(&*s.window, "labelx", 0)->caption(), QString());
    QCOMPARE(historyCell(&*s.window, "H20p", 4)->caption(), QString());
    QCOMPARE(control<MemoBox>(&*s.window, "Text56")->text(), QString(" "));
    QVERIFY(s.window->shownTest().loadedDate.isEmpty());
    QVERIFY(!s.window->stepGrid().chosenUnit());
    QVERIFY(s.window->chartPanel().cleared());
    QVERIFY(s.find("Combo1")->isVisibleTo(s.window.get()));
    QCOMPARE(s.find<QSlider>("Slider1")->value(), 120);
    evaluation::EvaluationTestAccess{s.window->evaluation()}.historyRowCount() = 3;
    s.window->clearScreen();  // "Freeze curve" unticked: its Click does not run
    QCOMPARE(int(s.window->evaluation().historyRowCount()), 3);
    s.find<CheckBox>("SSCheck2")->setValue(1);
    QCOMPARE(int(s.window->evaluation().historyRowCount()), 0);
    evaluation::EvaluationTestAccess{s.window->evaluation()}.historyRowCount() = 2;
    s.window->clearScreen();
    QCOMPARE(int(s.window->evaluation().historyRowCount()), 0);
    QCOMPARE(s.find<CheckBox>("SSCheck2")->value(), 0);
}

void WindowTest::calculateFillsTheHistoryRow_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("lactate");
    QTest::addColumn<QStringList>("heartRate");
    QTest::addColumn<QStringList>("row");  // labelx, Vla2, VLA4, Hr2x, Hr4x, Hr5, Hr10, Hr20
    QTest::newRow("min/km") << "SSOption5" << QStringList{"2.30", "2,10", "1.55", "1.45"}
                            << QStringList{"1.2", "1,9", "3.6", "6.8"} << QStringList{"150", "172", "190", "205"}
                            << QStringList{"1:48", "2:11", "1:54", "169", "191", "", "", ""};
    // V200 8.370 m/s (1:59.5), V2 7.663 (2:10.5), V4 8.292 (2:00.6): the
    // seconds with two digits, ten without a leading zero.
    QTest::newRow("min/km, seconds 59, 10 and 00")
        << "SSOption5" << QStringList{"2.40", "2.30", "2.20", "2.10", "2.00"}
        << QStringList{"0.4", "0.7", "1.1", "2.0", "4.2"} << QStringList{"147", "157", "169", "183", "199"}
        << QStringList{"1:59", "2:10", "2:00", "182", "198", "", "", ""};
    QTest::newRow("met/min") << "SSOption6" << QStringList{"400", "450", "500"} << QStringList{"1.1", "2", "4.4"}
                             << QStringList{"160", "180", "200"}
                             << QStringList{"499.9", "445.2", "495.3", "178", "198", "", "", ""};
    QTest::newRow("heart rate only") << "SSOption5" << QStringList{"2.30", "2.10", "1.55", "1.45"}
                                     << QStringList{"0", "", "", ""} << QStringList{"120", "140", "160", "180"}
                                     << QStringList{"1:35", "", "", "", "", "", "", ""};
    QTest::newRow("recovery") << "Option8" << QStringList{"1", "5", "10", "20"} << QStringList{"8", "6.1", "4.2", "2"}
                              << QStringList{"180", "120", "100", "90"}
                              << QStringList{"8.7", "6.03", "4.18", "2.01", "159", "139", "118", "77"};
}

void WindowTest::calculateFillsTheHistoryRow() {
    QFETCH(QString, option);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, lactate);
    QFETCH(QStringList, heartRate);
    QFETCH(QStringList, row);
    Started s;
    s.find<OptionButton>(option)->click();
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClicks(speedBox(&*s.window, i), typed[i]);
        QTest::keyClicks(lactateBox(&*s.window, i), lactate[i]);
        QTest::keyClicks(heartRateBox(&*s.window, i), heartRate[i]);
    }
    // Calculate at once, before a tick has converted the speeds.
    s.find<QPushButton>("Command9")->click();
    QStringList shown;
    for (const char* name : {"labelx(0)", "Vla2(0)", "VLA4(0)", "Hr2x(0)", "Hr4x(0)", "Hr5(0)", "Hr10(0)", "Hr20(0)"})
        shown << s.find<Label>(name)->caption();
    QCOMPARE(shown, row);
    QCOMPARE(s.find<Label>("datex(0)")->caption(), QString());
    // The typed steps stay in the grid.
    QCOMPARE(speedBox(&*s.window, 1)->text(), typed[1].replace(',', '.'));
    // The chart shows the heart-rate line (palette 12, light red) on the teal background.
    const QImage shot = control<chart::ChartBox>(&*s.window, "lakta")->snapshot();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) red += shot.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY(red > 50);
}

void WindowTest::calculateLeavesNoStaleResult() {
    Started s;
    const QStringList typed{"2.30", "2.10", "1.55", "1.45"}, la{"1.2", "1.9", "3.6", "6.8"}, hr{"150", "172", "190", "205"};
    for (int i = 0; i < 4; ++i) {
        speedBox(&*s.window, i)->setText(typed[i]);
        lactateBox(&*s.window, i)->setText(la[i]);
        heartRateBox(&*s.window, i)->setText(hr[i]);
    }
    s.find<QPushButton>("Command9")->click();
    QCOMPARE(s.find<Label>("Vla2(0)")->caption(), QString("2:11"));
    // A lactate that is not positive: no lactate results, no old ones either.
    lactateBox(&*s.window, 1)->setText("0");
    s.find<QPushButton>("Command9")->click();
    QCOMPARE(s.find<Label>("Vla2(0)")->caption(), QString());
    QCOMPARE(s.find<Label>("VLA4(0)")->caption(), QString());
    QCOMPARE(s.find<Label>("labelx(0)")->caption(), QString("1:48"));
    // Letters, huge and equal values never hang or crash.
    for (const QStringList& bad : {QStringList{"abc", "x", "", ""}, QStringList{"1e300", "1e300", "1e300", "1e300"},
                                   QStringList{"2.30", "2.30", "2.30", "2.30"}}) {
        for (int i = 0; i < 4; ++i) {
            speedBox(&*s.window, i)->setText(bad[i]);
            heartRateBox(&*s.window, i)->setText(bad[i]);
        }
        s.find<QPushButton>("Command9")->click();
        QCOMPARE(speedBox(&*s.window, 0)->text(), bad[0]);
    }
    QCOMPARE(s.find<Label>("labelx(0)")->caption(), QString());
}

void WindowTest::delayPumpsEvents() {
    Started s;
    s.box("temp1")->setText("2.30");
    s.box("Text15")->setText("");
    QElapsedTimer t;
    t.start();
    s.window->delay();
    QVERIFY(t.elapsed() >= 590);
    QCOMPARE(s.box("Text15")->text(), QString("6.66"));  // a tick ran inside
    // Exit from inside a delay ends it at once: a call posted just after
    // Exit would run on the delay's next pass, and must not run inside it.
    bool ranInsideDelay = false, delayReturned = false;
    QObject calls;
    QTimer::singleShot(50, &calls, [&] {
        s.window->exitProgram();
        QMetaObject::invokeMethod(&calls, [&] { ranInsideDelay = !delayReturned; }, Qt::QueuedConnection);
    });
    s.window->delay();
    delayReturned = true;
    QVERIFY(runPostedCalls());
    QVERIFY(!ranInsideDelay);
    QCOMPARE(s.ends, 1);
}

void WindowTest::helpWithoutViewerDoesNothing() {
    Started s;
    action(&*s.window, "Help")->trigger();
    QVERIFY(s.dialogs.shown.empty());
}

// A stand-in viewer in the program folder notes where it ran and with which
// arguments; Help starts it without arguments from the program folder.
void WindowTest::helpStartsTheViewerFromTheProgramFolder() {
    Started s;
    s.folder.write("Tutorel", "#!/bin/sh\npwd > started.tmp\necho \"[$*]\" >> started.tmp\nmv started.tmp started\n");
    QFile::setPermissions(s.folder.path("Tutorel"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    action(&*s.window, "Help")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.folder.path("started")), 20000);
    const QStringList lines = QString::fromUtf8(s.folder.read("started")).split('\n');
    QCOMPARE(QFileInfo(lines.value(0)).canonicalFilePath(), QFileInfo(s.folder.path()).canonicalFilePath());
    QCOMPARE(lines.value(1), QString("[]"));
    QVERIFY(s.dialogs.shown.empty());
}

// The processes that run the program file `program`.
static QList<qint64> processesRunning(const QString& program) {
    QList<qint64> found;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == wanted)
            found << id;
    }
    return found;
}

// `cmake --install` puts the viewer beside Harvel, and Help in the installed
// program folder starts it; it shows the manual's first page, also to root
// with no sandbox setting (as the README's commands run it).
void WindowTest::helpStartsTheViewerOfAnInstalledProgram() {
    QTemporaryDir prefix;
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // A window loaded by an earlier test made its own folder, removed since,
    // the current one; the install must not start there.
    install.setWorkingDirectory(prefix.path());
    install.start(QStringLiteral(HARVEL_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(HARVEL_BUILD_DIR), QStringLiteral("--prefix"), prefix.path()});
    QVERIFY(install.waitForFinished(300000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    const QDir folder(prefix.filePath(QStringLiteral("harvel")));
    for (const char* name : {"Harvel", "Tutorel", "rename", "libharvel_transfer.so", "libharvel_print.so", "def4.txt",
                             "Harvel_Logo.bmp"})
        QVERIFY2(folder.exists(QLatin1String(name)), name);
    const QString viewer = folder.filePath(QStringLiteral("Tutorel"));
    QVERIFY(QFileInfo(viewer).isExecutable());

    FakeDialogs dialogs;
    MainWindow window(folder.path());
    window.setProgramEnd([] {});
    QVERIFY(window.load());
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", engineDebugAddress(port));
    action(&window, "Help")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!processesRunning(viewer).isEmpty(), 60000);
    const bool shown =
        waitForEnginePage(port, QUrl("mfs:/cover.htm"), "Harvel", [&] { return !processesRunning(viewer).isEmpty(); });
    for (qint64 id : processesRunning(viewer)) ::kill(static_cast<pid_t>(id), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(processesRunning(viewer).isEmpty(), 60000);
    QVERIFY(shown);
    QVERIFY(dialogs.shown.empty());
}

void WindowTest::menuShortcutsReachTheMenuFromABox() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    // Ctrl+A ("Only Hr" > "Yes") is no select-all in a box of the window.
    lactateBox(&*s.window, 0)->setText("2.5");
    lactateBox(&*s.window, 0)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(lactateBox(&*s.window, 0)->hasFocus(), kEventWaitMs);
    QTest::keyClick(lactateBox(&*s.window, 0), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(lactateBox(&*s.window, 0)->isHidden());
    QCOMPARE(lactateBox(&*s.window, 0)->text(), QString("0.1"));
    // Ctrl+S ("No") from the comments box.
    control<MemoBox>(&*s.window, "Text56")->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(control<MemoBox>(&*s.window, "Text56")->hasFocus(), kEventWaitMs);
    QTest::keyClick(control<MemoBox>(&*s.window, "Text56"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control<MemoBox>(&*s.window, "Text56"), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!lactateBox(&*s.window, 0)->isHidden());
    QCOMPARE(lactateBox(&*s.window, 0)->text(), QString());
}

void WindowTest::folderListShowsTheStoredFolder() {
    ProgramFolder other;
    QDir(other.path()).mkdir("Stable tests");
    other.write("Horses.mdb", "");
    QByteArray settings = ProgramFolder().read("def4.txt");
    QList<QByteArray> lines = settings.split('\n');
    lines[25] = other.path("Horses.mdb").toUtf8() + "\r";
    settings = lines.join('\n');
    Started s(&settings);
    QCOMPARE(s.window->fileList().folder(), QDir(other.path()).absolutePath());
    action(&*s.window, "dbas1")->trigger();
    QStringList folders;
    for (int i = 0; i < control<ListBox>(&*s.window, "Dir1")->count(); ++i) folders << control<ListBox>(&*s.window, "Dir1")->item(i)->text();
    QVERIFY2(folders.contains("Stable tests"), qPrintable(folders.join(",")));
    QStringList files;
    for (int i = 0; i < control<ListBox>(&*s.window, "File1")->count(); ++i) files << control<ListBox>(&*s.window, "File1")->item(i)->text();
    QCOMPARE(files, QStringList({"Horses.mdb"}));
    // A stored folder that does not exist leaves the lists at the program folder.
    lines[25] = "/no/such/folder/Horses.mdb\r";
    settings = lines.join('\n');
    Started missing(&settings);
    QCOMPARE(missing.window->fileList().folder(), QDir(missing.folder.path()).absolutePath());
    action(&*missing.window, "dbas1")->trigger();
    QCOMPARE(control<ListBox>(&*missing.window, "Dir1")->currentItem()->text(), QDir(missing.folder.path()).dirName());
}

void WindowTest::exitWritesTheWholeFile() {
    Started s;
    bool timerOffAtPrinterCall = false;
    QByteArray fileAtPrinterCall;
    s.window->setPrinterDocumentEnd([&] {
        timerOffAtPrinterCall = !control<QTimer>(&*s.window, "Timer1")->isActive();
        fileAtPrinterCall = s.folder.read("def4.txt");
    });
    s.window->heartRateState().lastHrmFolder = "/home/hrm/";
    s.box("Text40")->setText("3,5");
    s.box("Text26")->setText(" 4");
    s.box("Text28")->setText("1,5");
    s.box("Text37")->setText("abc");
    s.box("Text23")->setText("0,1");
    s.box("Text45")->setText("-2");
    s.box("Text59")->setText("7.5");
    s.window->exitProgram();
    QVERIFY(timerOffAtPrinterCall);
    QCOMPARE(fileAtPrinterCall, ProgramFolder().read("def4.txt"));  // the old file is intact until it is replaced
    const QByteArray expected = " 3 \r\n 4\r\n0.05\r\n1.5\r\n 4 \r\n1\r\n 4 \r\n1\r\n 4 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 2 \r\n 0 \r\n"
                                "2\r\n0.1\r\n1\r\n1\r\n 2 \r\n 2 \r\n 9 \r\n-2 \r\n 15 \r\n 14 \r\n" +
                                s.folder.path("Start.mdb").toUtf8() + "\r\n/home/hrm/\r\n 8 \r\n";
    QCOMPARE(s.folder.read("def4.txt"), expected);
    QVERIFY(s.window->isHidden());
    QCOMPARE(s.ends, 1);
}

void WindowTest::setupFocusesTheFirstVisibleStep() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    s.find<OptionButton>("SSOption4")->setValue(true);
    QTRY_VERIFY_WITH_TIMEOUT(lactateBox(&*s.window, 0)->hasFocus(), kEventWaitMs);
    s.window->enterHeartRateOnly();
    s.find<OptionButton>("SSOption5")->setValue(true);
    QTRY_VERIFY_WITH_TIMEOUT(heartRateBox(&*s.window, 0)->hasFocus(), kEventWaitMs);
    QVERIFY(control<QTimer>(&*s.window, "Timer1")->isActive());
    QCOMPARE(control<QTimer>(&*s.window, "Timer1")->interval(), 300);
}

void WindowTest::calculateMovesTheFocus() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    speedBox(&*s.window, 0)->setFocus();
    s.find<Button>("Command9")->click();
    QTRY_VERIFY_WITH_TIMEOUT(control<TextBox>(&*s.window, "Text4")->hasFocus(), kEventWaitMs);
    control<TextBox>(&*s.window, "Text4")->setText("Blixt");
    s.find<Button>("Command9")->click();
    QTRY_VERIFY_WITH_TIMEOUT(s.find("Command6")->hasFocus(), kEventWaitMs);
}

void WindowTest::raderaAlltEmptiesEveryInput() {
    Started s;
    MainWindow& w = *s.window;
    s.find<OptionButton>("Option8")->setValue(true);
    const char* boxes[] = {"lakt1", "lakt6", "puls1", "puls6", "temp1", "temp6", "Text15", "Text20", "Text4",
                           "Text5", "Text6", "Text7", "Text49(0)", "Text49(5)", "Text1", "Text2", "Text3",
                           "Text21", "Text57", "Text8", "Text60", "Text58"};
    for (const char* n : boxes) s.box(n)->setText("7");
    for (const char* n : {"Label18", "Label25", "Label58", "Label65", "Label64(0)", "Label64(4)", "label68", "Label69",
                          "Label73", "Label24", "datex(5)", "Hr20(5)", "V200P(0)", "H20p(4)"})
        s.find<Label>(n)->setCaption("x");
    s.find<CheckBox>("SSCheck1")->setValue(1);
    w.stepGrid().metersPerMinute(2) = "400";
    evaluation::EvaluationTestAccess{w.evaluation()}.testResults()[6][7] = 5;
    for (int i = 0; i < 40; ++i) w.heartRateState().samples.add({5, 150});
    w.enterHeartRateOnly();
    w.clearAll();
    for (const char* n : boxes) QVERIFY2(s.box(n)->text().isEmpty(), n);
    for (const char* n : {"Label18", "Label25", "Label58", "Label65", "Label64(0)", "Label64(4)", "label68", "Label69",
                          "Label73", "Label24", "datex(5)", "Hr20(5)", "V200P(0)", "H20p(4)"})
        QVERIFY2(s.find<Label>(n)->caption().isEmpty(), n);
    QCOMPARE(s.find<CheckBox>("SSCheck1")->value(), 0);
    QVERIFY(!w.stepGrid().chosenUnit());
    QCOMPARE(control<MemoBox>(&w, "Text56")->text(), QString(" "));
    QVERIFY(w.stepGrid().discipline().isEmpty());
    QVERIFY(w.stepGrid().metersPerMinute(2).isEmpty());
    QCOMPARE(w.evaluation().testResults()[6][7], 0.0);
    QCOMPARE(w.heartRateState().samples.count(), 0);
    // No visibility changes: heart-rate-only mode stays, its boxes now empty.
    QVERIFY(lactateBox(&w, 0)->isHidden());
    QVERIFY(s.find("Label1")->isHidden());
}

void WindowTest::clearScreenStepByStep() {
    Started s;
    MainWindow& w = *s.window;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    control<chart::ChartBox>(&w, "lakta")->setBackgroundPicture(picture);
    w.chartPanel().resizeChart(200, 100);
    openMenuPanels(&w);
    control<ListBox>(&w, "File1")->addItem("x.mdb");
    control<ListBox>(&w, "File1")->setCurrentRow(control<ListBox>(&w, "File1")->count() - 1);
    records::TestRecord found;
    found.text(records::Field::Name) = "Blixt";
    control<TestList>(&w, "List1")->tests().setTests({found});
    control<ComboBox>(&w, "Combo1")->addItem("Blixt");
    w.chartPanel().setTestPicture("horse.bmp");
    w.shownTest().imported = true;
    w.chartPanel().setPictureDropped(true);
    control<Slider>(&w, "Slider2")->setValue(40);
    w.clearScreen();
    QVERIFY(control<chart::ChartBox>(&w, "lakta")->backgroundPicture().isNull());
    QCOMPARE(control<Slider>(&w, "Slider2")->value(), 0);
    QVERIFY(!control<ListBox>(&w, "File1")->currentItem());
    QCOMPARE(control<TestList>(&w, "List1")->count(), 0);
    QVERIFY(w.chartPanel().testPicture().isEmpty());
    QVERIFY(!w.shownTest().imported);
    QVERIFY(!w.chartPanel().pictureDropped());
    QCOMPARE(control<chart::ChartBox>(&w, "lakta")->size(), QSize(w.chartPanel().startSize().width(), w.chartPanel().startSize().height()));
    QVERIFY(s.find("SSFrame2")->isVisibleTo(&w));
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
