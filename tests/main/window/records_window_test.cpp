// The records in the main window: create, choose and erase database files,
// save, search, load and erase tests, against real files.
#include <QAction>
#include <QRegularExpression>
#include <QtTest>
#include <sqlite3.h>

#include "chart/chartbox.h"
#include "records/database.h"
#include "support/started.h"
#include "core/failure.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::Started;

namespace {

using Step = std::array<const char*, 3>;  // lactate, heart rate, speed

struct TypedTest {
    const char* option;
    const char* word;
    const char* unit;  // Label21 after loading
    std::vector<Step> steps;
};

const TypedTest kTrav{"SSOption5", "Trav", "min/km", {{"1.2", "150", "2.30"}, {"1.9", "172", "2.10"}, {"3.6", "190", "1.55"}, {"6.8", "205", "1.45"}}};
const TypedTest kEndur{"SSOption4", "Endur", "km/hour", {{"1.1", "140", "20"}, {"2.0", "160", "25"}, {"4.5", "185", "30"}}};
const TypedTest kRid{"SSOption6", "Rid", "met/min", {{"0.9", "130", "300"}, {"1.5", "150", "400"}, {"2.8", "170", "500"}, {"5.5", "195", "600"}, {"9.1", "210", "700"}}};
const TypedTest kGalopp{"SSOption7", "Galopp", "sek/200m", {{"1.0", "150", "30"}, {"2.2", "175", "25"}, {"4.9", "198", "20"}, {"8.0", "210", "17"}, {"11", "220", "15"}, {"14", "228", "14"}}};
const TypedTest kRecovery{"Option8", "Recovery", "Time (min)", {{"8", "180", "0"}, {"6", "120", "5"}, {"4", "100", "10"}, {"2", "90", "20"}}};

void typeTest(MainWindow* w, const TypedTest& t, const QString& name, bool heartRateOnly = false) {
    option(w, t.option)->setValue(true);
    if (heartRateOnly) action(w, "Pja")->trigger();
    for (std::size_t i = 0; i < t.steps.size(); ++i) {
        if (!heartRateOnly) lactateBox(w, i)->setText(t.steps[i][0]);
        heartRateBox(w, i)->setText(t.steps[i][1]);
        speedBox(w, i)->setText(t.steps[i][2]);
    }
    control<TextBox>(w, "Text4")->setText(name);
    control<TextBox>(w, "Text5")->setText("Varmblod");
    control<TextBox>(w, "Text6")->setText("5");
    control<TextBox>(w, "Text7")->setText("Sto");
}

QStringList historyRow(MainWindow* w, int k) {
    return {historyCell(w, "labelx", k)->text(), historyCell(w, "Vla2", k)->text(), historyCell(w, "VLA4", k)->text(), historyCell(w, "Hr2x", k)->text(), historyCell(w, "Hr4x", k)->text(),
            historyCell(w, "Hr5", k)->text(),    historyCell(w, "Hr10", k)->text(), historyCell(w, "Hr20", k)->text()};
}

bool choose(MainWindow* w, const QString& value) {
    const int i = control<ComboBox>(w, "Combo1")->findText(value);
    if (i < 0) return false;
    control<ComboBox>(w, "Combo1")->setCurrentIndex(i);
    control<ComboBox>(w, "Combo1")->onClick();
    return true;
}

QStringList comboValues(MainWindow* w) {
    QStringList out;
    for (int i = 0; i < control<ComboBox>(w, "Combo1")->count(); ++i) out << control<ComboBox>(w, "Combo1")->itemText(i);
    return out;
}

QStringList listEntries(MainWindow* w) {
    QStringList out;
    for (int i = 0; i < control<TestList>(w, "List1")->count(); ++i) out << control<TestList>(w, "List1")->entryText(i);
    return out;
}

void clickEntry(MainWindow* w, int k) {
    control<TestList>(w, "List1")->setCurrentRow(k);
    control<TestList>(w, "List1")->onClick();
}

std::vector<records::TestRecord> allRows(const QString& path) {
    std::vector<records::TestRecord> all;
    records::TestDatabase(path.toStdString()).readAll(all);
    return all;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class RecordsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void defaultDatabaseAtStartUp();
    void saveAndLoadEveryKindOfTest_data();
    void saveAndLoadEveryKindOfTest();
    void saveWithoutAnIdentityFocusesTheFirstEmptyBox_data();
    void saveWithoutAnIdentityFocusesTheFirstEmptyBox();
    void saveChecksAndStoredTexts();
    void saveThatFailsKeepsTheTest();
    void searchByEachField();
    void freezeCurveAccumulatesLoads();
    void eraseTests();
    void saveInPictureModeKeepsTheTest();
    void pointerOverSaveWorkTakesTheFocus();
    void loadSkipsAFailingBoxAndGoesOn();
    void rowsWithoutDataStillListAndLoad();
    void storedPictureStaysInTheDatabaseFolder();
    void createPanel();
    void fileListPanel();
    void eraseFiles();
};

void RecordsWindowTest::defaultDatabaseAtStartUp() {
    QByteArray settings;
    {
        Started s;
        QVERIFY(s.loaded);
        const QString start = s.folder.path("Start.mdb");
        QCOMPARE(s.window->records().databasePath(), start);
        QCOMPARE(s.window->records().workName(), QString("Start.mdb"));
        QVERIFY(records::TestDatabase(start.toStdString()).check().ok());
        // A new user saves at once and finds the test.
        typeTest(s.window.get(), kTrav, "Bella");
        control<Button>(&*s.window, "Command6")->click();
        QVERIFY(s.dialogs.shown.empty());
        QCOMPARE(comboValues(s.window.get()), QStringList{"Bella"});
        settings = s.folder.read("def4.txt");
    }
    // An existing Start.mdb is kept as it is.
    Started s;
    typeTest(s.window.get(), kTrav, "Castor");
    control<Button>(&*s.window, "Command6")->click();
    control<Button>(&*s.window, "Command6")->click();  // the window was cleared: the second save stops at the name
    QCOMPARE(s.dialogs.texts(), QStringList{"Id data missing!"});
    QCOMPARE(allRows(s.folder.path("Start.mdb")).size(), std::size_t(1));
    // A settings file naming another database creates no Start.mdb.
    QByteArray other = settings;
    other.replace("Start.mdb", "Elsewhere.mdb");
    Started t(&other);
    QVERIFY(!QFileInfo::exists(t.folder.path("Start.mdb")));
    QVERIFY(!QFileInfo::exists(t.folder.path("Elsewhere.mdb")));
}

void RecordsWindowTest::saveAndLoadEveryKindOfTest_data() {
    QTest::addColumn<int>("kind");  // index into kTypedTests
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("heartRateOnly");
    QTest::newRow("Trav") << 0 << "Trav horse" << false;
    QTest::newRow("Endur") << 1 << "Endur horse" << false;
    QTest::newRow("Rid") << 2 << "Rid horse" << false;
    QTest::newRow("Galopp") << 3 << "Galopp horse" << false;
    QTest::newRow("Recovery") << 4 << "Recovery horse" << false;
    QTest::newRow("Only Hr") << 0 << "Only Hr horse" << true;
}

// Each kind of test is saved beside a test of another kind, and loads back
// into every box as it was typed.
void RecordsWindowTest::saveAndLoadEveryKindOfTest() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, heartRateOnly);
    Started s;
    MainWindow* w = s.window.get();
    struct Case {
        const TypedTest* test;
        QString name;
        bool heartRateOnly;
        QStringList row;  // the history row Calculate showed
    };
    const TypedTest* kTypedTests[] = {&kTrav, &kEndur, &kRid, &kGalopp, &kRecovery};
    const TypedTest* other = kind == 2 ? &kTrav : &kRid;
    std::vector<Case> cases = {{kTypedTests[kind], name, heartRateOnly, {}}, {other, "Other horse", false, {}}};
    for (Case& c : cases) {
        typeTest(w, *c.test, c.name, c.heartRateOnly);
        control<TextBox>(w, "Text8")->setText(QString::fromUtf8("Stall Åby"));
        control<TextBox>(w, "Text60")->setText("O'Brien");
        control<TextBox>(w, "Text21")->setText("230");
        control<MemoBox>(w, "Text56")->setText("FIRST LINE\nSECOND");
        control<Button>(w, "Command9")->click();
        c.row = historyRow(w, 0);
        QVERIFY2(!c.row[0].isEmpty(), qPrintable(c.name));
        control<Button>(w, "Command6")->click();
        QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.texts().join("|")));
        QCOMPARE(control<TextBox>(w, "Text4")->text(), QString());  // cleared after the save
    }
    QCOMPARE(comboValues(w).size(), int(cases.size()));
    {
        const Case& c = cases[0];
        QVERIFY(choose(w, c.name));
        QCOMPARE(control<TestList>(w, "List1")->count(), 1);
        QVERIFY(control<TestList>(w, "List1")->entryText(0).startsWith(c.name + "\t"));
        clickEntry(w, 0);
        const TypedTest& t = *c.test;
        for (std::size_t i = 0; i < 6; ++i) {
            const bool filled = i < t.steps.size();
            // A heart-rate-only test's calculation puts 0.1 into all six lactate boxes.
            if (c.heartRateOnly)
                QCOMPARE(lactateBox(w, i)->text(), QString("0.1"));
            else
                QCOMPARE(lactateBox(w, i)->text(), filled ? QString::number(QString(t.steps[i][0]).toDouble()) : QString());
            QCOMPARE(heartRateBox(w, i)->text(), filled ? QString(t.steps[i][1]) : QString());
            QCOMPARE(speedBox(w, i)->text(), filled ? QString::number(QString(t.steps[i][2]).toDouble()) : QString());
        }
        QCOMPARE(lactateBox(w, 0)->isHidden(), c.heartRateOnly);
        QCOMPARE(control<Label>(w, "Label1")->isHidden(), c.heartRateOnly);
        QCOMPARE(control<TextBox>(w, "Text4")->text(), c.name);
        QCOMPARE(control<TextBox>(w, "Text5")->text(), QString("Varmblod"));
        QCOMPARE(control<TextBox>(w, "Text6")->text(), QString("5"));
        QCOMPARE(control<TextBox>(w, "Text7")->text(), QString("Sto"));
        QCOMPARE(control<TextBox>(w, "Text8")->text(), QString::fromUtf8("Stall Åby"));
        QCOMPARE(control<TextBox>(w, "Text60")->text(), QString("O'Brien"));
        QCOMPARE(control<TextBox>(w, "Text21")->text(), QString("230"));
        QCOMPARE(control<MemoBox>(w, "Text56")->text(), QString("FIRST LINE\nSECOND"));
        QCOMPARE(w->stepGrid().discipline(), QString(t.word));
        QCOMPARE(control<Label>(w, "Label21")->text(), QString(t.unit));
        QVERIFY(option(w, t.option)->value());
        QCOMPARE(w->records().workName(), QString(" "));
        // Recomputed, not stored: the same row as when it was typed, with its date.
        QCOMPARE(historyRow(w, 0), c.row);
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?$").match(historyCell(w, "datex", 0)->text()).hasMatch());
        QCOMPARE(historyCell(w, "datex", 0)->text(), control<TestList>(w, "List1")->entryText(0).section('\t', 1));
        if (QString(t.word) == "Trav") QCOMPARE(control<Label>(w, "Label3")->text(), QString("Speed (min/km)"));
        if (QString(t.word) == "Rid") QCOMPARE(control<Label>(w, "Label3")->text(), QString("Speed (mt/min)"));
    }
    // A loaded test saves again as a new row.
    control<Button>(w, "Command6")->click();
    QCOMPARE(allRows(w->records().databasePath()).size(), cases.size() + 1);
}

