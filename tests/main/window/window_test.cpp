// The main window on the offscreen platform: controls, start-up, settings,
// disciplines and their timer, input rules, Calculate and clearing.
#include <QAction>
#include <QMenuBar>
#include <QtTest>
#include <memory>

#include "chart/chartbox.h"
#include "support/enginepages.h"
#include "support/evaluationaccess.h"
#include "support/processes.h"
#include "support/waits.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::ProgramFolder;
using harvel::test::Started;


// Each private slot is one test, run by QTest in declaration order; a slot named X_data adds the
// rows that X reads with QFETCH, once per row. Most tests build a fresh Started, which loads a
// MainWindow from its own program folder holding def4.txt. It also records the dialogs shown and
// how often the program end ran. Controls are reached through finder helpers named by role, taking
// either the Started or the window.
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
    void noUnitIsShownWhileNoneIsChosen_data();
    void noUnitIsShownWhileNoneIsChosen();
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

// Every listed object name must resolve through Started::find. QVERIFY2 passes the name as its
// message, so a failure reports which control is absent. The captions, ranges and rectangles
// checked below pin the start-up layout exactly.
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
    // Before any menu has opened a panel, none of these may exist yet; openMenuPanels then makes
    // every one of them.
    for (const char* n : panelControls) QVERIFY2(!s.find(n), n);
    openMenuPanels(&*s.window);
    for (const char* n : panelControls) QVERIFY2(s.find(n), n);
    // Indexed arrays end at their last index: datex(5) and V200P(4) exist above, so the next index
    // must not.
    QVERIFY(!s.find("datex(6)"));
    QVERIFY(!s.find("V200P(5)"));
    QVERIFY(s.window->findChild<QObject*>("Timer1"));
    QVERIFY(s.window->findChild<QObject*>("Winsock1"));
    QCOMPARE(s.window->windowTitle(), QString("Harvel Morrow"));
    QCOMPARE(calculateButton(s)->text(), QString("Calculate"));
    QCOMPARE(zoneNamesLabel(s)->text(), QString("Very light         Light        Moderate       Hard          Max "));
    QCOMPARE(screenCircleSizeBox(s)->text(), QString("0.07"));  // read back from the shipped file
    QCOMPARE(printOtherLactateBox(s)->text(), QString("11"));
    QCOMPARE(heartRateSlider(s)->minimum(), 120);
    QCOMPARE(heartRateSlider(s)->maximum(), 240);
    QCOMPARE(lactateSlider(s)->maximum(), 80);
    QCOMPARE(historyFrame(s)->title().size(), 109);  // speed header after "min/km"
    // Positions: twips to pixels.
    QCOMPARE(heartRateBox(s, 2)->geometry(), QRect(48, 322, 45, 19));
    QCOMPARE(chartBox(s)->pos(), QPoint(344, 352));
}

void WindowTest::menuBar() {
    Started s;
    QStringList top;
    for (QAction* a : s.window->menuBar()->actions()) top << a->objectName();
    // Top-level menu actions are compared by object name and in order, so renaming, adding or
    // reordering a menu fails this check.
    QCOMPARE(top, QStringList({"format", "inst", "dbas", "intn", "Export", "bakg", "Updat", "Help"}));
    QVERIFY(!internetAction(s)->isEnabled());
    QStringList prefs;
    for (QAction* a : preferencesMenu(s)->menu()->actions()) prefs << a->objectName();
    // The first name holds a non-ASCII letter, so it is built from UTF-8 to compare equal to the
    // action's object name.
    QCOMPARE(prefs, QStringList({QString::fromUtf8("Skärm"), "Skrivare", "EndPuls", "Framesize"}));
    QCOMPARE(onlyHeartRateOnAction(s)->shortcut(), QKeySequence("Ctrl+A"));
    // The caption keeps its leading space; a trimmed caption would not match.
    QCOMPARE(helpAction(s)->text(), QString(" Help"));
}

void WindowTest::startUpShowsNoPanel() {
    Started s;
    s.window->show();
    // Visibility only means something once the window is shown; this waits up to kEventWaitMs for
    // the offscreen platform to expose it.
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    // Every one of these starts hidden, while each in the next list must be visible.
    for (QWidget* c : std::initializer_list<QWidget*>{livePanel(s), valueList(s), createDatabasePanel(s),
                                                      pointerReadOut(s), seventhHeartRateBox(s), convertedBox(s, 0),
                                                      convertedBox(s, 5), spareBox(s, 0), paceHeader(s),
                                                      secondsPer200mHeader(s), metresPerSecondHeader(s),
                                                      disciplineLabel(s)})
        QVERIFY2(!c->isVisible(), qPrintable(c->objectName()));
    for (const char* n : {"Frame1", "Frame2", "fillista"}) QVERIFY2(!s.find(n), n);  // made when first opened
    for (QWidget* c : std::initializer_list<QWidget*>{lactateBox(s, 0), heartRateBox(s, 0), speedBox(s, 0),
                                                      probePanel(s), historyFrame(s), chartBox(s),
                                                      heartRateSlider(s), minPerKmOption(s)})
        QVERIFY2(c->isVisible(), qPrintable(c->objectName()));
    // At start, min/km is the chosen unit and the discipline is "Trav", so the speed header
    // already names min/km.
    QVERIFY(minPerKmOption(s)->isChecked());
    QCOMPARE(s.window->stepGrid().discipline(), QString("Trav"));
    QCOMPARE(speedHeader(s)->text(), QString("Speed (min/km)"));
    // The offscreen screen is 800 high: the chart keeps its designed height.
    QCOMPARE(chartBox(s)->height(), 333);
    // startSize keeps this designed size, which clearScreen later restores, as
    // clearScreenStepByStep checks.
    QCOMPARE(s.window->chartPanel().startSize().height(), 333);
    // The first tick puts the focus into the name box.
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    // Preferences open and close their panels.
    screenStyleAction(s)->trigger();
    QVERIFY(screenPanel(s)->isVisible());
    closeScreenButton(s)->click();
    QVERIFY(!screenPanel(s)->isVisible());
    printerStyleAction(s)->trigger();
    // Only the close button of the printer panel is checked, which shows that the panel opened
    // with a usable control.
    QVERIFY(closePrinterButton(s)->isEnabled());
}

