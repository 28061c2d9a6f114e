// "Print", "&Printer" and Exit's printer hook on the offscreen main window:
// the page goes to the printer picked in the dialog, a print unticks
// "Freeze curve", a failed print and a cancelled dialog change nothing.
// Also the print library that brings the printer.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

#include "chart/chartbox.h"
#include "report/page.h"
#include "report/print.h"
#include "report/printlibrary.h"
#include "support/controls.h"
#include "support/failurepoint.h"
#include "support/filesizelimit.h"
#include "support/pdfpage.h"
#include "support/reportsample.h"
#include "support/started.h"
#include "window/mainwindow.h"
#include "window/reportcontroller.h"

using namespace harvel;
using harvel::test::Started;

namespace {


CheckBox* freezeBox(Started& s) { return test::freezeCheck(s); }

// The known test typed into the grid and calculated, `factor` scaling its lactates.
void calculate(Started& s, double factor = 1.0) {
    test::kmPerHourOption(s)->click();
    const evaluation::CalcInputs in = test::sampleInputs(factor);
    for (int i = 0; i < 5; ++i) {
        test::speedBox(s, i)->setText(QString::fromStdString(in.steps[i].speed));
        test::lactateBox(s, i)->setText(QString::fromStdString(in.steps[i].lactate));
        test::heartRateBox(s, i)->setText(QString::fromStdString(in.steps[i].heartRate));
    }
    test::calculateButton(s)->click();
}

void freeze(Started& s, int tests) {
    freezeBox(s)->setValue(1);
    for (int t = 0; t < tests; ++t) calculate(s, 1.0 + 0.2 * t);
}

QStringList historyCaptions(Started& s) {
    QStringList out;
    for (test::History column : {test::History::SpeedAt200, test::History::SpeedAt2, test::History::HeartRateAt4})
        for (int row = 0; row < 6; ++row) out << test::historyCell(s, column, row)->caption();
    for (int row = 0; row < 5; ++row) out << test::historyCell(s, test::History::SpeedAt200Percent, row)->caption();
    return out;
}

// The user picks "print to file" in the dialog.
void pickPdf(Started& s, const QString& path) {
    s.dialogs.printAccepted = true;
    s.dialogs.printChoice = [path](QPrinter& p) { test::setUpTestPrinter(p, path); };
    test::printerSetupAction(s)->trigger();
}

// Saves `count` tests of one horse (each a little stronger than the one
// before), loads them back one after another with "Freeze curve" ticked, so
// that the history table holds their dates, values and per cents.
void loadStoredTests(Started& s, bool recovery, int count) {
    for (int t = 0; t < count; ++t) {
        (recovery ? test::recoveryOption(s) : test::kmPerHourOption(s))->click();
        for (int i = 0; i < 4; ++i) {
            const double lactate = recovery ? (8 - 2 * i) * (1 - 0.07 * t) : (1.1 + 1.1 * i * i) * (1 - 0.08 * t);
            const int heartRate = recovery ? 180 - 25 * i - 3 * t : 140 + 20 * i - 4 * t;
            const QString speed = recovery ? QString::number(QList<int>{0, 5, 10, 20}[i]) : QString::number(20 + 4 * i);
            test::lactateBox(s, i)->setText(QString::number(lactate, 'f', 2));
            test::heartRateBox(s, i)->setText(QString::number(heartRate));
            test::speedBox(s, i)->setText(speed);
        }
        test::typeIdentity(s, "Bella");
        test::saveWorkButton(s)->click();
    }
    QVERIFY(test::chooseValue(s, "Bella"));
    freezeBox(s)->setValue(1);
    for (int k = 0; k < test::testList(s)->count(); ++k) test::clickEntry(s, k);
}

// A history cell of the window and where the page prints it.
struct PrintedCell {
    test::History column;
    int row;
    double x, y, room;  // text scale; room: the units to the next cell on its line
};

std::vector<PrintedCell> printedCells() {
    std::vector<PrintedCell> cells;
    using H = test::History;
    const H values[8] = {H::SpeedAt200,   H::SpeedAt2,     H::SpeedAt4,      H::HeartRateAt2,
                         H::HeartRateAt4, H::HeartRateAt5, H::HeartRateAt10, H::HeartRateAt20};
    const H perCents[8] = {H::SpeedAt200Percent,   H::SpeedAt2Percent,     H::SpeedAt4Percent,
                           H::HeartRateAt2Percent, H::HeartRateAt4Percent, H::HeartRateAt5Percent,
                           H::HeartRateAt10Percent, H::HeartRateAt20Percent};
    for (int k = 0; k < 6; ++k) {
        const double y = 24.6 - 0.6 * k;
        cells.push_back({H::Date, k, 5, y, 2});
        for (int c = 1; c <= 8; ++c) cells.push_back({values[c - 1], k, 6.0 + c, y, 0.5});
        if (k < 5)
            for (int c = 1; c <= 8; ++c) cells.push_back({perCents[c - 1], k, 6.5 + c, y - 0.6, 0.5});
    }
    return cells;
}

bool overlap(const test::PdfWord& a, const test::PdfWord& b) {
    constexpr double e = 0.05;  // boxes that only touch do not overlap
    return a.xMin < b.xMax - e && b.xMin < a.xMax - e && a.yMin < b.yMax - e && b.yMin < a.yMax - e;
}

}  // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT
private slots:
    void printGoesToThePrinterPickedInTheDialog();
    void printUnticksFreezeCurve_data();
    void printUnticksFreezeCurve();
    void aClearedTestIsNotPrinted();
    void failedPrintKeepsEverything_data();
    void failedPrintKeepsEverything();
    void aFailedPrintIntoAFileNeverAffectsTheNext_data();
    void aFailedPrintIntoAFileNeverAffectsTheNext();
    void cancelledDialogChangesNothing();
    void exitCallsThePrinter();
    void printedHistoryCellsStandApart_data();
    void printedHistoryCellsStandApart();
    void onlyThisBuildsPrintLibraryAtThePathGivesItsFunctions();
};