// The first empty box in the order name, breed, age, sex gets the focus,
// and nothing is stored.
void RecordsWindowTest::saveWithoutAnIdentityFocusesTheFirstEmptyBox_data() {
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("focused");
    QTest::newRow("name") << QStringList{"Text4"} << "Text4";
    QTest::newRow("breed") << QStringList{"Text5"} << "Text5";
    QTest::newRow("age") << QStringList{"Text6"} << "Text6";
    QTest::newRow("sex") << QStringList{"Text7"} << "Text7";
    QTest::newRow("sex and breed") << QStringList{"Text7", "Text5"} << "Text5";
    QTest::newRow("age and name") << QStringList{"Text6", "Text4"} << "Text4";
}

void RecordsWindowTest::saveWithoutAnIdentityFocusesTheFirstEmptyBox() {
    QFETCH(QStringList, emptied);
    QFETCH(QString, focused);
    Started s;
    MainWindow* w = s.window.get();
    w->records().setWorkName("Start.mdb");
    typeTest(w, kTrav, "Bella");
    for (const QString& b : emptied) control<TextBox>(w, b)->setText("");
    control<Button>(w, "Command6")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Id data missing!"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(control<TextBox>(w, focused)));
    QVERIFY(allRows(w->records().databasePath()).empty());
}