void WindowTest::missingSettingsEndsStartUp() {
    // Passing no settings and false makes the window start without a settings file, so load fails
    // and s.loaded stays false.
    Started s(nullptr, false);
    QVERIFY(!s.loaded);
    // texts() lists every message in the order shown, so a second message, or none, fails the
    // comparison.
    QCOMPARE(s.dialogs.texts(), QStringList{"def4.txt missing !"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
}

// Each row gives the bytes of def4.txt and the texts expected in three settings boxes after
// loading: an empty file, two short lines, bytes that are not text, and a file with letters where
// numbers are read.
void WindowTest::badSettingsFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text40");
    QTest::addColumn<QString>("text46");
    QTest::addColumn<QString>("text59");
    QTest::newRow("empty") << QByteArray() << "" << "" << "0";
    QTest::newRow("short") << QByteArray(" 3 \r\n4\r\n") << "3" << "" << "0";
    // The explicit length of 9 keeps the zero byte and the bytes after it, which a plain char
    // pointer would cut off at the zero.
    QTest::newRow("garbled") << QByteArray("\xff\xfe\0abc\n\n\n", 9) << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd") << "" << "0";
    // This file has 29 lines, one more than exit writes back; "x" and "fourteen" reach their boxes
    // as written, while the box read from a later line shows "0".
    QTest::newRow("letters in numbers")
        << QByteArray("x\r\n4\r\n0.05\r\n1\r\n4\r\n1\r\n4\r\n1\r\n4\r\n4\r\n1\r\n1\r\n0\r\n2\r\n0\r\n2\r\n.07\r\n1\r\n1\r\n2\r\n2\r\n9\r\n12\r\n15\r\nfourteen\r\n\r\n\r\nseven\r\nextra\r\n")
        << "x" << "fourteen" << "0";
}

void WindowTest::badSettingsFiles() {
    QFETCH(QByteArray, file);
    // Every row must still load. A bad or short file changes box contents but never stops
    // start-up, unlike the missing file in missingSettingsEndsStartUp.
    Started s(&file);
    QVERIFY(s.loaded);
    QFETCH(QString, text40);
    QFETCH(QString, text46);
    QFETCH(QString, text59);
    // Only the first two characters are compared, so trailing text the box may carry does not
    // matter.
    QCOMPARE(printLactateWidthBox(s)->text().left(2), text40);
    QCOMPARE(screenOtherHeartRateColourBox(s)->text(), text46);
    QCOMPARE(screenSpeedAxisColourBox(s)->text(), text59);
    // None of these files stores a database path (the letters file has an empty line there), so no
    // work name is set.
    QVERIFY(s.window->records().workName().isEmpty());
    // Exit still writes a whole file.
    s.window->exitProgram();
    // Whatever was read, exit writes exactly 28 lines, even after the 29-line file.
    QCOMPARE(s.savedLines().size(), 28);
}

// Settings boxes are normalised when exit writes them: "0,05" becomes "0.05", ",07" becomes ".07",
// "-3x" is written "-3 " with its letters dropped, and "11" is written " 11 " with a space on each
// side.
void WindowTest::exitWritesTheSettings() {
    Started s;
    printMarkSizeBox(s)->setText("0,05");
    screenCircleSizeBox(s)->setText(",07");
    screenSpeedAxisColourBox(s)->setText("11");
    printLactateMarkColourBox(s)->setText("-3x");
    s.window->exitProgram();
    // ends counts calls to the program-end hook; exit must call it exactly once and stop the tick
    // timer.
    QCOMPARE(s.ends, 1);
    QVERIFY(!tickTimer(s)->isActive());
    const QStringList lines = s.savedLines();
    QCOMPARE(lines.size(), 28);
    QCOMPARE(lines[0], QString(" 0 "));
    QCOMPARE(lines[2], QString("0.05"));
    QCOMPARE(lines[8], QString("-3 "));
    QCOMPARE(lines[16], QString(".07"));
    // Line index 25 holds the database path, here Start.mdb in the test's own program folder.
    QCOMPARE(lines[25], s.folder.path("Start.mdb"));
    QCOMPARE(lines[27], QString(" 11 "));
    // The file must end with CR LF after its last line, like every line before it.
    QVERIFY(s.folder.read("def4.txt").endsWith("\r\n"));
    // No temporary file of the write is left beside it.
    QCOMPARE(QDir(s.folder.path()).entryList({"def4.txt*"}, QDir::Files | QDir::Hidden), QStringList{"def4.txt"});
}

void WindowTest::settingsSurviveARestart() {
    QByteArray saved;
    {
        Started s;
        printMarkSizeBox(s)->setText("0,05");
        screenSpeedAxisColourBox(s)->setText("3");
        // A path with a comma, quotes, a semicolon and a non-ASCII letter must come back unchanged
        // on its one line of the file.
        s.window->records().setDatabasePath("/data/Häst, \"x\"; drop/Test.mdb");
        s.window->exitProgram();
        saved = s.folder.read("def4.txt");
    }
    Started again(&saved);
    QCOMPARE(printMarkSizeBox(again)->text(), QString("0.05"));
    QCOMPARE(printLactateWidthBox(again)->text(), QString("0"));
    QCOMPARE(screenSpeedAxisColourBox(again)->text(), QString("3"));
    QCOMPARE(again.window->records().databasePath(), QString::fromUtf8("/data/Häst, \"x\"; drop/Test.mdb"));
    // After the restart the path is split at the last separator: the folder keeps its trailing
    // slash and the work name is the file name after it.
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
    // Splitting on LF leaves each line with its CR, so the replacement adds the CR back and the
    // file stays CR LF throughout.
    QList<QByteArray> lines = settings.split('\n');
    lines[25] = stored.toUtf8() + "\r";
    settings = lines.join('\n');
    Started s(&settings);
    QCOMPARE(s.window->records().databaseFolder(), folder);
    QCOMPARE(s.window->records().databaseFileName(), file);
    QCOMPARE(s.window->records().workName(), file);
    QCOMPARE(s.window->records().databasePath(), stored);
    QCOMPARE(createPathBox(s)->text(), text55);
}

// Rows give a unit option, the typed speed and the converted box text expected after a tick.
// Worked: 2,30 min/km is 150 s per km, or 400 m/min, and 400/60 = 6.666 is shown cut to "6.66". 45
// km/h divided by 3.6 is 12.5, and 15 s per 200 m is 13.33.
void WindowTest::tickConvertsTypedSpeeds_data() {
    QTest::addColumn<OptionFinder>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("x");
    QTest::newRow("min/km 2,30") << OptionFinder(minPerKmOption) << "2,30" << "6.66";
    QTest::newRow("min/km 1.40") << OptionFinder(minPerKmOption) << "1.40" << "9.98";
    QTest::newRow("km/hour 45") << OptionFinder(kmPerHourOption) << "45" << "12.5";
    QTest::newRow("met/min 400") << OptionFinder(metresPerMinuteOption) << "400" << "6.66";
    QTest::newRow("sec/200m 15") << OptionFinder(secondsPer200mOption) << "15" << "13.33";
    QTest::newRow("recovery 10.15") << OptionFinder(recoveryOption) << "10.15" << "10.25";
}

void WindowTest::tickConvertsTypedSpeeds() {
    QFETCH(OptionFinder, option);
    QFETCH(QString, typed);
    QFETCH(QString, x);
    Started s;
    option(s)->click();
    // The comma becomes a point as it is typed, but the converted value only appears once the tick
    // timer fires, so QTRY waits for it.
    QTest::keyClicks(speedBox(s, 0), typed);
    QCOMPARE(speedBox(s, 0)->text(), QString(typed).replace(',', '.'));
    QTRY_COMPARE_WITH_TIMEOUT(convertedBox(s, 0)->text(), x, kEventWaitMs);
    // After the tick, the discipline label shows the grid's discipline for the chosen unit.
    QCOMPARE(disciplineLabel(s)->caption(), s.window->stepGrid().discipline());
}

// Step index 2 has no speed, so conversion stops there: its converted box and the one after keep
// their old text, even though step index 3 holds a speed. Worked: 2.03 min/km is 123 s per km, and
// 60000/123 = 487.8 is kept as "487" m/min. The shown 8.11 equals 487/60, not 1000/123 = 8.13.
void WindowTest::emptyStepKeepsLaterBoxes() {
    Started s;
    convertedBox(s, 2)->setText("old3");
    convertedBox(s, 3)->setText("old4");
    speedBox(s, 0)->setText("2.30");
    speedBox(s, 1)->setText("2.03");
    speedBox(s, 3)->setText("2.00");
    s.window->tick();
    QCOMPARE(convertedBox(s, 0)->text(), QString("6.66"));
    QCOMPARE(convertedBox(s, 1)->text(), QString("8.11"));
    QCOMPARE(convertedBox(s, 2)->text(), QString("old3"));
    QCOMPARE(convertedBox(s, 3)->text(), QString("old4"));
    QCOMPARE(s.window->stepGrid().metersPerMinute(1), QString("487"));
    // An empty discipline converts nothing.
    s.window->stepGrid().setDiscipline(QString());
    speedBox(s, 0)->setText("1.00");
    s.window->tick();
    // The box keeps the 6.66 from the earlier tick although the speed is now 1.00, because an
    // empty discipline converts nothing.
    QCOMPARE(convertedBox(s, 0)->text(), QString("6.66"));
    QCOMPARE(disciplineLabel(s)->caption(), QString());
}

// Recovery relabels the speed column as time, disables the heart-rate slider and the km/h label,
// and sets the x scale to offset 4 and divisor 3. Because the options are exclusive, min/km
// becomes unchecked. Choosing sec/200m afterwards puts the divisor back to 1 and enables the
// lactate slider again.
void WindowTest::recoveryOptionRelabels() {
    Started s;
    recoveryOption(s)->click();
    QCOMPARE(s.window->stepGrid().discipline(), QString("Recovery"));
    QCOMPARE(speedHeader(s)->text(), QString("      Time     (min)"));
    QCOMPARE(paceUnitLabel(s)->text(), QString("Time (min)"));
    QCOMPARE(historyFrame(s)->title().size(), 162);
    QVERIFY(!heartRateSlider(s)->isEnabled());
    QVERIFY(!kmPerHourUnitLabel(s)->isEnabled());
    QCOMPARE(s.window->evaluation().scale().xOffset, 4.0f);
    QCOMPARE(int(s.window->evaluation().scale().xDivisor), 3);
    QVERIFY(!minPerKmOption(s)->isChecked());
    secondsPer200mOption(s)->click();
    QCOMPARE(speedHeader(s)->text(), QString("  Speed (sek/200m)"));
    QVERIFY(lactateSlider(s)->isEnabled());
    QCOMPARE(int(s.window->evaluation().scale().xDivisor), 1);
}

void WindowTest::inputRules() {
    Started s;
    // keyClicks sends one key event per character, so the typing rule applies; in the lactate box
    // setText converts commas too.
    QTest::keyClicks(lactateBox(s, 1), "4,5");
    QCOMPARE(lactateBox(s, 1)->text(), QString("4.5"));
    lactateBox(s, 2)->setText("1,2,3");  // pasted or written by code
    QCOMPARE(lactateBox(s, 2)->text(), QString("1.2.3"));
    QTest::keyClicks(heartRateBox(s, 2), "150,5");
    QCOMPARE(heartRateBox(s, 2)->text(), QString("150.5"));
    heartRateBox(s, 3)->setText("150,5");  // the change rule does not apply here
    QCOMPARE(heartRateBox(s, 3)->text(), QString("150,5"));
    // The converted box and the probe read-out convert a comma even when their text is set by
    // code.
    convertedBox(s, 0)->setText("3,25");
    QCOMPARE(convertedBox(s, 0)->text(), QString("3.25"));
    probeReadOut(s, ProbeReadOut::KmPerHour)->setCaption("12,5");
    QCOMPARE(probeReadOut(s, ProbeReadOut::KmPerHour)->caption(), QString("12.5"));
    auto* memo = commentsBox(s);
    memo->setText("");
    QTest::keyClicks(memo, QString::fromUtf8("abc å"));
    // Only the ASCII letters are upper-cased; the å stays as typed.
    QCOMPARE(memo->text(), QString::fromUtf8("ABC å"));
    QTest::keyClicks(nameBox(s), "abc,");
    // The name box keeps its comma: the comma rule applies only to the number boxes.
    QCOMPARE(nameBox(s)->text(), QString("abc,"));
}

void WindowTest::trainerFocusRule() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    // leaveTrainer first waits until the trainer box really holds the focus, so moving the focus
    // to the breed box causes a real focus-out from the trainer box.
    auto leaveTrainer = [&] {
        trainerBox(s)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(trainerBox(s)->hasFocus(), kEventWaitMs);
        breedBox(s)->setFocus();  // a click elsewhere
    };
    leaveTrainer();
    // Leaving the trainer box normally sends the focus to the first lactate box, and not to the
    // breed box that took it.
    QTRY_VERIFY_WITH_TIMEOUT(lactateBox(s, 0)->hasFocus(), kEventWaitMs);
    // Another window or a popup taking the keyboard moves nothing.
    for (Qt::FocusReason away : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        trainerBox(s)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(trainerBox(s)->hasFocus(), kEventWaitMs);
        // A focus-out made with a window-activation or popup reason goes straight to the trainer
        // box, which stands for another window or a menu taking the keyboard.
        QFocusEvent out(QEvent::FocusOut, away);
        QApplication::sendEvent(trainerBox(s), &out);
        // A lost focus moves it on in a call posted by the handler, so that
        // call has run once the calls posted after the event have.
        QVERIFY(runPostedCalls());
        QVERIFY(trainerBox(s)->hasFocus());
    }
    // In heart-rate-only mode the lactate boxes are hidden, so the focus goes to the first
    // heart-rate box instead.
    s.window->enterHeartRateOnly();
    leaveTrainer();
    QTRY_VERIFY_WITH_TIMEOUT(heartRateBox(s, 0)->hasFocus(), kEventWaitMs);
    // A test marked as imported sends the focus on to the Save work button.
    s.window->shownTest().imported = true;
    leaveTrainer();
    QTRY_VERIFY_WITH_TIMEOUT(saveWorkButton(s)->hasFocus(), kEventWaitMs);
}