void ReportWindowTest::printGoesToThePrinterPickedInTheDialog() {
    Started s;
    ReportController* printer = &s.window->report();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chosen.pdf");
    calculate(s);
    test::nameBox(s)->setText("Blue Horizon Star");
    test::commentsBox(s)->setText("FIRST LINE\nSECOND LINE");
    pickPdf(s, pdf);
    QCOMPARE(s.dialogs.printDialogs, 1);
    QCOMPARE(s.dialogs.dialogPrinter, printer->printer());

    test::printButton(s)->click();
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(QFileInfo::exists(pdf));
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    QVERIFY(test::wordAt(words, "Blue", test::textScalePoint(4, 30)));
    QVERIFY(test::wordAt(words, "Horizon", test::textScalePoint(4, 29)));
    QVERIFY(test::wordAt(words, "FIRST", test::textScalePoint(13, 31)));
    QVERIFY(test::wordAt(words, "SECOND", test::textScalePoint(13, 30.4)));
    QVERIFY(test::wordAt(words, "212", test::textScalePoint(7, 13.5)));
    QVERIFY(test::wordAt(words, test::historyCell(s, test::History::SpeedAt200, 0)->caption().toStdString(), test::textScalePoint(7, 24.6)));
    QCOMPARE(printer->printer()->pageLayout().orientation(), QPageLayout::Portrait);
}

void ReportWindowTest::printUnticksFreezeCurve_data() {
    QTest::addColumn<int>("frozenTests");
    QTest::newRow("not ticked: the chart and history stay") << 0;
    QTest::newRow("ticked: the frozen curves are dropped") << 3;
}

void ReportWindowTest::printUnticksFreezeCurve() {
    QFETCH(int, frozenTests);
    Started s;
    QTemporaryDir dir;
    if (frozenTests)
        freeze(s, frozenTests);
    else
        calculate(s);
    QCOMPARE(s.window->evaluation().frozenCount(), std::int16_t(frozenTests ? frozenTests : 1));
    const QStringList history = historyCaptions(s);
    const auto drawnBefore = s.window->chartPanel().chart().snapshot();
    pickPdf(s, dir.filePath("r.pdf"));
    test::printButton(s)->click();
    QVERIFY(QFileInfo::exists(dir.filePath("r.pdf")));
    QCOMPARE(freezeBox(s)->value(), 0);
    if (frozenTests) {
        QCOMPARE(s.window->evaluation().frozenCount(), std::int16_t(0));
        QCOMPARE(s.window->evaluation().historyRowCount(), std::int16_t(0));
        QVERIFY(s.window->chartPanel().chart().snapshot() != drawnBefore);  // the drawing is cleared
    } else {
        QCOMPARE(s.window->evaluation().frozenCount(), std::int16_t(1));
        QCOMPARE(s.window->evaluation().historyRowCount(), std::int16_t(1));
        QCOMPARE(s.window->chartPanel().chart().snapshot(), drawnBefore);
    }
    QCOMPARE(historyCaptions(s), history);  // the labels keep what they show
}