void RecordsWindowTest::saveChecksAndStoredTexts() {
    Started s;
    MainWindow* w = s.window.get();
    w->records().setWorkName(QString());
    typeTest(w, kTrav, "Bella");
    control<Button>(w, "Command6")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Database not selected !"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    w->records().setWorkName("Start.mdb");
    s.dialogs.shown.clear();

    // Two rows typed: one message for row 3, the row is stored without steps.
    w->clearAll();
    option(w, "SSOption5")->setValue(true);
    for (int i = 0; i < 2; ++i) {
        lactateBox(w, i)->setText("1");
        heartRateBox(w, i)->setText("150");
        speedBox(w, i)->setText("2.3");
    }
    for (TextBox* b : {control<TextBox>(w, "Text4"), control<TextBox>(w, "Text5"), control<TextBox>(w, "Text6"), control<TextBox>(w, "Text7")}) b->setText("X");
    control<MemoBox>(w, "Text56")->setText("");
    control<Button>(w, "Command6")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"incomplete indata"});
    s.dialogs.shown.clear();
    // A heart rate of 0 in row 4 ends the count at three.
    typeTest(w, kTrav, "Bella");
    heartRateBox(w, 3)->setText("0");
    control<Button>(w, "Command6")->click();
    QVERIFY(s.dialogs.shown.empty());

    const auto rows = allRows(w->records().databasePath());
    QCOMPARE(rows.size(), std::size_t(2));
    using records::Field;
    const records::StoredRow& two = rows[0].stored;
    QVERIFY(!records::at(two, Field::Steps));
    for (Field f : {Field::MaxHeartRate, Field::Stable, Field::Trainer, Field::Comments}) QCOMPARE(*records::at(two, f), std::string(" "));
    QCOMPARE(*records::at(two, Field::Picture), std::string("dummy.jpg"));
    QCOMPARE(*records::at(two, Field::Discipline), std::string("Trav"));
    const records::StoredRow& three = rows[1].stored;
    QCOMPARE(*records::at(three, Field::Steps), std::string("1.2 150 2.30 1.9 172 2.10 3.6 190 1.55"));
    const QDateTime datum = QDateTime::fromString(QString::fromStdString(*records::at(three, Field::TakenAt)), "yyyy-MM-dd hh:mm:ss");
    QVERIFY(datum.isValid());
    QVERIFY(qAbs(datum.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(QString::fromStdString(*records::at(three, Field::DateText)), QDate::currentDate().toString("yyyy-MM-dd"));

    // An imported test keeps the recording's start and date.
    typeTest(w, kTrav, "Imported");
    w->shownTest().imported = true;
    w->records().setImportDate("2014-06-01");
    historyCell(w, "datex", 0)->setCaption("2014-06-01  07:05:09");
    control<Button>(w, "Command6")->click();
    const auto imported = allRows(w->records().databasePath()).back().stored;
    QCOMPARE(*records::at(imported, Field::TakenAt), std::string("2014-06-01 07:05:09"));
    QCOMPARE(*records::at(imported, Field::DateText), std::string("2014-06-01"));
}

void RecordsWindowTest::saveThatFailsKeepsTheTest() {
    Started s;
    MainWindow* w = s.window.get();
    const QString foreign = s.folder.path("Notes.mdb");
    s.folder.write("Notes.mdb", "just some notes");
    w->records().setDatabasePath(foreign);
    typeTest(w, kTrav, "Bella");
    control<MemoBox>(w, "Text56")->setText("KEEP ME");
    control<Button>(w, "Command6")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"The test was not saved. Notes.mdb is not a test database."});
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Bella"));
    QCOMPARE(control<MemoBox>(w, "Text56")->text(), QString("KEEP ME"));
    QCOMPARE(lactateBox(w, 3)->text(), QString("6.8"));
    QVERIFY(control<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(bytesOf(foreign), QByteArray("just some notes"));

    s.dialogs.shown.clear();
    w->records().setDatabasePath(s.folder.path("Start.mdb"));
    control<MemoBox>(w, "Text56")->setText(QString(300, 'X'));
    control<Button>(w, "Command6")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"The test was not saved. The field Kommentarer is longer than 255 characters."});
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Bella"));
    QVERIFY(allRows(w->records().databasePath()).empty());

    // An imported test whose date label holds no date.
    s.dialogs.shown.clear();
    control<MemoBox>(w, "Text56")->setText(" ");
    w->shownTest().imported = true;
    historyCell(w, "datex", 0)->setCaption("no date");
    control<Button>(w, "Command6")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"The test was not saved. The test date \"no date\" is not a date."});
    QVERIFY(allRows(w->records().databasePath()).empty());
}