void WindowTest::calculateNeedsAUnit() {
    Started s;
    int runs = 0;
    // The lambda counts each emission of calculated; it captures runs by reference and stays
    // connected for the life of the window.
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { ++runs; });
    // clearScreen leaves no unit chosen, so the first Calculate has none and must stop before
    // running.
    s.window->clearScreen();
    for (int i = 0; i < 3; ++i) speedBox(s, i)->setText("2.30");
    calculateButton(s)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Select Speed !"});
    QCOMPARE(runs, 0);
    QCOMPARE(speedBox(s, 0)->text(), QString("2.30"));
    // With a unit the typed speeds are converted before the run reads them.
    metresPerMinuteOption(s)->click();
    speedBox(s, 0)->setText("450");
    QString convertedAtRun;
    // This second handler reads the converted box at the moment calculated is emitted, which shows
    // that 450 m/min had already become 450/60 = 7.5 m/s before the run.
    QObject::connect(s.window.get(), &MainWindow::calculated, [&] { convertedAtRun = convertedBox(s, 0)->text(); });
    commentsBox(s)->setText("typed comment");
    calculateButton(s)->click();
    QCOMPARE(runs, 1);
    QCOMPARE(convertedAtRun, QString("7.5"));
    // Calculate leaves the comments box as it was typed.
    QCOMPARE(commentsBox(s)->text(), QString("typed comment"));
}