// Clear screen, or the window cleared after a save, leaves no curve for the
// page; a freeze series stays until "Freeze curve" changes.
void ReportWindowTest::aClearedTestIsNotPrinted() {
    Started s;
    auto printedCurves = [&s] { return report::chartOf(s.window->evaluation()).frozenCount; };
    calculate(s);
    QCOMPARE(printedCurves(), std::int16_t(1));
    test::clearScreenButton(s)->click();
    QCOMPARE(printedCurves(), std::int16_t(0));
    calculate(s);
    s.window->clearAll();
    QCOMPARE(printedCurves(), std::int16_t(0));
    freeze(s, 2);
    s.window->clearAll();
    QCOMPARE(printedCurves(), std::int16_t(2));
}

void ReportWindowTest::failedPrintKeepsEverything_data() {
    QTest::addColumn<QString>("output");  // empty: the default printer
    QTest::newRow("a file that cannot be made: cannot start") << "missing folder/r.pdf";
    QTest::newRow("a device where writes fail: cannot finish") << "/dev/full";
    QTest::newRow("no printer") << "";
}

void ReportWindowTest::failedPrintKeepsEverything() {
    QFETCH(QString, output);
    if (output.isEmpty() && !QPrinterInfo::availablePrinters().isEmpty()) QSKIP("this machine has a printer");
    Started s;
    QTemporaryDir dir;
    freeze(s, 2);
    if (!output.isEmpty()) pickPdf(s, QDir(dir.path()).absoluteFilePath(output));
    const QStringList history = historyCaptions(s);
    const auto drawnBefore = s.window->chartPanel().chart().snapshot();
    const chart::ChartScale scale = s.window->evaluation().scale();

    test::printButton(s)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{report::kPrintFailedMessage});
    QCOMPARE(freezeBox(s)->value(), 1);
    QCOMPARE(s.window->evaluation().frozenCount(), std::int16_t(2));
    QCOMPARE(s.window->evaluation().historyRowCount(), std::int16_t(2));
    QCOMPARE(historyCaptions(s), history);
    QCOMPARE(s.window->chartPanel().chart().snapshot(), drawnBefore);
    QCOMPARE(s.window->evaluation().scale().chartHrTop, scale.chartHrTop);
    QCOMPARE(s.window->evaluation().scale().laScale, scale.laScale);
}

void ReportWindowTest::aFailedPrintIntoAFileNeverAffectsTheNext_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("the disk fills while the page is written") << "full";
    QTest::newRow("the finished page cannot take the file's name") << "rename";
}

// A print into the file of an earlier report that fails: the one message,
// the earlier report byte for byte and nothing beside it, "Freeze curve"
// and the frozen tests as they were; the next Print, with nothing chosen
// again, is whole and unticks "Freeze curve".
void ReportWindowTest::aFailedPrintIntoAFileNeverAffectsTheNext() {
    QFETCH(QString, fault);
    Started s;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf");
    test::nameBox(s)->setText("Earlier");
    calculate(s);
    pickPdf(s, pdf);
    test::printButton(s)->click();
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();
    QVERIFY(earlier.size() > 8192);

    test::nameBox(s)->setText("Later");
    freeze(s, 2);
    test::FailurePoint point;
    s.window->setFileCalls(point);
    if (fault == "full") {
        test::FileSizeLimit full(4096);
        test::printButton(s)->click();
    } else {
        point.arm(test::FileCall::Rename, 1, EIO);
        test::printButton(s)->click();
        QVERIFY(point.failed());
    }
    QCOMPARE(s.dialogs.texts(), QStringList{report::kPrintFailedMessage});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    file.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"r.pdf"});
    QCOMPARE(freezeBox(s)->value(), 1);
    QCOMPARE(s.window->evaluation().frozenCount(), std::int16_t(2));

    point.disarm();
    test::printButton(s)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{report::kPrintFailedMessage});  // no second message
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    QVERIFY(test::wordAt(words, "Later", test::textScalePoint(4, 30)));
    QCOMPARE(freezeBox(s)->value(), 0);
}

void ReportWindowTest::cancelledDialogChangesNothing() {
    Started s;
    ReportController* printer = &s.window->report();
    QTemporaryDir dir;
    freeze(s, 2);
    pickPdf(s, dir.filePath("first.pdf"));
    QPrinter& p = *printer->printer();
    const QString file = p.outputFileName();
    const int copies = p.copyCount();
    const QPageLayout layout = p.pageLayout();
    const QStringList history = historyCaptions(s);

    s.dialogs.printAccepted = false;
    s.dialogs.printChoice = [](QPrinter& chosen) { chosen.setOutputFileName("/elsewhere.pdf"); };
    test::printerSetupAction(s)->trigger();
    QCOMPARE(s.dialogs.printDialogs, 2);
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(p.outputFileName(), file);
    QCOMPARE(p.copyCount(), copies);
    QVERIFY(p.pageLayout().isEquivalentTo(layout));
    QCOMPARE(freezeBox(s)->value(), 1);
    QCOMPARE(s.window->evaluation().frozenCount(), std::int16_t(2));
    QCOMPARE(historyCaptions(s), history);
    QVERIFY(!QFileInfo::exists(dir.filePath("first.pdf")));
}