void RecordsWindowTest::searchByEachField() {
    Started s;
    MainWindow* w = s.window.get();
    const char* names[] = {"Bella", "Castor", "Bella"};
    const char* breeds[] = {"Varmblod", QT_TR_NOOP("Kallblod"), "Varmblod"};
    const char* stables[] = {"Stall 'A'", "Stall B", "Stall 'A'"};
    for (int i = 0; i < 3; ++i) {
        typeTest(w, kTrav, names[i]);
        control<TextBox>(w, "Text5")->setText(breeds[i]);
        control<TextBox>(w, "Text6")->setText(QString::number(4 + i));
        control<TextBox>(w, "Text7")->setText(i == 1 ? QString::fromUtf8("Hingst") : QString("Sto"));
        control<TextBox>(w, "Text8")->setText(stables[i]);
        control<TextBox>(w, "Text60")->setText(i == 1 ? "Coach B" : "Coach A");
        control<Button>(w, "Command6")->click();
    }
    // No option chosen yet: the names.
    QCOMPARE(comboValues(w), (QStringList{"Bella", "Castor"}));
    // Before "List" an option only chooses itself; the values stay empty.
    searchOption(w, 1)->setValue(true);
    QCOMPARE(w->records().searchFieldName(), QString("Namn"));
    control<Button>(w, "SSCOmmand15")->click();  // the next refill asks for breeds and takes names
    QVERIFY(comboValues(w).isEmpty());
    action(w, "dbas1")->trigger();
    struct Search {
        int option;
        QStringList values;
        QString chosen;
        int found;
    };
    const Search searches[] = {{0, {"Bella", "Castor"}, "Bella", 2},
                               {1, {"Kallblod", "Varmblod"}, "Varmblod", 2},
                               {2, {"4", "5", "6"}, "5", 1},
                               {3, {"Hingst", "Sto"}, "Sto", 2},
                               {4, {"Stall 'A'", "Stall B"}, "Stall 'A'", 2},
                               {5, {"Coach A", "Coach B"}, "Coach B", 1},
                               {6, {QDate::currentDate().toString("yyyy-MM-dd")}, QDate::currentDate().toString("yyyy-MM-dd"), 3}};
    for (const Search& q : searches) {
        searchOption(w, q.option)->setValue(true);
        QCOMPARE(w->records().searchFieldName(), QString::fromUtf8(records::fieldName(records::allFields()[std::array{0, 2, 3, 4, 8, 9, 10}[q.option]])));
        QCOMPARE(comboValues(w), q.values);
        QVERIFY(control<TestList>(w, "List1")->count() == 0);
        QVERIFY(choose(w, q.chosen));
        QCOMPARE(control<TestList>(w, "List1")->count(), q.found);
        QCOMPARE(int(w->search().testList().count()), q.found);
        for (int k = 0; k < control<TestList>(w, "List1")->count(); ++k)
            QCOMPARE(QString::fromStdString(w->search().testList().tests().test(k).entryText()), control<TestList>(w, "List1")->entryText(k));
    }
    // Sorted by name, then date text.
    searchOption(w, 6)->setValue(true);
    QVERIFY(choose(w, QDate::currentDate().toString("yyyy-MM-dd")));
    const QStringList entries = listEntries(w);
    QVERIFY(entries[0].startsWith("Bella\t") && entries[1].startsWith("Bella\t") && entries[2].startsWith("Castor\t"));
    QVERIFY(s.dialogs.shown.empty());
}