void WindowTest::heartRateOnlyMode() {
    Started s;
    // A lactate of exactly "0" in the first step makes Calculate switch into heart-rate-only mode.
    // All six lactate boxes are hidden and filled with "0.1", and the lactate header is hidden
    // too.
    lactateBox(s, 0)->setText("0");
    calculateButton(s)->click();
    for (int i = 0; i < 6; ++i) {
        QVERIFY(lactateBox(s, i)->isHidden());
        QCOMPARE(lactateBox(s, i)->text(), QString("0.1"));
    }
    QVERIFY(lactateHeader(s)->isHidden());
    // " 0" and "0.0" are lactate values.
    s.window->leaveHeartRateOnly();
    // Neither " 0" nor "0.0" switches the mode: after each one Calculate leaves the first lactate
    // box visible.
    for (const char* v : {" 0", "0.0"}) {
        lactateBox(s, 0)->setText(v);
        calculateButton(s)->click();
        QVERIFY(!lactateBox(s, 0)->isHidden());
    }
    // "No" empties the grid and the name, keeps stable, trainer and max Hr,
    // and forgets the date of a loaded test: what is typed next is a new test.
    for (auto [box, text] : {std::pair{nameBox(s), "Blixt"}, {sexBox(s), "Mare"}, {stableBox(s), "Solvalla"},
                             {trainerBox(s), "Coach"}, {maxHeartRateBox(s), "220"}, {heartRateBox(s, 0), "120"}})
        box->setText(text);
    // A date is set here only so the check below can show that leaving the mode empties it.
    s.window->shownTest().loadedDate = "2026-01-01 10:00:00";
    s.window->enterHeartRateOnly();
    s.window->leaveHeartRateOnly();
    QVERIFY(s.window->shownTest().loadedDate.isEmpty());
    QVERIFY(!lactateBox(s, 0)->isHidden());
    QCOMPARE(lactateBox(s, 0)->text(), QString());
    QCOMPARE(heartRateBox(s, 0)->text(), QString());
    QCOMPARE(nameBox(s)->text(), QString());
    QCOMPARE(sexBox(s)->text(), QString());
    QCOMPARE(stableBox(s)->text(), QString("Solvalla"));
    QCOMPARE(trainerBox(s)->text(), QString("Coach"));
    QCOMPARE(maxHeartRateBox(s)->text(), QString("220"));
    // Leaving the mode also leaves no discipline chosen.
    QCOMPARE(s.window->stepGrid().discipline(), QString());
}

