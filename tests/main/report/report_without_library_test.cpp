// "Print" and "&Printer" of a Harvel whose program folder holds no print
// library: both say that printing is not available, show no printer dialog
// and change nothing. This program runs from a folder of its own, where no
// libharvel_print.so lies beside it.
#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

#include "report/printlibrary.h"
#include "support/controls.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using harvel::test::Started;

class ReportWithoutLibraryTest : public QObject {
    Q_OBJECT
private slots:
    void bothCommandsSayThatPrintingIsNotAvailable();
};

void ReportWithoutLibraryTest::bothCommandsSayThatPrintingIsNotAvailable() {
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/" + report::kPrintLibraryName));
    Started s;
    test::freezeCheck(s)->setValue(1);
    test::printerSetupAction(s)->trigger();
    QCOMPARE(s.dialogs.texts(), QStringList{report::kPrintingUnavailableMessage});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    test::printButton(s)->click();
    QCOMPARE(s.dialogs.texts(), QStringList(2, report::kPrintingUnavailableMessage));
    QCOMPARE(s.dialogs.printDialogs, 0);
    QCOMPARE(test::freezeCheck(s)->value(), 1);  // nothing was printed, so nothing is unticked
    QVERIFY(!s.window->report().printer());
}

QTEST_MAIN(ReportWithoutLibraryTest)
#include "report_without_library_test.moc"