void RecordsWindowTest::freezeCurveAccumulatesLoads() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kTrav, "Bella");
    control<Button>(w, "Command6")->click();
    typeTest(w, kTrav, "Bella");
    for (TextBox* b : {speedBox(w, 0), speedBox(w, 1), speedBox(w, 2), speedBox(w, 3)}) b->setText(QString::number(b->text().toDouble() - 0.05));
    control<Button>(w, "Command6")->click();
    QVERIFY(choose(w, "Bella"));
    QCOMPARE(control<TestList>(w, "List1")->count(), 2);
    control<CheckBox>(w, "SSCheck2")->setValue(1);
    clickEntry(w, 0);
    clickEntry(w, 1);
    QVERIFY(!historyCell(w, "labelx", 0)->text().isEmpty());
    QVERIFY(!historyCell(w, "labelx", 1)->text().isEmpty());
    QVERIFY(historyCell(w, "labelx", 0)->text() != historyCell(w, "labelx", 1)->text());
    QVERIFY(!historyCell(w, "V200P", 0)->text().isEmpty());
}

void RecordsWindowTest::eraseTests() {
    Started s;
    MainWindow* w = s.window.get();
    for (const char* name : {"O'Neil", "O'Neil", "O'Neil", "Castor"}) {
        typeTest(w, kTrav, name);
        control<Button>(w, "Command6")->click();
    }
    const auto before = allRows(w->records().databasePath());
    QVERIFY(choose(w, "O'Neil"));
    QCOMPARE(control<TestList>(w, "List1")->count(), 3);

    // No: nothing is erased, "Erase work" is unticked, the entry's four fields are in.
    control<CheckBox>(w, "SSCheck3")->setValue(1);
    clickEntry(w, 1);
    QCOMPARE(s.dialogs.texts(), QStringList{"Do you want to erase ?"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Message"));
    QCOMPARE(control<CheckBox>(w, "SSCheck3")->value(), 0);
    QCOMPARE(control<TextBox>(w, "Text21")->text(), QString(" "));
    QCOMPARE(w->stepGrid().discipline(), QString("Trav"));
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(4));

    // Yes with entries 0 and 2 selected: exactly those two rows go.
    const std::int64_t first = w->search().testList().tests().test(0).rowId, middle = w->search().testList().tests().test(1).rowId, last = w->search().testList().tests().test(2).rowId;
    QVERIFY(first != middle && middle != last);
    control<CheckBox>(w, "SSCheck3")->setValue(1);
    control<TestList>(w, "List1")->setCurrentRow(0);
    selectRow(control<TestList>(w, "List1"), 2);
    s.dialogs.answers = {Answer::Yes};
    control<TestList>(w, "List1")->onClick();
    auto after = allRows(w->records().databasePath());
    QCOMPARE(after.size(), std::size_t(2));
    QCOMPARE(after[0].rowId, middle);
    QCOMPARE(after[1].text(records::Field::Name), std::string("Castor"));
    QCOMPARE(control<CheckBox>(w, "SSCheck3")->value(), 0);
    QCOMPARE(control<TestList>(w, "List1")->count(), 0);
    QVERIFY(w->chartPanel().cleared());

    // Yes with nothing selected: nothing erased, the clicked test is loaded
    // without its comments, "Erase work" stays ticked.
    QVERIFY(choose(w, "Castor"));
    control<CheckBox>(w, "SSCheck3")->setValue(1);
    control<MemoBox>(w, "Text56")->setText("TYPED");
    control<TestList>(w, "List1")->setCurrentRow(0);
    control<TestList>(w, "List1")->clearSelection();
    s.dialogs.answers = {Answer::Yes};
    control<TestList>(w, "List1")->onClick();
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(2));
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Castor"));
    QCOMPARE(control<MemoBox>(w, "Text56")->text(), QString("TYPED"));
    QCOMPARE(control<CheckBox>(w, "SSCheck3")->value(), 1);

    // A row changed by another program since the search: nothing is erased.
    QVERIFY(choose(w, "O'Neil"));
    sqlite3* other = nullptr;
    sqlite3_open(w->records().databasePath().toUtf8().constData(), &other);
    sqlite3_exec(other, "UPDATE MyTable SET Ras = 'x'", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.dialogs.shown.clear();
    control<CheckBox>(w, "SSCheck3")->setValue(1);
    control<TestList>(w, "List1")->setCurrentRow(0);
    s.dialogs.answers = {Answer::Yes};
    control<TestList>(w, "List1")->onClick();
    QCOMPARE(s.dialogs.texts().last(), QString("Nothing was erased. The database Start.mdb was changed since the search. Search again."));
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(2));
    Q_UNUSED(before);
    Q_UNUSED(first);
    Q_UNUSED(last);
}