void WindowTest::clearingTheWindow() {
    Started s;
    secondsPer200mOption(s)->click();
    lactateBox(s, 0)->setText("1.5");
    // Two history cells are filled by hand so the checks below can show that clearScreen empties
    // every history row, not only what a run wrote.
    historyCell(s, History::SpeedAt200, 0)->setCaption("2:30");
    historyCell(s, History::HeartRateAt20Percent, 4)->setCaption("1.5");
    s.window->shownTest().loadedDate = "2026-01-01 10:00:00";
    commentsBox(s)->setText("note");
    s.window->clearScreen();
    QCOMPARE(lactateBox(s, 0)->text(), QString());
    QCOMPARE(historyCell(s, History::SpeedAt200, 0)->caption(), QString());
    QCOMPARE(historyCell(s, History::HeartRateAt20Percent, 4)->caption(), QString());
    // A cleared comments box holds one space, not an empty string.
    QCOMPARE(commentsBox(s)->text(), QString(" "));
    QVERIFY(s.window->shownTest().loadedDate.isEmpty());
    QVERIFY(!s.window->stepGrid().chosenUnit());
    QVERIFY(s.window->chartPanel().cleared());
    QVERIFY(valueList(s)->isVisibleTo(s.window.get()));
    QCOMPARE(heartRateSlider(s)->value(), 120);
    // EvaluationTestAccess gives write access to the row count, so rows can be set without running
    // a calculation.
    evaluation::EvaluationTestAccess{s.window->evaluation()}.historyRowCount() = 3;
    // While the freeze box is unticked, the count survives clearScreen.
    s.window->clearScreen();  // "Freeze curve" unticked: its Click does not run
    QCOMPARE(int(s.window->evaluation().historyRowCount()), 3);
    // Ticking the freeze box runs its handler, which drops the count to 0.
    freezeCheck(s)->setValue(1);
    QCOMPARE(int(s.window->evaluation().historyRowCount()), 0);
    evaluation::EvaluationTestAccess{s.window->evaluation()}.historyRowCount() = 2;
    s.window->clearScreen();
    // With the box ticked, clearScreen unticks it and the count drops to 0 again, as the next
    // check of the box shows.
    QCOMPARE(int(s.window->evaluation().historyRowCount()), 0);
    QCOMPARE(freezeCheck(s)->value(), 0);
}

void WindowTest::noUnitIsShownWhileNoneIsChosen_data() {
    QTest::addColumn<QString>("way");
    // Each row is named by the way of clearing it tests, which the slot then compares against.
    for (const char* way : {"Clear screen", "Save work", "a database opened"}) QTest::newRow(way) << way;
}

// Each way of clearing the window unchooses the unit; the speed column's
// header then names no unit, until a unit is chosen again.
void WindowTest::noUnitIsShownWhileNoneIsChosen() {
    QFETCH(QString, way);
    Started s;
    MainWindow* w = s.window.get();
    kmPerHourOption(w)->click();
    QCOMPARE(speedHeader(w)->caption(), QString("Speed (km/hour)"));
    if (way == "Clear screen") {
        clearScreenButton(w)->click();
    } else if (way == "Save work") {
        // Three steps (lactate 1, 3, 5; heart rate 150, 170, 190; speed 25, 30, 35 km/h) and the
        // four horse fields let Save work save and clear without showing any dialog, as checked
        // below.
        for (int i = 0; i < 3; ++i) {
            lactateBox(w, i)->setText(QString::number(1 + 2 * i));
            heartRateBox(w, i)->setText(QString::number(150 + 20 * i));
            speedBox(w, i)->setText(QString::number(25 + 5 * i));
        }
        for (TextBox* box : {nameBox(w), breedBox(w), ageBox(w), sexBox(w)}) box->setText("5");
        saveWorkButton(w)->click();
        QVERIFY(nameBox(w)->text().isEmpty());  // saved, and the window cleared
    } else {
        // The file list is pointed at the test's own folder, so Start.mdb is in it; a click
        // selects that file and a double-click opens it and hides the list frame.
        w->fileList().setFolder(s.folder.path());
        databaseListAction(w)->trigger();
        const QList<QListWidgetItem*> start = fileList(w)->findItems("Start.mdb", Qt::MatchExactly);
        QCOMPARE(start.size(), 1);
        fileList(w)->setCurrentItem(start[0]);
        fileList(w)->onClick();
        fileList(w)->onDblClick();
        QVERIFY(!fileListFrame(w)->isVisibleTo(w));
    }
    // None of the three ways may show a dialog on the way.
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(!w->stepGrid().chosenUnit());
    // With no unit chosen, the header reads "   Tempo", keeping its leading spaces.
    QCOMPARE(speedHeader(w)->caption(), QString("   Tempo"));
    metresPerMinuteOption(w)->click();
    QCOMPARE(speedHeader(w)->caption(), QString("Speed (met/min)"));
}

void WindowTest::calculateFillsTheHistoryRow_data() {
    QTest::addColumn<OptionFinder>("option");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("lactate");
    QTest::addColumn<QStringList>("heartRate");
    QTest::addColumn<QStringList>("row");  // speeds at 200, 2 and 4, heart rates at 2, 4, 5, 10 and 20
    // In every row a step has a typed speed, a lactate and a heart rate at the same index. The row
    // lists the eight history cells in the column order given above, with "" wherever no result is
    // shown.
    QTest::newRow("min/km") << OptionFinder(minPerKmOption) << QStringList{"2.30", "2,10", "1.55", "1.45"}
                            << QStringList{"1.2", "1,9", "3.6", "6.8"} << QStringList{"150", "172", "190", "205"}
                            << QStringList{"1:48", "2:11", "1:54", "169", "191", "", "", ""};
    // V200 8.370 m/s (1:59.5), V2 7.663 (2:10.5), V4 8.292 (2:00.6): the
    // seconds with two digits, ten without a leading zero.
    QTest::newRow("min/km, seconds 59, 10 and 00")
        << OptionFinder(minPerKmOption) << QStringList{"2.40", "2.30", "2.20", "2.10", "2.00"}
        << QStringList{"0.4", "0.7", "1.1", "2.0", "4.2"} << QStringList{"147", "157", "169", "183", "199"}
        << QStringList{"1:59", "2:10", "2:00", "182", "198", "", "", ""};
    // With m/min the speed cells show metres per minute with one decimal, not minutes and seconds.
    QTest::newRow("met/min") << OptionFinder(metresPerMinuteOption) << QStringList{"400", "450", "500"} << QStringList{"1.1", "2", "4.4"}
                             << QStringList{"160", "180", "200"}
                             << QStringList{"499.9", "445.2", "495.3", "178", "198", "", "", ""};
    // A lactate of "0" in the first step makes Calculate work in heart-rate-only mode, so only the
    // speed at 200 is filled.
    QTest::newRow("heart rate only") << OptionFinder(minPerKmOption) << QStringList{"2.30", "2.10", "1.55", "1.45"}
                                     << QStringList{"0", "", "", ""} << QStringList{"120", "140", "160", "180"}
                                     << QStringList{"1:35", "", "", "", "", "", "", ""};
    // Recovery is the only row that fills all eight cells.
    QTest::newRow("recovery") << OptionFinder(recoveryOption) << QStringList{"1", "5", "10", "20"} << QStringList{"8", "6.1", "4.2", "2"}
                              << QStringList{"180", "120", "100", "90"}
                              << QStringList{"8.7", "6.03", "4.18", "2.01", "159", "139", "118", "77"};
}

