// "Print", "&Printer" and Exit's printer hook on the offscreen main window:
// the page goes to the printer picked in the dialog, a print unticks
// "Freeze curve", a failed print and a cancelled dialog change nothing.
#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "chart/chartbox.h"
#include "report/print.h"
#include "support/controls.h"
#include "support/pdfpage.h"
#include "support/reportsample.h"
#include "support/started.h"
#include "window/mainwindow.h"
#include "window/reportcontroller.h"

using namespace harvel;
using harvel::test::Started;

namespace {


CheckBox* freezeBox(Started& s) { return test::control<CheckBox>(&*s.window, "SSCheck2"); }

// The known test typed into the grid and calculated, `factor` scaling its lactates.
void calculate(Started& s, double factor = 1.0) {
    s.find<OptionButton>("SSOption4")->click();
    const evaluation::CalcInputs in = test::sampleInputs(factor);
    for (int i = 0; i < 5; ++i) {
        test::speedBox(&*s.window, i)->setText(QString::fromStdString(in.temp[i]));
        test::lactateBox(&*s.window, i)->setText(QString::fromStdString(in.lakt[i]));
        test::heartRateBox(&*s.window, i)->setText(QString::fromStdString(in.puls[i]));
    }
    s.find<QPushButton>("Command9")->click();
}

void freeze(Started& s, int tests) {
    freezeBox(s)->setValue(1);
    for (int t = 0; t < tests; ++t) calculate(s, 1.0 + 0.2 * t);
}

QStringList historyCaptions(Started& s) {
    QStringList out;
    for (const char* column : {"labelx", "Vla2", "Hr4x"})
        for (int row = 0; row < 6; ++row) out << test::historyCell(&*s.window, column, row)->caption();
    for (int row = 0; row < 5; ++row) out << test::historyCell(&*s.window, "V200P", row)->caption();
    return out;
}

// The user picks "print to file" in the dialog.
void pickPdf(Started& s, const QString& path) {
    s.dialogs.printAccepted = true;
    s.dialogs.printChoice = [path](QPrinter& p) { test::setUpTestPrinter(p, path); };
    test::action(&*s.window, "format")->trigger();
}

}  // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT
private slots:
    void printGoesToThePrinterPickedInTheDialog();
    void printUnticksFreezeCurve_data();
    void printUnticksFreezeCurve();
    void failedPrintKeepsEverything_data();
    void failedPrintKeepsEverything();
    void cancelledDialogChangesNothing();
    void exitCallsThePrinter();
};

void ReportWindowTest::printGoesToThePrinterPickedInTheDialog() {
    Started s;
    ReportController* printer = &s.window->report();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("chosen.pdf");
    calculate(s);
    test::box(&*s.window, "Text4")->setText("Blue Horizon Star");
    test::control<MemoBox>(&*s.window, "Text56")->setText("FIRST LINE\nSECOND LINE");
    pickPdf(s, pdf);
    QCOMPARE(s.dialogs.printDialogs, 1);
    QCOMPARE(s.dialogs.dialogPrinter, &printer->printer());

    s.find<QPushButton>("Command10")->click();
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(QFileInfo::exists(pdf));
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    QVERIFY(test::wordAt(words, "Blue", test::textScalePoint(4, 30)));
    QVERIFY(test::wordAt(words, "Horizon", test::textScalePoint(4, 29)));
    QVERIFY(test::wordAt(words, "FIRST", test::textScalePoint(13, 31)));
    QVERIFY(test::wordAt(words, "SECOND", test::textScalePoint(13, 30.4)));
    QVERIFY(test::wordAt(words, "212", test::textScalePoint(7, 13.5)));
    QVERIFY(test::wordAt(words, test::historyCell(&*s.window, "labelx", 0)->caption().toStdString(), test::textScalePoint(7, 24.6)));
    QCOMPARE(printer->printer().pageLayout().orientation(), QPageLayout::Portrait);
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
    QCOMPARE(s.window->evaluation().frozenCount, std::int16_t(frozenTests ? frozenTests : 1));
    const QStringList history = historyCaptions(s);
    const auto drawnBefore = s.window->chartPanel().chart().snapshot();
    pickPdf(s, dir.filePath("r.pdf"));
    s.find<QPushButton>("Command10")->click();
    QVERIFY(QFileInfo::exists(dir.filePath("r.pdf")));
    QCOMPARE(freezeBox(s)->value(), 0);
    if (frozenTests) {
        QCOMPARE(s.window->evaluation().frozenCount, std::int16_t(0));
        QCOMPARE(s.window->evaluation().historyRowCount, std::int16_t(0));
        QVERIFY(s.window->chartPanel().chart().snapshot() != drawnBefore);  // the drawing is cleared
    } else {
        QCOMPARE(s.window->evaluation().frozenCount, std::int16_t(1));
        QCOMPARE(s.window->evaluation().historyRowCount, std::int16_t(1));
        QCOMPARE(s.window->chartPanel().chart().snapshot(), drawnBefore);
    }
    QCOMPARE(historyCaptions(s), history);  // the labels keep what they show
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
    const chart::ChartScale scale = s.window->evaluation().scale;

    s.find<QPushButton>("Command10")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{report::kPrintFailedMessage});
    QCOMPARE(freezeBox(s)->value(), 1);
    QCOMPARE(s.window->evaluation().frozenCount, std::int16_t(2));
    QCOMPARE(s.window->evaluation().historyRowCount, std::int16_t(2));
    QCOMPARE(historyCaptions(s), history);
    QCOMPARE(s.window->chartPanel().chart().snapshot(), drawnBefore);
    QCOMPARE(s.window->evaluation().scale.chartHrTop, scale.chartHrTop);
    QCOMPARE(s.window->evaluation().scale.laScale, scale.laScale);
}

void ReportWindowTest::cancelledDialogChangesNothing() {
    Started s;
    ReportController* printer = &s.window->report();
    QTemporaryDir dir;
    freeze(s, 2);
    pickPdf(s, dir.filePath("first.pdf"));
    QPrinter& p = printer->printer();
    const QString file = p.outputFileName();
    const int copies = p.copyCount();
    const QPageLayout layout = p.pageLayout();
    const QStringList history = historyCaptions(s);

    s.dialogs.printAccepted = false;
    s.dialogs.printChoice = [](QPrinter& chosen) { chosen.setOutputFileName("/elsewhere.pdf"); };
    test::action(&*s.window, "format")->trigger();
    QCOMPARE(s.dialogs.printDialogs, 2);
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(p.outputFileName(), file);
    QCOMPARE(p.copyCount(), copies);
    QVERIFY(p.pageLayout().isEquivalentTo(layout));
    QCOMPARE(freezeBox(s)->value(), 1);
    QCOMPARE(s.window->evaluation().frozenCount, std::int16_t(2));
    QCOMPARE(historyCaptions(s), history);
    QVERIFY(!QFileInfo::exists(dir.filePath("first.pdf")));
}

void ReportWindowTest::exitCallsThePrinter() {
    Started s;
    QTemporaryDir dir;
    calculate(s);
    pickPdf(s, dir.filePath("r.pdf"));
    s.find<QPushButton>("Command10")->click();
    s.find<QPushButton>("SSCommand6")->click();
    QCOMPARE(s.ends, 1);
    QCOMPARE(s.savedLines().size(), 28);
    QVERIFY(!test::pdfWords(dir.filePath("r.pdf")).empty());  // the printed report stays whole
}

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