// Only a library of this build at the given path gives its functions; its
// printer carries the presets it is made with.
void ReportWindowTest::onlyThisBuildsPrintLibraryAtThePathGivesItsFunctions() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    QCOMPARE(report::loadPrintLibrary(folder + report::kPrintLibraryName), nullptr);  // no such file
    QFile file(dir.filePath(report::kPrintLibraryName));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a shared object") > 0);
    file.close();
    QCOMPARE(report::loadPrintLibrary(folder + report::kPrintLibraryName), nullptr);
    QCOMPARE(report::loadPrintLibrary(report::kPrintLibraryName), nullptr);  // never searched for

    const report::PrintFunctions* functions = report::loadPrintLibrary(HARVEL_PRINT_LIBRARY);
    QVERIFY(functions);
    QCOMPARE(functions->interfaceVersion, report::kPrintInterfaceVersion);
    for (const auto& [copies, from, to, wantedCopies, wantedFrom] :
         {std::array{2, 1, 1, 2, 1}, std::array{0, 2, 1, 1, 0}, std::array{0, 0, 3, 1, 0}}) {
        QPrinter* printer = functions->makePrinter(copies, from, to);
        QCOMPARE(printer->copyCount(), wantedCopies);
        QCOMPARE(printer->fromPage(), wantedFrom);
        QCOMPARE(printer->resolution(), QPrinter(QPrinter::HighResolution).resolution());
        functions->abandonDocument(*printer);  // none being drawn: nothing happens
        functions->deletePrinter(printer);
    }
    // The window loads it from the program's own folder.
    QVERIFY(report::printFunctions());
}

void ReportWindowTest::exitCallsThePrinter() {
    Started s;
    QTemporaryDir dir;
    calculate(s);
    pickPdf(s, dir.filePath("r.pdf"));
    test::printButton(s)->click();
    test::exitButton(s)->click();
    QCOMPARE(s.ends, 1);
    QCOMPARE(s.savedLines().size(), 28);
    QVERIFY(!test::pdfWords(dir.filePath("r.pdf")).empty());  // the printed report stays whole
}

void ReportWindowTest::printedHistoryCellsStandApart_data() {
    QTest::addColumn<bool>("recovery");
    QTest::newRow("six loaded km/h tests") << false;
    QTest::newRow("six loaded recovery tests") << true;
}

// Dates with their times, values and per cents of loaded tests: on paper
// each cell is a word of its own where the window shows it, and no two
// words of the page overlap.
void ReportWindowTest::printedHistoryCellsStandApart() {
    QFETCH(bool, recovery);
    Started s;
    QTemporaryDir dir;
    loadStoredTests(s, recovery, 6);
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(!test::historyCell(s, test::History::Date, 5)->caption().isEmpty());
    const test::History lastPerCent = recovery ? test::History::HeartRateAt20Percent : test::History::SpeedAt200Percent;
    QVERIFY(!test::historyCell(s, lastPerCent, 4)->caption().isEmpty());
    const QString pdf = dir.filePath("history.pdf");
    pickPdf(s, pdf);
    test::printButton(s)->click();
    QVERIFY(s.dialogs.shown.empty());
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    QVERIFY(!words.empty());

    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j)
            QVERIFY2(!overlap(words[i], words[j]),
                     qPrintable(QString("'%1' overlaps '%2'").arg(QString::fromStdString(words[i].text),
                                                                  QString::fromStdString(words[j].text))));

    int cells = 0;
    for (const PrintedCell& c : printedCells()) {
        const Label* cell = test::historyCell(s, c.column, c.row);
        const QString caption = cell->caption().simplified();
        if (caption.isEmpty()) continue;
        ++cells;
        // The words that begin inside the cell, left to right, give its text.
        const QPointF at = test::textScalePoint(c.x, c.y), end = test::textScalePoint(c.x + c.room, c.y);
        QStringList found;
        for (const test::PdfWord& w : words)
            if (std::fabs(w.yMin - at.y()) < 3 && w.xMin > at.x() - 2.5 && w.xMin < end.x() - 0.5)
                found << QString::fromStdString(w.text);
        QCOMPARE(found.join(' '), caption);
        // and the cell's last word ends before the next cell begins
        const test::PdfWord* first = test::wordAt(words, caption.section(' ', 0, 0).toStdString(), at);
        QVERIFY2(first, qPrintable(cell->objectName()));
    }
    QVERIFY(cells > (recovery ? 60 : 40));
}

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