void WindowTest::calculateFillsTheHistoryRow() {
    QFETCH(OptionFinder, option);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, lactate);
    QFETCH(QStringList, heartRate);
    QFETCH(QStringList, row);
    Started s;
    option(s)->click();
    for (int i = 0; i < typed.size(); ++i) {
        // Speeds are entered by keystrokes so that the comma rule runs, as in "2,10" and "1,9" of
        // the first row.
        QTest::keyClicks(speedBox(s, i), typed[i]);
        QTest::keyClicks(lactateBox(s, i), lactate[i]);
        QTest::keyClicks(heartRateBox(s, i), heartRate[i]);
    }
    // Calculate at once, before a tick has converted the speeds.
    calculateButton(s)->click();
    QStringList shown;
    for (History column : {History::SpeedAt200, History::SpeedAt2, History::SpeedAt4, History::HeartRateAt2,
                           History::HeartRateAt4, History::HeartRateAt5, History::HeartRateAt10, History::HeartRateAt20})
        shown << historyCell(s, column, 0)->caption();
    QCOMPARE(shown, row);
    // Calculate leaves the date cell of the first history row empty.
    QCOMPARE(historyCell(s, History::Date, 0)->caption(), QString());
    // The typed steps stay in the grid.
    QCOMPARE(speedBox(s, 1)->text(), typed[1].replace(',', '.'));
    // The chart shows the heart-rate line (palette 12, light red) on the teal background.
    const QImage shot = chartBox(s)->snapshot();
    // Only pure red pixels are counted; more than 50 of them show that a line was drawn and not
    // just a few stray points.
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) red += shot.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY(red > 50);
}

void WindowTest::calculateLeavesNoStaleResult() {
    Started s;
    const QStringList typed{"2.30", "2.10", "1.55", "1.45"}, la{"1.2", "1.9", "3.6", "6.8"}, hr{"150", "172", "190", "205"};
    for (int i = 0; i < 4; ++i) {
        speedBox(s, i)->setText(typed[i]);
        lactateBox(s, i)->setText(la[i]);
        heartRateBox(s, i)->setText(hr[i]);
    }
    calculateButton(s)->click();
    // This first run gives "2:11" for the speed at 2, as in the min/km row of
    // calculateFillsTheHistoryRow.
    QCOMPARE(historyCell(s, History::SpeedAt2, 0)->caption(), QString("2:11"));
    // A lactate that is not positive: no lactate results, no old ones either.
    lactateBox(s, 1)->setText("0");
    calculateButton(s)->click();
    // With a lactate of 0 in the second step, both lactate speeds are emptied rather than left
    // from the earlier run, while the speed at 200 is still computed.
    QCOMPARE(historyCell(s, History::SpeedAt2, 0)->caption(), QString());
    QCOMPARE(historyCell(s, History::SpeedAt4, 0)->caption(), QString());
    QCOMPARE(historyCell(s, History::SpeedAt200, 0)->caption(), QString("1:48"));
    // Letters, huge and equal values never hang or crash.
    for (const QStringList& bad : {QStringList{"abc", "x", "", ""}, QStringList{"1e300", "1e300", "1e300", "1e300"},
                                   QStringList{"2.30", "2.30", "2.30", "2.30"}}) {
        for (int i = 0; i < 4; ++i) {
            speedBox(s, i)->setText(bad[i]);
            heartRateBox(s, i)->setText(bad[i]);
        }
        calculateButton(s)->click();
        QCOMPARE(speedBox(s, 0)->text(), bad[0]);
    }
    // After the equal-speeds row, no speed at 200 is shown.
    QCOMPARE(historyCell(s, History::SpeedAt200, 0)->caption(), QString());
}

void WindowTest::delayPumpsEvents() {
    Started s;
    speedBox(s, 0)->setText("2.30");
    convertedBox(s, 0)->setText("");
    QElapsedTimer t;
    t.start();
    // delay keeps handling events while it waits, so the 300 ms tick timer fires inside it and
    // converts 2.30 min/km to 6.66.
    s.window->delay();
    QVERIFY(t.elapsed() >= 590);
    QCOMPARE(convertedBox(s, 0)->text(), QString("6.66"));  // a tick ran inside
    // Exit from inside a delay ends it at once: a call posted just after
    // Exit would run on the delay's next pass, and must not run inside it.
    bool ranInsideDelay = false, delayReturned = false;
    QObject calls;
    // 50 ms into the second delay this calls exitProgram and then posts a queued call. If the
    // delay kept handling events after the exit, that call would run while delayReturned was still
    // false.
    QTimer::singleShot(50, &calls, [&] {
        s.window->exitProgram();
        QMetaObject::invokeMethod(&calls, [&] { ranInsideDelay = !delayReturned; }, Qt::QueuedConnection);
    });
    s.window->delay();
    delayReturned = true;
    // runPostedCalls runs the queued call only after delay has returned, so ranInsideDelay stays
    // false.
    QVERIFY(runPostedCalls());
    QVERIFY(!ranInsideDelay);
    QCOMPARE(s.ends, 1);
}

void WindowTest::helpWithoutViewerDoesNothing() {
    Started s;
    // With no viewer in the program folder, Help neither starts anything nor shows a message.
    helpAction(s)->trigger();
    QVERIFY(s.dialogs.shown.empty());
}