void RecordsWindowTest::rowsWithoutDataStillListAndLoad() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kTrav, "Bella");
    control<Button>(w, "Command6")->click();
    sqlite3* other = nullptr;
    sqlite3_open(w->records().databasePath().toUtf8().constData(), &other);
    sqlite3_exec(other, "INSERT INTO MyTable (Namn, Datum, Disiplin) VALUES ('Bella', '2001-01-01 00:00:00', 'Trav')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    typeTest(w, kTrav, "Bella");
    control<Button>(w, "Command6")->click();
    control<Button>(w, "SSCOmmand15")->click();
    QVERIFY(choose(w, "Bella"));
    QCOMPARE(control<TestList>(w, "List1")->count(), 3);
    QCOMPARE(control<TestList>(w, "List1")->entryText(0), QString("Bella\t2001-01-01"));  // the date alone at midnight
    clickEntry(w, 0);
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Bella"));
    QCOMPARE(lactateBox(w, 0)->text(), QString());
    QCOMPARE(historyCell(w, "datex", 0)->text(), QString("2001-01-01"));
    clickEntry(w, 1);
    QCOMPARE(lactateBox(w, 3)->text(), QString("6.8"));
}

void RecordsWindowTest::storedPictureStaysInTheDatabaseFolder() {
    Started s;
    MainWindow* w = s.window.get();
    QDir(s.folder.path()).mkdir("db");
    const QString folder = s.folder.path("db");
    QImage inside(40, 20, QImage::Format_RGB32);
    inside.fill(Qt::red);
    QVERIFY(inside.save(folder + "/horse.bmp"));
    QImage outside(80, 60, QImage::Format_RGB32);
    outside.fill(Qt::blue);
    QVERIFY(outside.save(s.folder.path("horse.bmp")));
    const QString path = folder + "/Pics.mdb";
    QVERIFY(records::TestDatabase(path.toStdString()).create().ok());
    w->records().setDatabasePath(path);
    w->records().setDatabaseFolder(folder + "/");
    typeTest(w, kTrav, "Bella");
    w->chartPanel().setTestPicture("../horse.bmp");  // a name with a folder part, as another program might store it
    control<Button>(w, "Command6")->click();
    QCOMPARE(*records::at(allRows(path)[0].stored, records::Field::Picture), std::string("../horse.bmp"));
    action(w, "Ja1")->trigger();  // the picture at its own size
    QVERIFY(choose(w, "Bella"));
    control<CheckBox>(w, "SSCheck1")->setValue(1);
    clickEntry(w, 0);
    QCOMPARE(w->chartPanel().testPicture(), QString("../horse.bmp"));
    QCOMPARE(control<chart::ChartBox>(w, "lakta")->backgroundPicture().size(), QSize(40, 20));
    QCOMPARE(control<chart::ChartBox>(w, "lakta")->backgroundPicture().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(!QFileInfo::exists(folder + "/temp.bmp"));
}

void RecordsWindowTest::createPanel() {
    Started s;
    MainWindow* w = s.window.get();
    int beeps = 0;
    w->records().setBeep([&beeps] { ++beeps; });
    action(w, "creat")->trigger();
    QVERIFY(control<Frame>(w, "Frame5")->isVisibleTo(w));
    control<TextBox>(w, "Text55")->setText("Stable1");
    control<Button>(w, "Command4")->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Wrong syntax !"});
    s.dialogs.shown.clear();

    const QString base = s.folder.path("Horses/Stable1");
    control<TextBox>(w, "Text55")->setText(base);
    control<TextBox>(w, "Text4")->setText("typed");
    control<Button>(w, "Command4")->click();
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(w->records().databasePath(), base + ".mdb");
    QVERIFY(records::TestDatabase((base + ".mdb").toStdString()).check().ok());
    QVERIFY(!control<Frame>(w, "Frame5")->isVisibleTo(w));
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString());
    QCOMPARE(beeps, 0);

    // Again: a beep, the file stays as it is and becomes the current database.
    const QByteArray bytes = bytesOf(base + ".mdb");
    w->records().setDatabasePath(s.folder.path("Start.mdb"));
    action(w, "creat")->trigger();
    control<Button>(w, "Command4")->click();
    QCOMPARE(beeps, 1);
    QVERIFY(control<Frame>(w, "Frame5")->isVisibleTo(w));
    QCOMPARE(bytesOf(base + ".mdb"), bytes);
    QCOMPARE(w->records().databasePath(), base + ".mdb");

    // Two missing folder levels: only one is made, so the file cannot be.
    control<TextBox>(w, "Text55")->setText(s.folder.path("A/B/Stable2"));
    control<Button>(w, "Command4")->click();
    QCOMPARE(s.dialogs.shown.size(), std::size_t(1));
    QVERIFY(s.dialogs.texts()[0].startsWith("The database Stable2.mdb could not be created"));
    QVERIFY(!QFileInfo::exists(s.folder.path("A")));
    QVERIFY(control<Frame>(w, "Frame5")->isVisibleTo(w));
    control<Button>(w, "Command5")->click();
    QVERIFY(!control<Frame>(w, "Frame5")->isVisibleTo(w));
}

