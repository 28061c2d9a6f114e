// The desktop's language never changes what Harvel writes: one session of
// typing, saving, loading with "Freeze curve", probing, printing and Exit,
// run with the C library's locale set as the Qt application sets it on a
// Swedish or a German desktop (both write "0,25"), gives the window's texts
// and chart, the printed page, the stored rows and def4.txt byte for byte as
// in the C locale.
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

#include "chart/chartbox.h"
#include "support/controls.h"
#include "support/desktoplocale.h"
#include "support/pdfpage.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;

namespace {

// Every text the window shows, control by control.
void addWindowTexts(const QWidget* window, QStringList& out) {
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(w)) out << name + " " + label->text();
        else if (const auto* box = qobject_cast<const QLineEdit*>(w)) out << name + " " + box->text();
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) out << name + " " + memo->toPlainText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) out << name + " " + button->text();
        else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) out << name + " " + frame->title();
        else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) out << name + " item " + combo->itemText(i);
            out << name + " " + combo->currentText();
        } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) out << name + " item " + list->item(i)->text();
        }
    }
}

// The stored rows, every field as the database holds it.
QStringList storedRows(const QString& path) {
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"the database does not open"};
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM MyTable ORDER BY rowid", -1, &rows, nullptr) == SQLITE_OK)
        while (sqlite3_step(rows) == SQLITE_ROW) {
            QStringList fields;
            for (int k = 0; k < sqlite3_column_count(rows); ++k) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, k));
                fields << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
            }
            out << "row " + fields.join('|');
        }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return out;
}

// The clock's date and time, which the saved tests carry, and the session's
// own program folder differ between two sessions; nothing else may.
void withoutTheClockAndTheFolder(QStringList& lines, const QString& folder) {
    static const QRegularExpression date(R"(\d{4}-\d\d-\d\d)"), time(R"(\d\d:\d\d:\d\d)");
    for (QString& line : lines)
        line.replace(folder, "<folder>").replace(QDir(folder).dirName(), "<folder>").replace(date, "<date>").replace(time, "<time>");
}

// One test of the horse, its lactates a little higher each time.
void typeTest(Started& s, int t) {
    minPerKmOption(s)->click();
    const QStringList speeds{"2.30", "2,10", "1.55", "1.45"};
    const double lactates[] = {1.2, 1.9, 3.6, 6.8}, heartRates[] = {150, 172, 190, 205};
    for (int i = 0; i < 4; ++i) {
        speedBox(s, i)->setText(speeds[i]);
        // Typed as the user types them, a comma for every other step.
        QString lactate = QString::number(lactates[i] * (1 + 0.13 * t), 'f', 2);
        if (i % 2) lactate.replace('.', ',');
        lactateBox(s, i)->setText(lactate);
        heartRateBox(s, i)->setText(QString::number(heartRates[i] - 3 * t));
    }
    typeIdentity(s, "Bella");
    maxHeartRateBox(s)->setText("223");
}

// The session, in the C library's locale `name`; its lines in `out`.
void session(const char* name, QStringList& out) {
    const DesktopLocale locale(name);
    QVERIFY2(locale.inForce(), locale.whyNot().c_str());
    Started s;
    QVERIFY(s.loaded);
    QTemporaryDir dir;

    // Style values with decimals, some typed with a comma.
    printMarkSizeBox(s)->setText("0,05");
    screenCircleSizeBox(s)->setText(",07");
    printLactateWidthBox(s)->setText("3,5");

    // Four tests of the horse saved, the first probed on its chart.
    for (int t = 0; t < 4; ++t) {
        typeTest(s, t);
        calculateButton(s)->click();
        if (t == 0) {
            for (int i = 0; i < 3; ++i) QTest::keyClick(heartRateSlider(s), Qt::Key_PageUp);
            QVERIFY(!probeSpeedBox(s)->text().isEmpty());
            addWindowTexts(s.window.get(), out);
        }
        saveWorkButton(s)->click();
    }
    QVERIFY(s.dialogs.shown.empty());
    // Loaded one after another with "Freeze curve" ticked, and compared.
    QVERIFY(chooseValue(s, "Bella"));
    freezeCheck(s)->setValue(1);
    for (int k = 0; k < testList(s)->count(); ++k) clickEntry(s, k);
    QVERIFY(!historyCell(s, History::SpeedAt200Percent, 2)->caption().isEmpty());
    addWindowTexts(s.window.get(), out);
    const QImage chart = chartBox(s)->snapshot();
    out << "chart " + QCryptographicHash::hash(QByteArrayView(chart.constBits(), chart.sizeInBytes()),
                                               QCryptographicHash::Sha256).toHex();

    const QString pdf = dir.filePath("report.pdf");
    s.dialogs.printAccepted = true;
    s.dialogs.printChoice = [pdf](QPrinter& p) { setUpTestPrinter(p, pdf); };
    printerSetupAction(s)->trigger();
    printButton(s)->click();
    QVERIFY(s.dialogs.shown.empty());
    const std::vector<PdfWord> words = pdfWords(pdf);
    QVERIFY(!words.empty());
    for (const PdfWord& w : words)
        out << QStringLiteral("paper %1 %2 %3").arg(QString::fromStdString(w.text)).arg(w.xMin, 0, 'f', 1).arg(w.yMin, 0, 'f', 1);

    out << storedRows(s.window->records().databasePath());

    exitButton(s)->click();
    QCOMPARE(s.ends, 1);
    out << "def4.txt " + QString::fromUtf8(s.folder.read("def4.txt").toPercentEncoding(" :/"));
    withoutTheClockAndTheFolder(out, s.folder.path());
}

}  // namespace

class DesktopLocaleTest : public QObject {
    Q_OBJECT
private slots:
    void numberTextsKeepThePoint();
};

void DesktopLocaleTest::numberTextsKeepThePoint() {
    QStringList inC;
    session("C", inC);
    if (QTest::currentTestFailed()) return;
    // The session shows what it is about: numbers with a point on screen, on
    // paper, in the database and in the settings.
    QVERIFY(inC.filter(QRegularExpression(R"(^\S+ -?\d+\.\d+$)")).size() > 10);
    QVERIFY(inC.filter(QRegularExpression(R"(^paper -?\d+\.\d+ )")).size() > 10);
    QVERIFY(inC.filter(QRegularExpression(R"(^row .*\|1\.20 150 2\.30 )")).size() == 1);
    QVERIFY(inC.filter(QRegularExpression(R"(^def4\.txt .*0\.05)")).size() == 1);
    for (const char* name : kDecimalCommaLocales) {
        QStringList lines;
        session(name, lines);
        if (QTest::currentTestFailed()) return;
        for (qsizetype i = 0; i < std::min(lines.size(), inC.size()); ++i)
            QVERIFY2(lines[i] == inC[i], qPrintable(QString("%1: \"%2\", in C \"%3\"").arg(name, lines[i], inC[i])));
        QCOMPARE(lines.size(), inC.size());
    }
}

QTEST_MAIN(DesktopLocaleTest)
#include "desktop_locale_test.moc"