// A stand-in viewer in the program folder notes where it ran and with which
// arguments; Help starts it without arguments from the program folder.
void WindowTest::helpStartsTheViewerFromTheProgramFolder() {
    Started s;
    // The script writes its working folder and its arguments to started.tmp, then renames it to
    // started, so that file only appears once it is complete.
    s.folder.write("Tutorel", "#!/bin/sh\npwd > started.tmp\necho \"[$*]\" >> started.tmp\nmv started.tmp started\n");
    // The owner needs execute permission, or Help cannot start the script.
    QFile::setPermissions(s.folder.path("Tutorel"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    helpAction(s)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.folder.path("started")), kEventWaitMs);
    const QStringList lines = QString::fromUtf8(s.folder.read("started")).split('\n');
    // canonicalFilePath resolves symbolic links, so two spellings of the same temporary folder
    // compare equal.
    QCOMPARE(QFileInfo(lines.value(0)).canonicalFilePath(), QFileInfo(s.folder.path()).canonicalFilePath());
    // "[]" means $* was empty: the viewer got no arguments.
    QCOMPARE(lines.value(1), QString("[]"));
    QVERIFY(s.dialogs.shown.empty());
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
    // Waits up to 300000 ms, that is five minutes, for the install to finish.
    QVERIFY(install.waitForFinished(300000));
    // With the channels merged, all install output becomes the failure message.
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    const QDir folder(prefix.filePath(QStringLiteral("harvel")));
    // The install must put each of these files in the harvel folder under the prefix.
    for (const char* name : {"Harvel", "Tutorel", "rename", "libharvel_transfer.so", "libharvel_print.so", "def4.txt",
                             "Harvel_Logo.bmp"})
        QVERIFY2(folder.exists(QLatin1String(name)), name);
    const QString viewer = folder.filePath(QStringLiteral("Tutorel"));
    QVERIFY(QFileInfo(viewer).isExecutable());

    FakeDialogs dialogs;
    // A window is built directly in the installed folder rather than through Started. FakeDialogs
    // records any dialog it would show.
    MainWindow window(folder.path());
    // An empty program end keeps a window close from ending the test run.
    window.setProgramEnd([] {});
    QVERIFY(window.load());
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const quint16 port = freeLoopbackPort();
    QVERIFY(port != 0);
    // Remote debugging on a free loopback port lets waitForEnginePage query the viewer's engine
    // for the page it shows.
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", engineDebugAddress(port));
    helpAction(&window)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!processesRunning(viewer).isEmpty(), kEventWaitMs);
    // The wait gives up early if the viewer process ends, through the lambda that checks it still
    // runs.
    const bool shown =
        waitForEnginePage(port, QUrl("mfs:/cover.htm"), "Harvel", [&] { return !processesRunning(viewer).isEmpty(); });
    // The viewer processes are ended before shown is checked, so a failed check leaves none
    // running.
    QVERIFY(endProcessesRunning(viewer));
    QVERIFY(shown);
    QVERIFY(dialogs.shown.empty());
}

void WindowTest::menuShortcutsReachTheMenuFromABox() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    // Ctrl+A ("Only Hr" > "Yes") is no select-all in a box of the window.
    lactateBox(s, 0)->setText("2.5");
    lactateBox(s, 0)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(lactateBox(s, 0)->hasFocus(), kEventWaitMs);
    // Ctrl+A in a box triggers the menu action rather than select-all, so the lactate box is
    // hidden and filled with 0.1.
    QTest::keyClick(lactateBox(s, 0), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(lactateBox(s, 0)->isHidden());
    QCOMPARE(lactateBox(s, 0)->text(), QString("0.1"));
    // Ctrl+S ("No") from the comments box.
    commentsBox(s)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(commentsBox(s)->hasFocus(), kEventWaitMs);
    QTest::keyClick(commentsBox(s), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+S from the comments box leaves heart-rate-only mode: the lactate box is shown again and
    // empty.
    QTest::keyClick(commentsBox(s), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!lactateBox(s, 0)->isHidden());
    QCOMPARE(lactateBox(s, 0)->text(), QString());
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
    databaseListAction(s)->trigger();
    QStringList folders;
    for (int i = 0; i < folderList(s)->count(); ++i) folders << folderList(s)->item(i)->text();
    QVERIFY2(folders.contains("Stable tests"), qPrintable(folders.join(",")));
    QStringList files;
    for (int i = 0; i < fileList(s)->count(); ++i) files << fileList(s)->item(i)->text();
    // The exact comparison fails if the file list holds anything besides Horses.mdb.
    QCOMPARE(files, QStringList({"Horses.mdb"}));
    // A stored folder that does not exist leaves the lists at the program folder.
    lines[25] = "/no/such/folder/Horses.mdb\r";
    settings = lines.join('\n');
    Started missing(&settings);
    QCOMPARE(missing.window->fileList().folder(), QDir(missing.folder.path()).absolutePath());
    databaseListAction(missing)->trigger();
    // When the stored folder is missing, the folder list selects the program folder's own name.
    QCOMPARE(folderList(missing)->currentItem()->text(), QDir(missing.folder.path()).dirName());
}

void WindowTest::exitWritesTheWholeFile() {
    Started s;
    bool timerOffAtPrinterCall = false;
    QByteArray fileAtPrinterCall;
    // The hook runs during exitProgram; it records the timer state and the file's bytes at that
    // moment.
    s.window->setPrinterDocumentEnd([&] {
        timerOffAtPrinterCall = !tickTimer(s)->isActive();
        fileAtPrinterCall = s.folder.read("def4.txt");
    });
    s.window->heartRateState().lastHrmFolder = "/home/hrm/";
    printLactateWidthBox(s)->setText("3,5");
    printHeartRateWidthBox(s)->setText(" 4");
    printMarkWidthBox(s)->setText("1,5");
    printLactateMarkFillBox(s)->setText("abc");
    screenCircleSizeBox(s)->setText("0,1");
    screenHeartRateColourBox(s)->setText("-2");
    screenSpeedAxisColourBox(s)->setText("7.5");
    s.window->exitProgram();
    QVERIFY(timerOffAtPrinterCall);
    QCOMPARE(fileAtPrinterCall, ProgramFolder().read("def4.txt"));  // the old file is intact until it is replaced
    const QByteArray expected = " 3 \r\n 4\r\n0.05\r\n1.5\r\n 4 \r\n1\r\n 4 \r\n1\r\n 4 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 2 \r\n 0 \r\n"
                                "2\r\n0.1\r\n1\r\n1\r\n 2 \r\n 2 \r\n 9 \r\n-2 \r\n 15 \r\n 14 \r\n" +
                                s.folder.path("Start.mdb").toUtf8() + "\r\n/home/hrm/\r\n 8 \r\n";
    QCOMPARE(s.folder.read("def4.txt"), expected);
    // Exit also hides the window and calls the program end once.
    QVERIFY(s.window->isHidden());
    QCOMPARE(s.ends, 1);
}

void WindowTest::setupFocusesTheFirstVisibleStep() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    // Setting the option by setValue, without a click, still moves the focus to the first lactate
    // box.
    kmPerHourOption(s)->setValue(true);
    QTRY_VERIFY_WITH_TIMEOUT(lactateBox(s, 0)->hasFocus(), kEventWaitMs);
    s.window->enterHeartRateOnly();
    minPerKmOption(s)->setValue(true);
    // In heart-rate-only mode the first visible step box is the heart-rate box.
    QTRY_VERIFY_WITH_TIMEOUT(heartRateBox(s, 0)->hasFocus(), kEventWaitMs);
    QVERIFY(tickTimer(s)->isActive());
    // The tick timer keeps running at 300 ms after these changes.
    QCOMPARE(tickTimer(s)->interval(), 300);
}