void RecordsWindowTest::fileListPanel() {
    Started s;
    MainWindow* w = s.window.get();
    QDir(s.folder.path()).mkdir("db");
    const QString folder = s.folder.path("db");
    const QString good = folder + "/Good.mdb";
    QVERIFY(records::TestDatabase(good.toStdString()).create().ok());
    records::StoredRow row;
    records::at(row, records::Field::Name) = "Stored horse";
    records::at(row, records::Field::TakenAt) = "2015-03-04 10:00:00";
    QVERIFY(records::TestDatabase(good.toStdString()).append(row).ok());
    s.folder.write("db/Foreign.mdb", "not a database");
    w->fileList().setFolder(folder);
    action(w, "dbas1")->trigger();
    QVERIFY(w->records().searchAllowed());
    QCOMPARE(control<Frame>(w, "fillista")->title(), QString("Select database (DblClick)"));
    QCOMPARE(control<ListBox>(w, "File1")->count(), 2);

    const QString before = w->records().databasePath();
    control<ListBox>(w, "File1")->setCurrentRow(control<ListBox>(w, "File1")->row(control<ListBox>(w, "File1")->findItems("Foreign.mdb", Qt::MatchExactly)[0]));
    control<ListBox>(w, "File1")->onClick();
    QCOMPARE(s.dialogs.texts(), QStringList{"Foreign.mdb is not a test database."});
    QCOMPARE(w->records().databasePath(), before);
    control<ListBox>(w, "File1")->onDblClick();  // refused by its click: nothing opens
    QVERIFY(control<Frame>(w, "fillista")->isVisibleTo(w));
    QCOMPARE(bytesOf(folder + "/Foreign.mdb"), QByteArray("not a database"));

    // A double click of the mouse on it says so once. The list reports the
    // gesture as press, click, double click and a click for the release
    // that ends it.
    auto* files = control<ListBox>(w, "File1");
    QListWidgetItem* item = files->findItems("Foreign.mdb", Qt::MatchExactly)[0];
    const QPoint at = files->visualItemRect(item).center();
    auto press = [&] {
        QMouseEvent e(QEvent::MouseButtonPress, at, files->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(files->viewport(), &e);
    };
    s.dialogs.shown.clear();
    press();
    emit files->itemClicked(item);
    emit files->itemDoubleClicked(item);
    emit files->itemClicked(item);
    QCOMPARE(s.dialogs.texts(), QStringList{"Foreign.mdb is not a test database."});
    QCOMPARE(w->records().databasePath(), before);
    // The next press starts a click of its own.
    press();
    emit files->itemClicked(item);
    QCOMPARE(s.dialogs.texts().size(), 2);
    s.dialogs.shown.clear();

    control<ListBox>(w, "File1")->setCurrentRow(control<ListBox>(w, "File1")->row(control<ListBox>(w, "File1")->findItems("Good.mdb", Qt::MatchExactly)[0]));
    control<ListBox>(w, "File1")->onClick();
    QCOMPARE(w->records().databasePath(), good);
    QCOMPARE(w->records().workName(), QString("Good.mdb"));
    QCOMPARE(w->records().databaseFolder(), folder + "/");
    QCOMPARE(control<TextBox>(w, "Text55")->text(), folder + "/Good");
    QCOMPARE(control<Frame>(w, "SSFrame2")->title(), QString("Good.mdb"));
    QVERIFY(control<ComboBox>(w, "Combo1")->count() == 0);  // only the double-click opens it
    control<ListBox>(w, "File1")->onDblClick();
    QVERIFY(!control<Frame>(w, "fillista")->isVisibleTo(w));
    QVERIFY(searchOption(w, 0)->value());
    QCOMPARE(w->records().searchFieldName(), QString("Namn"));
    QCOMPARE(comboValues(w), QStringList{"Stored horse"});
    QCOMPARE(control<ComboBox>(w, "Combo1")->currentText(), QString());

    // In picture mode the list chooses no database.
    action(w, "bakg")->trigger();
    control<ListBox>(w, "File1")->onClick();
    QCOMPARE(w->records().databasePath(), good);
}

void RecordsWindowTest::eraseFiles() {
    Started s;
    MainWindow* w = s.window.get();
    w->fileList().setFolder(s.folder.path());
    action(w, "bakg")->trigger();
    control<ListBox>(w, "File1")->setCurrentRow(control<ListBox>(w, "File1")->row(control<ListBox>(w, "File1")->findItems("Harvel_Logo.bmp", Qt::MatchExactly)[0]));
    control<Button>(w, "Command8")->click();
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(QFileInfo::exists(s.folder.path("Harvel_Logo.bmp")));

    // The last database of a folder that holds nothing else: the folder goes too.
    QDir(s.folder.path()).mkdir("only");
    QVERIFY(records::TestDatabase(s.folder.path("only/Last.mdb").toStdString()).create().ok());
    w->fileList().setFolder(s.folder.path("only"));
    action(w, "dbas1")->trigger();
    control<TextBox>(w, "Text55")->setText("something");
    control<ListBox>(w, "File1")->setCurrentRow(0);
    s.dialogs.answers = {Answer::No};
    control<Button>(w, "Command8")->click();
    QVERIFY(QFileInfo::exists(s.folder.path("only/Last.mdb")));
    s.dialogs.answers = {Answer::Yes};
    control<Button>(w, "Command8")->click();
    QCOMPARE(s.dialogs.shown.size(), std::size_t(2));
    QCOMPARE(s.dialogs.shown[1].title, QString("Message"));
    QVERIFY(!QFileInfo::exists(s.folder.path("only")));
    QCOMPARE(QDir(w->fileList().folder()).absolutePath(), QDir(s.folder.path()).absolutePath());
    QVERIFY(!control<Frame>(w, "fillista")->isVisibleTo(w));
    QCOMPARE(control<TextBox>(w, "Text55")->text(), QString());
}

void RecordsWindowTest::saveInPictureModeKeepsTheTest() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kTrav, "Bella");
    action(w, "bakg")->trigger();  // the panel was last used for pictures
    QVERIFY(w->fileList().listsPictures());
    control<MemoBox>(w, "Text56")->setText("NOTE");
    control<Button>(w, "Command6")->click();
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(1));
    // The test stays; the lists are emptied and refilled, the comments hold one blank.
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Bella"));
    QCOMPARE(lactateBox(w, 3)->text(), QString("6.8"));
    QCOMPARE(control<MemoBox>(w, "Text56")->text(), QString(" "));
    QVERIFY(!control<Frame>(w, "fillista")->isVisibleTo(w));
    QVERIFY(control<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(control<TestList>(w, "List1")->count(), 0);
    QCOMPARE(comboValues(w), QStringList{"Bella"});
    QCOMPARE(control<ComboBox>(w, "Combo1")->currentText(), QString());  // no value is chosen by the refill
    // Saving again stores the same test a second time.
    control<Button>(w, "Command6")->click();
    const auto rows = allRows(w->records().databasePath());
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].text(records::Field::Steps), rows[1].text(records::Field::Steps));
}

void RecordsWindowTest::pointerOverSaveWorkTakesTheFocus() {
    Started s;
    MainWindow* w = s.window.get();
    control<TextBox>(w, "Text5")->setFocus();
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(control<TextBox>(w, "Text5")));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(control<Button>(w, "Command6"), &enter);
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(control<Button>(w, "Command6")));
    control<TextBox>(w, "Text5")->setFocus();
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(control<Button>(w, "Command6"), &move);
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(control<Button>(w, "Command6")));
}

void RecordsWindowTest::loadSkipsAFailingBoxAndGoesOn() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kRid, "Bella");
    control<TextBox>(w, "Text8")->setText("Stall A");
    control<Button>(w, "Command6")->click();
    QVERIFY(choose(w, "Bella"));
    QCOMPARE(control<ComboBox>(w, "Combo1")->currentText(), QString("Bella"));

    // From the identity fields on a failing box is skipped: the others and
    // the unit still follow the record.
    const auto failingBreed = control<TextBox>(w, "Text5")->onChange;
    control<TextBox>(w, "Text5")->onChange = [] { throw StepFailure(); };
    const auto failingUnit = control<Label>(w, "Label21")->onChange;
    control<Label>(w, "Label21")->onChange = [] { throw StepFailure(); };
    clickEntry(w, 0);
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Bella"));
    QCOMPARE(control<TextBox>(w, "Text6")->text(), QString("5"));
    QCOMPARE(control<TextBox>(w, "Text7")->text(), QString("Sto"));
    QCOMPARE(w->stepGrid().discipline(), QString("Rid"));
    QVERIFY(option(w, "SSOption6")->value());
    QCOMPARE(control<Label>(w, "Label3")->text(), QString("Speed (mt/min)"));
    QCOMPARE(heartRateBox(w, 4)->text(), QString("210"));
    control<TextBox>(w, "Text5")->onChange = failingBreed;
    control<Label>(w, "Label21")->onChange = failingUnit;

    // Before that, a failure ends the click: the fields after it stay as they were.
    w->clearAll();
    const auto zones = control<TextBox>(w, "Text21")->onChange;
    control<TextBox>(w, "Text21")->onChange = [] { throw StepFailure(); };
    clickEntry(w, 0);
    QCOMPARE(w->records().workName(), QString(" "));
    QCOMPARE(control<TextBox>(w, "Text8")->text(), QString());
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString());
    control<TextBox>(w, "Text21")->onChange = zones;
    control<TextBox>(w, "Text21")->setText("");
    clickEntry(w, 0);  // the list takes clicks again
    QCOMPARE(control<TextBox>(w, "Text8")->text(), QString("Stall A"));
    QCOMPARE(control<TextBox>(w, "Text4")->text(), QString("Bella"));
}

QTEST_MAIN(RecordsWindowTest)
#include "records_window_test.moc"