void WindowTest::calculateMovesTheFocus() {
    Started s;
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    s.window->activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!s.window->nameFocusPending(), kEventWaitMs);
    speedBox(s, 0)->setFocus();
    // Calculate with an empty name moves the focus to the name box.
    calculateButton(s)->click();
    QTRY_VERIFY_WITH_TIMEOUT(nameBox(s)->hasFocus(), kEventWaitMs);
    nameBox(s)->setText("Blixt");
    calculateButton(s)->click();
    // Once a name is given, Calculate moves the focus on to Save work instead.
    QTRY_VERIFY_WITH_TIMEOUT(saveWorkButton(s)->hasFocus(), kEventWaitMs);
}

void WindowTest::raderaAlltEmptiesEveryInput() {
    Started s;
    MainWindow& w = *s.window;
    // A conversion fills the metres per minute: 2.30 min/km is 400 m/min.
    minPerKmOption(s)->setValue(true);
    for (int i = 0; i < 3; ++i) speedBox(s, i)->setText("2.30");
    w.stepGrid().convertSpeeds();
    QCOMPARE(w.stepGrid().metersPerMinute(2), QString("400"));
    // Recovery is chosen so that a discipline is set before clearAll empties it.
    recoveryOption(s)->setValue(true);
    TextBox* const boxes[] = {lactateBox(s, 0), lactateBox(s, 5), heartRateBox(s, 0), heartRateBox(s, 5),
                              speedBox(s, 0), speedBox(s, 5), convertedBox(s, 0), convertedBox(s, 5),
                              nameBox(s), breedBox(s), ageBox(s), sexBox(s), spareBox(s, 0), spareBox(s, 5),
                              probeLactateBox(s), probeHeartRateBox(s), probeSpeedBox(s), maxHeartRateBox(s),
                              restHeartRateBox(s), stableBox(s), trainerBox(s), zonePercentBox(s)};
    Label* const labels[] = {probeReadOut(s, ProbeReadOut::Pace), probeReadOut(s, ProbeReadOut::KmPerHour),
                             probeReadOut(s, ProbeReadOut::SecondsPer200m),
                             probeReadOut(s, ProbeReadOut::MetresPerMinute), zoneCell(s, 0), zoneCell(s, 4),
                             recoveryHardCell(s), recoveryMaxCell(s), pictureDragLabel(s), emptiedLabel(s),
                             historyCell(s, History::Date, 5), historyCell(s, History::HeartRateAt20, 5),
                             historyCell(s, History::SpeedAt200Percent, 0),
                             historyCell(s, History::HeartRateAt20Percent, 4)};
    // Every listed box and label gets text, so that each emptiness check below proves clearAll
    // reached it.
    for (TextBox* b : boxes) b->setText("7");
    for (Label* l : labels) l->setCaption("x");
    backgroundCheck(s)->setValue(1);
    // One results cell and 40 heart-rate samples are set, so clearAll can be seen to zero the
    // results and empty the samples.
    evaluation::EvaluationTestAccess{w.evaluation()}.testResults()[6][7] = 5;
    for (int i = 0; i < 40; ++i) w.heartRateState().samples.add({5, 150});
    // Entering heart-rate-only mode hides the lactate boxes; clearAll must leave them hidden.
    w.enterHeartRateOnly();
    w.clearAll();
    for (TextBox* b : boxes) QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
    for (Label* l : labels) QVERIFY2(l->caption().isEmpty(), qPrintable(l->objectName()));
    QCOMPARE(backgroundCheck(s)->value(), 0);
    QVERIFY(!w.stepGrid().chosenUnit());
    QCOMPARE(commentsBox(&w)->text(), QString(" "));
    QVERIFY(w.stepGrid().discipline().isEmpty());
    QVERIFY(w.stepGrid().metersPerMinute(2).isEmpty());
    QCOMPARE(w.evaluation().testResults()[6][7], 0.0);
    QCOMPARE(w.heartRateState().samples.count(), 0);
    // No visibility changes: heart-rate-only mode stays, its boxes now empty.
    QVERIFY(lactateBox(&w, 0)->isHidden());
    QVERIFY(lactateHeader(s)->isHidden());
}

void WindowTest::clearScreenStepByStep() {
    Started s;
    MainWindow& w = *s.window;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    chartBox(&w)->setBackgroundPicture(picture);
    // The chart is resized away from startSize so that clearScreen's restoring of it can be seen.
    w.chartPanel().resizeChart(200, 100);
    openMenuPanels(&w);
    fileList(&w)->addItem("x.mdb");
    // The last row is selected, so clearScreen must drop the selection.
    fileList(&w)->setCurrentRow(fileList(&w)->count() - 1);
    records::TestRecord found;
    found.text(records::Field::Name) = "Blixt";
    // The test list holds one record named Blixt, which clearScreen must remove.
    testList(&w)->tests().setTests({found});
    valueList(&w)->addItem("Blixt");
    w.chartPanel().setTestPicture("horse.bmp");
    w.shownTest().imported = true;
    w.chartPanel().setPictureDropped(true);
    lactateSlider(&w)->setValue(40);
    w.clearScreen();
    QVERIFY(chartBox(&w)->backgroundPicture().isNull());
    QCOMPARE(lactateSlider(&w)->value(), 0);
    QVERIFY(!fileList(&w)->currentItem());
    QCOMPARE(testList(&w)->count(), 0);
    QVERIFY(w.chartPanel().testPicture().isEmpty());
    QVERIFY(!w.shownTest().imported);
    QVERIFY(!w.chartPanel().pictureDropped());
    QCOMPARE(chartBox(&w)->size(), QSize(w.chartPanel().startSize().width(), w.chartPanel().startSize().height()));
    QVERIFY(searchFrame(s)->isVisibleTo(&w));
}

// QTEST_MAIN supplies a main that makes the QApplication and runs every slot. The moc include
// supplies the meta-object that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
