// The records in the main window: create, choose and erase database files,
// save, search, load and erase tests, against real files.
#include <QAction>
#include <QRegularExpression>
#include <QtTest>
#include <sqlite3.h>

#include "chart/chartbox.h"
#include "records/database.h"
#include "support/filebytes.h"
#include "support/started.h"
#include "core/failure.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::Started;

namespace {

using Step = std::array<const char*, 3>;  // lactate, heart rate, speed

// One kind of test as a user types it. `typeTest` fills the window from it, and the load checks
// compare the boxes, the discipline, the unit label and the option button against the same fields.
struct TypedTest {
    // Returns the option button that picks this kind. `typeTest` turns it on before any step is
    // typed, and after a load the test asserts it is on again.
    OptionButton* (*option)(InWindow);
    // After a load this must equal `stepGrid().discipline()`. The values "Trav" and "Rid" also
    // select which speed-header text is checked.
    const char* word;
    const char* unit;  // the pace unit label after loading
    // One entry per grid row, in order. The load check walks six rows, and every row at or past
    // `steps.size()` must come back empty, so at most six steps fit.
    std::vector<Step> steps;
};

// Four min/km steps. The speeds are typed as "2.30" but come back from a load as
// `QString::number(2.30)`, which is "2.3". The save check also reads them back as stored text:
// "1.2 150 2.30 …".
const TypedTest kTrav{minPerKmOption, "Trav", "min/km", {{"1.2", "150", "2.30"}, {"1.9", "172", "2.10"}, {"3.6", "190", "1.55"}, {"6.8", "205", "1.45"}}};
// Three km/hour steps, so rows 3 to 5 of the grid stay empty after a load.
const TypedTest kEndur{kmPerHourOption, "Endur", "km/hour", {{"1.1", "140", "20"}, {"2.0", "160", "25"}, {"4.5", "185", "30"}}};
// Five metres-per-minute steps. It is also the "other" test saved beside every kind except itself.
const TypedTest kRid{metresPerMinuteOption, "Rid", "met/min", {{"0.9", "130", "300"}, {"1.5", "150", "400"}, {"2.8", "170", "500"}, {"5.5", "195", "600"}, {"9.1", "210", "700"}}};
// Six steps, so it is the one kind that fills every row of the grid. "11" and "14" check that
// whole-number lactates load back unchanged.
const TypedTest kGalopp{secondsPer200mOption, "Galopp", "sek/200m", {{"1.0", "150", "30"}, {"2.2", "175", "25"}, {"4.9", "198", "20"}, {"8.0", "210", "17"}, {"11", "220", "15"}, {"14", "228", "14"}}};
// A recovery test. Its third column holds minutes (0, 5, 10, 20) rather than a speed, so the unit
// label after loading is "Time (min)".
const TypedTest kRecovery{recoveryOption, "Recovery", "Time (min)", {{"8", "180", "0"}, {"6", "120", "5"}, {"4", "100", "10"}, {"2", "90", "20"}}};

// The identity boxes a save needs, in the order it checks them.
enum Identity { Name, Breed, Age, Sex };
// Maps an `Identity` value to its box. `which` indexes the array directly, so callers pass only
// the enum values.
TextBox* identityBox(InWindow w, int which) {
    // Must stay in the same order as the `Identity` enum, which is the order the save checks the
    // boxes in.
    TextBox* (*const boxes[])(InWindow) = {nameBox, breedBox, ageBox, sexBox};
    return boxes[which](w);
}

// Types a whole test into the window: first the kind, then the optional heart-rate-only mode, then
// each step row, then the identity. The loads in this file expect breed "Varmblod", age "5" and
// sex "Sto" back from `typeIdentity`.
void typeTest(MainWindow* w, const TypedTest& t, const QString& name, bool heartRateOnly = false) {
    t.option(w)->setValue(true);
    // The mode is switched on before the rows are filled, and in this mode the lactate boxes are
    // never typed.
    if (heartRateOnly) onlyHeartRateOnAction(w)->trigger();
    for (std::size_t i = 0; i < t.steps.size(); ++i) {
        if (!heartRateOnly) lactateBox(w, i)->setText(t.steps[i][0]);
        heartRateBox(w, i)->setText(t.steps[i][1]);
        speedBox(w, i)->setText(t.steps[i][2]);
    }
    typeIdentity(w, name);
}

// Reads history row `k` as eight texts in a fixed order: three speeds (at 200, 2 and 4), then
// heart rates at 2, 4, 5, 10 and 20. Indexes 5 to 7 are therefore the heart rates at 5, 10 and 20
// minutes, which `mid(5)` selects further down.
QStringList historyRow(MainWindow* w, int k) {
    QStringList row;
    for (History column : {History::SpeedAt200, History::SpeedAt2, History::SpeedAt4, History::HeartRateAt2,
                           History::HeartRateAt4, History::HeartRateAt5, History::HeartRateAt10, History::HeartRateAt20})
        row << historyCell(w, column, k)->text();
    return row;
}

// The test list's entries in display order. Each entry is "name\tdate", which callers split on the
// tab.
QStringList listEntries(MainWindow* w) {
    QStringList out;
    for (int i = 0; i < testList(w)->count(); ++i) out << testList(w)->entryText(i);
    return out;
}

// Opens the file anew and reads every row, so the counts reflect what is on disk rather than what
// the window holds.
std::vector<records::TestRecord> allRows(const QString& path) {
    std::vector<records::TestRecord> all;
    records::TestDatabase(path.toStdString()).readAll(all);
    return all;
}

}  // namespace

// Drives the main window through saving, searching, loading and erasing tests and database files.
// Each slot starts its own `Started` window over a folder of real files.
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
    void testListSortsAsTheValueListAndTypingSearchesNothing();
    void freezeCurveAccumulatesLoads();
    void aSpeedTestKeepsTheRecoveryPerCentsBeforeIt();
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

// The first `Started` lives in an inner block, so its window is gone before the next one starts.
// Its settings file is kept so a copy can name another database.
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
        saveWorkButton(s)->click();
        QVERIFY(s.dialogs.shown.empty());
        QCOMPARE(valueListItems(s.window.get()), QStringList{"Bella"});
        // Read inside the block, while the first start's folder still exists.
        settings = s.folder.read("def4.txt");
    }
    // An existing Start.mdb is kept as it is.
    Started s;
    typeTest(s.window.get(), kTrav, "Castor");
    saveWorkButton(s)->click();
    saveWorkButton(s)->click();  // the window was cleared: the second save stops at the name
    // Only the second save gives a message, because the first one succeeded and cleared the name
    // box.
    QCOMPARE(s.dialogs.texts(), QStringList{"Id data missing!"});
    QCOMPARE(allRows(s.folder.path("Start.mdb")).size(), std::size_t(1));
    // A settings file naming another database creates no Start.mdb.
    QByteArray other = settings;
    // Rewrites just the database name in the saved settings. Everything else stays as the program
    // wrote it.
    other.replace("Start.mdb", "Elsewhere.mdb");
    // Starts from the rewritten settings. Neither the named file nor Start.mdb may appear.
    Started t(&other);
    QVERIFY(!QFileInfo::exists(t.folder.path("Start.mdb")));
    QVERIFY(!QFileInfo::exists(t.folder.path("Elsewhere.mdb")));
}

// `kind` indexes `kTypedTests` (0 Trav, 1 Endur, 2 Rid, 3 Galopp, 4 Recovery). "Only Hr" reuses
// Trav with the heart-rate-only mode on.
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
    // The first case is the one loaded and checked; the second only has to be in the same
    // database.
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
    // Rid (2) is paired with Trav and every other kind with Rid, so the two saved tests are always
    // of different kinds.
    const TypedTest* other = kind == 2 ? &kTrav : &kRid;
    std::vector<Case> cases = {{kTypedTests[kind], name, heartRateOnly, {}}, {other, "Other horse", false, {}}};
    for (Case& c : cases) {
        typeTest(w, *c.test, c.name, c.heartRateOnly);
        // A non-ASCII letter, an apostrophe and a line break, so the stored texts are checked
        // through a round trip.
        stableBox(w)->setText(QString::fromUtf8("Stall Åby"));
        trainerBox(w)->setText("O'Brien");
        maxHeartRateBox(w)->setText("230");
        commentsBox(w)->setText("FIRST LINE\nSECOND");
        calculateButton(w)->click();
        // The history row is captured before the save, so it can be compared with the row
        // recomputed after loading.
        c.row = historyRow(w, 0);
        // An empty first column (speed at 200) would mean Calculate produced no result for this
        // case.
        QVERIFY2(!c.row[0].isEmpty(), qPrintable(c.name));
        saveWorkButton(w)->click();
        QVERIFY2(s.dialogs.shown.empty(), qPrintable(s.dialogs.texts().join("|")));
        QCOMPARE(nameBox(w)->text(), QString());  // cleared after the save
    }
    // The two horses have different names, so the value list holds exactly two names.
    QCOMPARE(valueListItems(w).size(), int(cases.size()));
    {
        const Case& c = cases[0];
        // Choosing the name fills the test list with that horse's tests. With one save there is
        // one entry, of the form "name\tdate".
        QVERIFY(chooseValue(w, c.name));
        QCOMPARE(testList(w)->count(), 1);
        QVERIFY(testList(w)->entryText(0).startsWith(c.name + "\t"));
        clickEntry(w, 0);
        const TypedTest& t = *c.test;
        // All six rows are checked: the rows past the typed steps must be empty, not left over
        // from the other test.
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
        QCOMPARE(lactateHeader(w)->isHidden(), c.heartRateOnly);
        QCOMPARE(nameBox(w)->text(), c.name);
        QCOMPARE(breedBox(w)->text(), QString("Varmblod"));
        QCOMPARE(ageBox(w)->text(), QString("5"));
        QCOMPARE(sexBox(w)->text(), QString("Sto"));
        QCOMPARE(stableBox(w)->text(), QString::fromUtf8("Stall Åby"));
        QCOMPARE(trainerBox(w)->text(), QString("O'Brien"));
        QCOMPARE(maxHeartRateBox(w)->text(), QString("230"));
        QCOMPARE(commentsBox(w)->text(), QString("FIRST LINE\nSECOND"));
        QCOMPARE(w->stepGrid().discipline(), QString(t.word));
        QCOMPARE(paceUnitLabel(w)->text(), QString(t.unit));
        QVERIFY(t.option(w)->value());
        // After a load the work name is a single blank.
        QCOMPARE(w->records().workName(), QString(" "));
        // Recomputed, not stored: the same row as when it was typed, with its date.
        QCOMPARE(historyRow(w, 0), c.row);
        // The date cell holds either a bare date or a date with a time.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d( \\d\\d:\\d\\d:\\d\\d)?$").match(historyCell(w, History::Date, 0)->text()).hasMatch());
        // The date cell matches the part of the list entry after the tab.
        QCOMPARE(historyCell(w, History::Date, 0)->text(), testList(w)->entryText(0).section('\t', 1));
        if (QString(t.word) == "Trav") QCOMPARE(speedHeader(w)->text(), QString("Speed (min/km)"));
        if (QString(t.word) == "Rid") QCOMPARE(speedHeader(w)->text(), QString("Speed (mt/min)"));
    }
    // A loaded test saves again as a new row.
    saveWorkButton(w)->click();
    // Two saves plus this one make three rows.
    QCOMPARE(allRows(w->records().databasePath()).size(), cases.size() + 1);
}

// The first empty box in the order name, breed, age, sex gets the focus,
// and nothing is stored.
void RecordsWindowTest::saveWithoutAnIdentityFocusesTheFirstEmptyBox_data() {
    // `emptied` lists the `Identity` boxes that are cleared, and `focused` is the box that must
    // get the focus. For example, clearing sex and breed focuses breed, because breed comes
    // earlier in name, breed, age, sex.
    QTest::addColumn<QList<int>>("emptied");
    QTest::addColumn<int>("focused");
    QTest::newRow("name") << QList<int>{Name} << int(Name);
    QTest::newRow("breed") << QList<int>{Breed} << int(Breed);
    QTest::newRow("age") << QList<int>{Age} << int(Age);
    QTest::newRow("sex") << QList<int>{Sex} << int(Sex);
    QTest::newRow("sex and breed") << QList<int>{Sex, Breed} << int(Breed);
    QTest::newRow("age and name") << QList<int>{Age, Name} << int(Name);
}

void RecordsWindowTest::saveWithoutAnIdentityFocusesTheFirstEmptyBox() {
    QFETCH(QList<int>, emptied);
    QFETCH(int, focused);
    Started s;
    MainWindow* w = s.window.get();
    // A work name is set so the save gets past the database check and stops at the identity check.
    w->records().setWorkName("Start.mdb");
    typeTest(w, kTrav, "Bella");
    for (const int b : emptied) identityBox(w, b)->setText("");
    saveWorkButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Id data missing!"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(identityBox(w, focused)));
    // A refused save stores nothing at all.
    QVERIFY(allRows(w->records().databasePath()).empty());
}

// Checks the refusal messages first, then what a stored row holds field by field.
void RecordsWindowTest::saveChecksAndStoredTexts() {
    Started s;
    MainWindow* w = s.window.get();
    // With no work name the save stops before looking at the test: "Database not selected !".
    w->records().setWorkName(QString());
    typeTest(w, kTrav, "Bella");
    saveWorkButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Database not selected !"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Harvel"));
    w->records().setWorkName("Start.mdb");
    s.dialogs.shown.clear();

    // Two rows typed: one message for row 3, the row is stored without steps.
    w->clearAll();
    minPerKmOption(w)->setValue(true);
    for (int i = 0; i < 2; ++i) {
        lactateBox(w, i)->setText("1");
        heartRateBox(w, i)->setText("150");
        speedBox(w, i)->setText("2.3");
    }
    for (TextBox* b : {nameBox(w), breedBox(w), ageBox(w), sexBox(w)}) b->setText("X");
    // An empty comments box is stored as a single blank, as the loop at `two` checks.
    commentsBox(w)->setText("");
    saveWorkButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"incomplete indata"});
    s.dialogs.shown.clear();
    // A heart rate of 0 in row 4 ends the count at three.
    typeTest(w, kTrav, "Bella");
    // A heart rate of 0 in the fourth row stops the count, so the stored steps hold three rows of
    // three values, nine numbers in all.
    heartRateBox(w, 3)->setText("0");
    saveWorkButton(w)->click();
    QVERIFY(s.dialogs.shown.empty());

    const auto rows = allRows(w->records().databasePath());
    // The incomplete test and the three-row test.
    QCOMPARE(rows.size(), std::size_t(2));
    using records::Field;
    const records::StoredRow& two = rows[0].stored;
    // The incomplete test has no steps field at all.
    QVERIFY(!records::at(two, Field::Steps));
    // Empty max heart rate, stable, trainer and comments are each stored as one blank.
    for (Field f : {Field::MaxHeartRate, Field::Stable, Field::Trainer, Field::Comments}) QCOMPARE(*records::at(two, f), std::string(" "));
    // With no picture chosen, the stored picture name is "dummy.jpg".
    QCOMPARE(*records::at(two, Field::Picture), std::string("dummy.jpg"));
    QCOMPARE(*records::at(two, Field::Discipline), std::string("Trav"));
    const records::StoredRow& three = rows[1].stored;
    // Steps are stored as the typed texts joined by spaces, so "2.30" keeps its zero here even
    // though a load shows "2.3".
    QCOMPARE(*records::at(three, Field::Steps), std::string("1.2 150 2.30 1.9 172 2.10 3.6 190 1.55"));
    const QDateTime datum = QDateTime::fromString(QString::fromStdString(*records::at(three, Field::TakenAt)), "yyyy-MM-dd hh:mm:ss");
    QVERIFY(datum.isValid());
    // The time taken must be the save's own time, within two minutes of now.
    QVERIFY(qAbs(datum.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(QString::fromStdString(*records::at(three, Field::DateText)), QDate::currentDate().toString("yyyy-MM-dd"));

    // An imported test keeps the recording's start and date.
    typeTest(w, kTrav, "Imported");
    // Marks the shown test as imported and gives it a recording date. The date cell holds two
    // spaces between date and time, while the stored value has one.
    w->shownTest().imported = true;
    w->records().setImportDate("2014-06-01");
    historyCell(w, History::Date, 0)->setCaption("2014-06-01  07:05:09");
    saveWorkButton(w)->click();
    const auto imported = allRows(w->records().databasePath()).back().stored;
    QCOMPARE(*records::at(imported, Field::TakenAt), std::string("2014-06-01 07:05:09"));
    QCOMPARE(*records::at(imported, Field::DateText), std::string("2014-06-01"));
    // The saved import has left the window: a test typed next is saved with
    // its own date, not the recording's.
    typeTest(w, kTrav, "Typed");
    saveWorkButton(w)->click();
    QVERIFY(s.dialogs.shown.empty());
    const auto typed = allRows(w->records().databasePath()).back().stored;
    QCOMPARE(*records::at(typed, Field::Name), std::string("Typed"));
    QCOMPARE(QString::fromStdString(*records::at(typed, Field::DateText)), QDate::currentDate().toString("yyyy-MM-dd"));

    // A recording without a valid date leaves its date cell empty: the test
    // is stored all the same, its `Datum` without a value.
    typeTest(w, kTrav, "Undated");
    w->shownTest().imported = true;
    w->records().setImportDate("");
    historyCell(w, History::Date, 0)->setCaption("");
    saveWorkButton(w)->click();
    QVERIFY(s.dialogs.shown.empty());
    const auto undated = allRows(w->records().databasePath()).back().stored;
    QCOMPARE(*records::at(undated, Field::Name), std::string("Undated"));
    QVERIFY(!records::at(undated, Field::TakenAt));
    QCOMPARE(*records::at(undated, Field::DateText), std::string());
}

// A save that fails leaves the typed test, the running timer and the foreign file exactly as they
// were.
void RecordsWindowTest::saveThatFailsKeepsTheTest() {
    Started s;
    MainWindow* w = s.window.get();
    const QString foreign = s.folder.path("Notes.mdb");
    // A file with the database extension but plain text in it.
    s.folder.write("Notes.mdb", "just some notes");
    w->records().setDatabasePath(foreign);
    typeTest(w, kTrav, "Bella");
    commentsBox(w)->setText("KEEP ME");
    saveWorkButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"The test was not saved. Notes.mdb is not a test database."});
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
    QCOMPARE(commentsBox(w)->text(), QString("KEEP ME"));
    QCOMPARE(lactateBox(w, 3)->text(), QString("6.8"));
    QVERIFY(tickTimer(w)->isActive());
    QCOMPARE(bytesOf(foreign), QByteArray("just some notes"));

    s.dialogs.shown.clear();
    w->records().setDatabasePath(s.folder.path("Start.mdb"));
    // 300 characters exceed the 255 the comments field allows, so the save is refused and no row
    // is written.
    commentsBox(w)->setText(QString(300, 'X'));
    saveWorkButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"The test was not saved. The field Kommentarer is longer than 255 characters."});
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
    QVERIFY(allRows(w->records().databasePath()).empty());
}

// Saves three tests and searches by each of the seven options. Bella is saved twice with the same
// breed, stable and sex, so those values appear once each in the value list.
void RecordsWindowTest::searchByEachField() {
    Started s;
    MainWindow* w = s.window.get();
    const char* names[] = {"Bella", "Castor", "Bella"};
    // `QT_TR_NOOP` only marks the literal; the stored breed is "Kallblod" as written.
    const char* breeds[] = {"Varmblod", QT_TR_NOOP("Kallblod"), "Varmblod"};
    const char* stables[] = {"Stall 'A'", "Stall B", "Stall 'A'"};
    for (int i = 0; i < 3; ++i) {
        typeTest(w, kTrav, names[i]);
        breedBox(w)->setText(breeds[i]);
        ageBox(w)->setText(QString::number(4 + i));
        sexBox(w)->setText(i == 1 ? QString::fromUtf8("Hingst") : QString("Sto"));
        stableBox(w)->setText(stables[i]);
        trainerBox(w)->setText(i == 1 ? "Coach B" : "Coach A");
        saveWorkButton(w)->click();
    }
    // No option chosen yet: the names.
    QCOMPARE(valueListItems(w), (QStringList{"Bella", "Castor"}));
    // Before "List" an option only chooses itself; the values stay empty.
    searchOption(w, 1)->setValue(true);
    // Turning on option 1 before "List" leaves the search field at the names.
    QCOMPARE(w->records().searchFieldName(), QString("Namn"));
    clearScreenButton(w)->click();  // the next refill asks for breeds and takes names
    QVERIFY(valueListItems(w).isEmpty());
    // After "List" each option searches its own field.
    databaseListAction(w)->trigger();
    struct Search {
        int option;
        QStringList values;
        QString chosen;
        int found;
    };
    // Each row gives the option, the sorted values it lists, the value chosen and the number of
    // tests found. Ages 4, 5 and 6 make "5" find one test, and today's date finds all three.
    const Search searches[] = {{0, {"Bella", "Castor"}, "Bella", 2},
                               {1, {"Kallblod", "Varmblod"}, "Varmblod", 2},
                               {2, {"4", "5", "6"}, "5", 1},
                               {3, {"Hingst", "Sto"}, "Sto", 2},
                               {4, {"Stall 'A'", "Stall B"}, "Stall 'A'", 2},
                               {5, {"Coach A", "Coach B"}, "Coach B", 1},
                               {6, {QDate::currentDate().toString("yyyy-MM-dd")}, QDate::currentDate().toString("yyyy-MM-dd"), 3}};
    for (const Search& q : searches) {
        searchOption(w, q.option)->setValue(true);
        // Option `n` searches field `allFields()[{0, 2, 3, 4, 8, 9, 10}[n]]`. For example, option
        // 2 uses field index 3.
        QCOMPARE(w->records().searchFieldName(), QString::fromUtf8(records::fieldName(records::allFields()[std::array{0, 2, 3, 4, 8, 9, 10}[q.option]])));
        QCOMPARE(valueListItems(w), q.values);
        // Picking an option empties the test list until a value is chosen.
        QVERIFY(testList(w)->count() == 0);
        QVERIFY(chooseValue(w, q.chosen));
        QCOMPARE(testList(w)->count(), q.found);
        QCOMPARE(int(w->search().testList().count()), q.found);
        for (int k = 0; k < testList(w)->count(); ++k)
            QCOMPARE(QString::fromStdString(w->search().testList().tests().test(k).entryText()), testList(w)->entryText(k));
    }
    // Sorted by name, then date text.
    searchOption(w, 6)->setValue(true);
    QVERIFY(chooseValue(w, QDate::currentDate().toString("yyyy-MM-dd")));
    const QStringList entries = listEntries(w);
    // Both Bella entries come before Castor, so entries sort by name first.
    QVERIFY(entries[0].startsWith("Bella\t") && entries[1].startsWith("Bella\t") && entries[2].startsWith("Castor\t"));
    QVERIFY(s.dialogs.shown.empty());
}

// Six names are saved in an unsorted order, then both lists are checked to sort them the same way.
void RecordsWindowTest::testListSortsAsTheValueListAndTypingSearchesNothing() {
    Started s;
    MainWindow* w = s.window.get();
    const QStringList names = {QString::fromUtf8("\xC3\x96rn"), "bella", QString::fromUtf8("\xC3\x84rla"), "Zorro",
                               QString::fromUtf8("\xC3\x85sa"), "Castor"};
    for (const QString& name : names) {
        typeTest(w, kTrav, name);
        saveWorkButton(w)->click();
    }
    // Lower-case "bella" comes before "Castor", and the three names with non-ASCII first letters
    // come after "Zorro" in the order given here.
    const QStringList sorted = {"bella", "Castor", "Zorro", QString::fromUtf8("\xC3\x85sa"),
                                QString::fromUtf8("\xC3\x84rla"), QString::fromUtf8("\xC3\x96rn")};
    QCOMPARE(valueListItems(w), sorted);
    databaseListAction(w)->trigger();
    searchOption(w, 1)->setValue(true);
    // Every test has the breed "Varmblod", so this search lists all six, and their names must
    // follow the value list's order.
    QVERIFY(chooseValue(w, "Varmblod"));
    QStringList listed;
    for (const QString& e : listEntries(w)) listed << e.section('\t', 0, 0);
    QCOMPARE(listed, sorted);

    // Return in the value list's text line neither adds the text nor searches.
    const QStringList breeds = valueListItems(w);
    // One typed text that matches no value and one that does. In both cases Return leaves the
    // lists and the typed comments untouched.
    for (const char* typed : {"Nobody", "Varmblod"}) {
        commentsBox(w)->setText("KEEP");
        valueList(w)->lineEdit()->clear();
        QTest::keyClicks(valueList(w)->lineEdit(), typed);
        QTest::keyClick(valueList(w)->lineEdit(), Qt::Key_Return);
        QCOMPARE(valueListItems(w), breeds);
        QCOMPARE(testList(w)->count(), int(names.size()));
        QCOMPARE(commentsBox(w)->text(), QString("KEEP"));
    }
    QVERIFY(s.dialogs.shown.empty());
}

// Two tests of the same horse, the second with each speed 0.05 lower (2.30 becomes 2.25). With
// freeze ticked, the second load adds a history row instead of replacing the first.
void RecordsWindowTest::freezeCurveAccumulatesLoads() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kTrav, "Bella");
    saveWorkButton(w)->click();
    typeTest(w, kTrav, "Bella");
    // Only the four typed rows are changed, so the step count stays the same.
    for (TextBox* b : {speedBox(w, 0), speedBox(w, 1), speedBox(w, 2), speedBox(w, 3)}) b->setText(QString::number(b->text().toDouble() - 0.05));
    saveWorkButton(w)->click();
    QVERIFY(chooseValue(w, "Bella"));
    QCOMPARE(testList(w)->count(), 2);
    freezeCheck(w)->setValue(1);
    clickEntry(w, 0);
    clickEntry(w, 1);
    QVERIFY(!historyCell(w, History::SpeedAt200, 0)->text().isEmpty());
    QVERIFY(!historyCell(w, History::SpeedAt200, 1)->text().isEmpty());
    // The two history rows must differ, so the second row really is the second test.
    QVERIFY(historyCell(w, History::SpeedAt200, 0)->text() != historyCell(w, History::SpeedAt200, 1)->text());
    // With two rows the first one gets a per cent against the other.
    QVERIFY(!historyCell(w, History::SpeedAt200Percent, 0)->text().isEmpty());
}

// Two recovery tests and then a speed test loaded with "Freeze curve"
// ticked: the speed test's comparison computes no per cent at 5, 10 and 20
// minutes, so the recovery tests' per cents stay beside their values; the
// speed test has none.
void RecordsWindowTest::aSpeedTestKeepsTheRecoveryPerCentsBeforeIt() {
    // Saves two recovery tests and one endurance test with the same breed, then loads them in that
    // order with freeze ticked.
    Started s;
    MainWindow* w = s.window.get();
    TypedTest weaker = kRecovery;
    // A weaker copy of the recovery test: every heart rate and lactate is higher, so the two rows'
    // per cents are not 0.
    weaker.steps = {{"8.5", "186", "0"}, {"6.6", "131", "5"}, {"4.6", "108", "10"}, {"2.5", "96", "20"}};
    // The names Bella 1 to 3 fix the sorted order: recovery, weaker recovery, endurance.
    for (const auto& [test, name] : {std::pair{&kRecovery, "Bella 1"}, {&weaker, "Bella 2"}, {&kEndur, "Bella 3"}}) {
        typeTest(w, *test, name);
        saveWorkButton(w)->click();
    }
    databaseListAction(w)->trigger();  // after "List" an option searches
    searchOption(w, 1)->setValue(true);  // by breed: the three, sorted by name
    QVERIFY(chooseValue(w, "Varmblod"));
    QCOMPARE(testList(w)->count(), 3);
    freezeCheck(w)->setValue(1);
    const History recoveryOnly[] = {History::HeartRateAt5Percent, History::HeartRateAt10Percent,
                                    History::HeartRateAt20Percent};
    clickEntry(w, 0);
    clickEntry(w, 1);
    QStringList perCents;
    for (History column : recoveryOnly) perCents << historyCell(w, column, 0)->text();
    for (const QString& p : perCents) QVERIFY2(!p.isEmpty() && p != "0", qPrintable(perCents.join(' ')));
    // Row 1 is the weaker recovery test. Its values are kept here to be compared once the speed
    // test has loaded.
    const QStringList values = historyRow(w, 1);

    clickEntry(w, 2);
    // Loading the endurance test turns the recovery option off.
    QCOMPARE(recoveryOption(w)->value(), false);
    QVERIFY(!historyCell(w, History::SpeedAt200, 2)->text().isEmpty());  // the speed test's row
    QStringList kept;
    for (History column : recoveryOnly) kept << historyCell(w, column, 0)->text();
    QCOMPARE(kept, perCents);
    QCOMPARE(historyRow(w, 1).mid(5), values.mid(5));  // the values at 5, 10 and 20 minutes stay
    // The weaker test's row gets no per cents, because the speed test's comparison computes none
    // at 5, 10 and 20 minutes.
    for (History column : recoveryOnly) QCOMPARE(historyCell(w, column, 1)->text(), QString());
    QVERIFY(s.dialogs.shown.empty());
}

// Three tests named O'Neil check erasing with an apostrophe in the name, plus one Castor test that
// must survive.
void RecordsWindowTest::eraseTests() {
    Started s;
    MainWindow* w = s.window.get();
    for (const char* name : {"O'Neil", "O'Neil", "O'Neil", "Castor"}) {
        typeTest(w, kTrav, name);
        saveWorkButton(w)->click();
    }
    const auto before = allRows(w->records().databasePath());
    QVERIFY(chooseValue(w, "O'Neil"));
    QCOMPARE(testList(w)->count(), 3);

    // No: nothing is erased, "Erase work" is unticked, the entry's four fields are in.
    eraseCheck(w)->setValue(1);
    // No answer is queued, and the checks below show this click going the "No" way: the row stays
    // and the entry is loaded.
    clickEntry(w, 1);
    QCOMPARE(s.dialogs.texts(), QStringList{"Do you want to erase ?"});
    QCOMPARE(s.dialogs.shown[0].title, QString("Message"));
    QCOMPARE(s.dialogs.shown[0].icon, Icon::None);
    QCOMPARE(eraseCheck(w)->value(), 0);
    // The loaded max heart rate is the single blank that the save stored for an empty box.
    QCOMPARE(maxHeartRateBox(w)->text(), QString(" "));
    QCOMPARE(w->stepGrid().discipline(), QString("Trav"));
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(4));

    // Yes with entries 0 and 2 selected: exactly those two rows go.
    const std::int64_t first = w->search().testList().tests().test(0).rowId, middle = w->search().testList().tests().test(1).rowId, last = w->search().testList().tests().test(2).rowId;
    QVERIFY(first != middle && middle != last);
    eraseCheck(w)->setValue(1);
    testList(w)->setCurrentRow(0);
    // Row 0 is current and row 2 is added to the selection, so the middle entry is not selected.
    selectRow(testList(w), 2);
    s.dialogs.answers = {Answer::Yes};
    testList(w)->onClick();
    auto after = allRows(w->records().databasePath());
    QCOMPARE(after.size(), std::size_t(2));
    // The O'Neil row that remains is the middle one.
    QCOMPARE(after[0].rowId, middle);
    QCOMPARE(after[1].text(records::Field::Name), std::string("Castor"));
    QCOMPARE(eraseCheck(w)->value(), 0);
    QCOMPARE(testList(w)->count(), 0);
    // After erasing, the test list, the erase tick and the chart are all cleared.
    QVERIFY(w->chartPanel().cleared());

    // Yes with nothing selected: nothing erased, the clicked test is loaded
    // without its comments, "Erase work" stays ticked.
    QVERIFY(chooseValue(w, "Castor"));
    eraseCheck(w)->setValue(1);
    commentsBox(w)->setText("TYPED");
    testList(w)->setCurrentRow(0);
    // The current row stays but nothing is selected.
    testList(w)->clearSelection();
    s.dialogs.answers = {Answer::Yes};
    testList(w)->onClick();
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(2));
    QCOMPARE(nameBox(w)->text(), QString("Castor"));
    QCOMPARE(commentsBox(w)->text(), QString("TYPED"));
    QCOMPARE(eraseCheck(w)->value(), 1);

    // A row changed by another program since the search: nothing is erased.
    QVERIFY(chooseValue(w, "O'Neil"));
    // A second connection changes every row's `Ras` column behind the window's back, after the
    // search has listed them.
    sqlite3* other = nullptr;
    sqlite3_open(w->records().databasePath().toUtf8().constData(), &other);
    sqlite3_exec(other, "UPDATE MyTable SET Ras = 'x'", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.dialogs.shown.clear();
    eraseCheck(w)->setValue(1);
    testList(w)->setCurrentRow(0);
    s.dialogs.answers = {Answer::Yes};
    testList(w)->onClick();
    QCOMPARE(s.dialogs.texts().last(), QString("Nothing was erased. The database Start.mdb was changed since the search. Search again."));
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(2));
    Q_UNUSED(before);
    Q_UNUSED(first);
    Q_UNUSED(last);
}

// A row inserted directly with only a name, a date and a discipline must still list and load.
void RecordsWindowTest::rowsWithoutDataStillListAndLoad() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kTrav, "Bella");
    saveWorkButton(w)->click();
    sqlite3* other = nullptr;
    sqlite3_open(w->records().databasePath().toUtf8().constData(), &other);
    // Midnight dates list as the date alone; see the entry check below.
    sqlite3_exec(other, "INSERT INTO MyTable (Namn, Datum, Disiplin) VALUES ('Bella', '2001-01-01 00:00:00', 'Trav')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(other);
    typeTest(w, kTrav, "Bella");
    saveWorkButton(w)->click();
    // The screen is cleared so the search lists the three rows fresh.
    clearScreenButton(w)->click();
    QVERIFY(chooseValue(w, "Bella"));
    QCOMPARE(testList(w)->count(), 3);
    // Entry 0 is the oldest, because entries sort by name and then by date text.
    QCOMPARE(testList(w)->entryText(0), QString("Bella\t2001-01-01"));  // the date alone at midnight
    clickEntry(w, 0);
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
    // The inserted row has no steps, so its boxes stay empty.
    QCOMPARE(lactateBox(w, 0)->text(), QString());
    QCOMPARE(historyCell(w, History::Date, 0)->text(), QString("2001-01-01"));
    clickEntry(w, 1);
    // Entry 1 is the first test typed, with its fourth lactate.
    QCOMPARE(lactateBox(w, 3)->text(), QString("6.8"));
}

// Two files named horse.bmp: a red 40×20 one inside the database folder and a blue 80×60 one
// beside it. The stored name keeps "../", but the load shows the red picture.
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
    // The folder is given with a trailing slash, in the form the file list sets it (see
    // `databaseFolder` in `fileListPanel`).
    w->records().setDatabaseFolder(folder + "/");
    typeTest(w, kTrav, "Bella");
    w->chartPanel().setTestPicture("../horse.bmp");  // a name with a folder part, as another program might store it
    saveWorkButton(w)->click();
    QCOMPARE(*records::at(allRows(path)[0].stored, records::Field::Picture), std::string("../horse.bmp"));
    // The picture is shown at its own size, so its 40×20 size tells which file was read.
    adjustFrameOnAction(w)->trigger();  // the picture at its own size
    QVERIFY(chooseValue(w, "Bella"));
    backgroundCheck(w)->setValue(1);
    clickEntry(w, 0);
    QCOMPARE(w->chartPanel().testPicture(), QString("../horse.bmp"));
    QCOMPARE(chartBox(w)->backgroundPicture().size(), QSize(40, 20));
    QCOMPARE(chartBox(w)->backgroundPicture().pixelColor(1, 1), QColor(Qt::red));
    // Loading the picture leaves no temp.bmp behind in the database folder.
    QVERIFY(!QFileInfo::exists(folder + "/temp.bmp"));
}

// Creates databases from the panel: a path without folders is refused, a full path makes a file, a
// second try beeps, and a path two folders deep fails.
void RecordsWindowTest::createPanel() {
    Started s;
    MainWindow* w = s.window.get();
    int beeps = 0;
    // Counts beeps instead of sounding them.
    w->records().setBeep([&beeps] { ++beeps; });
    createDatabaseAction(w)->trigger();
    QVERIFY(createDatabasePanel(w)->isVisibleTo(w));
    createPathBox(w)->setText("Stable1");
    // "Stable1" has no folder part: "Wrong syntax !".
    createButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"Wrong syntax !"});
    s.dialogs.shown.clear();

    const QString base = s.folder.path("Horses/Stable1");
    createPathBox(w)->setText(base);
    nameBox(w)->setText("typed");
    createButton(w)->click();
    QVERIFY(s.dialogs.shown.empty());
    // ".mdb" is added to the typed path.
    QCOMPARE(w->records().databasePath(), base + ".mdb");
    QVERIFY(records::TestDatabase((base + ".mdb").toStdString()).check().ok());
    QVERIFY(!createDatabasePanel(w)->isVisibleTo(w));
    // A successful create clears the name box and hides the panel.
    QCOMPARE(nameBox(w)->text(), QString());
    QCOMPARE(beeps, 0);

    // Again: a beep, the file stays as it is and becomes the current database.
    const QByteArray bytes = bytesOf(base + ".mdb");
    // Switching to Start.mdb first shows that the second create switches back to the existing
    // file.
    w->records().setDatabasePath(s.folder.path("Start.mdb"));
    createDatabaseAction(w)->trigger();
    createButton(w)->click();
    QCOMPARE(beeps, 1);
    QVERIFY(createDatabasePanel(w)->isVisibleTo(w));
    QCOMPARE(bytesOf(base + ".mdb"), bytes);
    QCOMPARE(w->records().databasePath(), base + ".mdb");

    // Two missing folder levels: only one is made, so the file cannot be,
    // and the current database stays what it was.
    createPathBox(w)->setText(s.folder.path("A/B/Stable2"));
    createButton(w)->click();
    QCOMPARE(s.dialogs.shown.size(), std::size_t(1));
    QVERIFY(s.dialogs.texts()[0].startsWith("The database Stable2.mdb could not be created"));
    // The one folder level that was made is not left behind.
    QVERIFY(!QFileInfo::exists(s.folder.path("A")));
    QCOMPARE(w->records().databasePath(), base + ".mdb");
    QVERIFY(createDatabasePanel(w)->isVisibleTo(w));
    // The panel stays open after a failure until it is closed.
    closeCreateButton(w)->click();
    QVERIFY(!createDatabasePanel(w)->isVisibleTo(w));
}

// Lists one real database with one stored row and one text file with the same extension, then
// checks clicks and double clicks on each.
void RecordsWindowTest::fileListPanel() {
    Started s;
    MainWindow* w = s.window.get();
    QDir(s.folder.path()).mkdir("db");
    const QString folder = s.folder.path("db");
    const QString good = folder + "/Good.mdb";
    QVERIFY(records::TestDatabase(good.toStdString()).create().ok());
    records::StoredRow row;
    // Only the name and the time taken are set; every other field is left unset.
    records::at(row, records::Field::Name) = "Stored horse";
    records::at(row, records::Field::TakenAt) = "2015-03-04 10:00:00";
    QVERIFY(records::TestDatabase(good.toStdString()).append(row).ok());
    s.folder.write("db/Foreign.mdb", "not a database");
    w->fileList().setFolder(folder);
    databaseListAction(w)->trigger();
    // The list action also allows searching.
    QVERIFY(w->records().searchAllowed());
    QCOMPARE(fileListFrame(w)->title(), QString("Select database (DblClick)"));
    QCOMPARE(fileList(w)->count(), 2);

    const QString before = w->records().databasePath();
    fileList(w)->setCurrentRow(fileList(w)->row(fileList(w)->findItems("Foreign.mdb", Qt::MatchExactly)[0]));
    fileList(w)->onClick();
    QCOMPARE(s.dialogs.texts(), QStringList{"Foreign.mdb is not a test database."});
    QCOMPARE(w->records().databasePath(), before);
    // A double click after a refused click opens nothing, and the panel stays.
    fileList(w)->onDblClick();  // refused by its click: nothing opens
    QVERIFY(fileListFrame(w)->isVisibleTo(w));
    QCOMPARE(bytesOf(folder + "/Foreign.mdb"), QByteArray("not a database"));

    // A double click of the mouse on it says so once. The list reports the
    // gesture as press, click, double click and a click for the release
    // that ends it.
    auto* files = fileList(w);
    QListWidgetItem* item = files->findItems("Foreign.mdb", Qt::MatchExactly)[0];
    const QPoint at = files->visualItemRect(item).center();
    // Sends a real press to the list's viewport, so the list sees a new gesture starting.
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
    // The new press gives a second message, so the first message belongs to one gesture only.
    QCOMPARE(s.dialogs.texts().size(), 2);
    s.dialogs.shown.clear();

    fileList(w)->setCurrentRow(fileList(w)->row(fileList(w)->findItems("Good.mdb", Qt::MatchExactly)[0]));
    fileList(w)->onClick();
    QCOMPARE(w->records().databasePath(), good);
    QCOMPARE(w->records().workName(), QString("Good.mdb"));
    QCOMPARE(w->records().databaseFolder(), folder + "/");
    // The create path box gets the chosen path without ".mdb".
    QCOMPARE(createPathBox(w)->text(), folder + "/Good");
    QCOMPARE(searchFrame(w)->title(), QString("Good.mdb"));
    // A single click only chooses the file; the value list stays empty until the double click.
    QVERIFY(valueList(w)->count() == 0);  // only the double-click opens it
    fileList(w)->onDblClick();
    QVERIFY(!fileListFrame(w)->isVisibleTo(w));
    QVERIFY(searchOption(w, 0)->value());
    QCOMPARE(w->records().searchFieldName(), QString("Namn"));
    QCOMPARE(valueListItems(w), QStringList{"Stored horse"});
    // The value list is filled, but no value is chosen.
    QCOMPARE(valueList(w)->currentText(), QString());

    // In picture mode the list chooses no database.
    backgroundAction(w)->trigger();
    fileList(w)->onClick();
    QCOMPARE(w->records().databasePath(), good);
}

// In picture mode the erase button erases nothing and asks nothing.
void RecordsWindowTest::eraseFiles() {
    Started s;
    MainWindow* w = s.window.get();
    w->fileList().setFolder(s.folder.path());
    backgroundAction(w)->trigger();
    fileList(w)->setCurrentRow(fileList(w)->row(fileList(w)->findItems("Harvel_Logo.bmp", Qt::MatchExactly)[0]));
    eraseFileButton(w)->click();
    QVERIFY(s.dialogs.shown.empty());
    QVERIFY(QFileInfo::exists(s.folder.path("Harvel_Logo.bmp")));

    // The last database of a folder that holds nothing else: the folder goes too.
    QDir(s.folder.path()).mkdir("only");
    QVERIFY(records::TestDatabase(s.folder.path("only/Last.mdb").toStdString()).create().ok());
    w->fileList().setFolder(s.folder.path("only"));
    databaseListAction(w)->trigger();
    // Filled so the check at the end can show it cleared.
    createPathBox(w)->setText("something");
    fileList(w)->setCurrentRow(0);
    // Answering "No" keeps the file.
    s.dialogs.answers = {Answer::No};
    eraseFileButton(w)->click();
    QVERIFY(QFileInfo::exists(s.folder.path("only/Last.mdb")));
    s.dialogs.answers = {Answer::Yes};
    eraseFileButton(w)->click();
    // The question and then a stop message, both titled "Message".
    QCOMPARE(s.dialogs.shown.size(), std::size_t(2));
    QCOMPARE(s.dialogs.shown[1].title, QString("Message"));
    QCOMPARE(s.dialogs.shown[1].icon, Icon::Stop);
    QVERIFY(!QFileInfo::exists(s.folder.path("only")));
    // With its folder gone, the list moves to the parent folder.
    QCOMPARE(QDir(w->fileList().folder()).absolutePath(), QDir(s.folder.path()).absolutePath());
    QVERIFY(!fileListFrame(w)->isVisibleTo(w));
    QCOMPARE(createPathBox(w)->text(), QString());
}

// Saving while the panel lists pictures stores the test and leaves it in the window, apart from
// the comments.
void RecordsWindowTest::saveInPictureModeKeepsTheTest() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kTrav, "Bella");
    backgroundAction(w)->trigger();  // the panel was last used for pictures
    QVERIFY(w->fileList().listsPictures());
    commentsBox(w)->setText("NOTE");
    saveWorkButton(w)->click();
    QVERIFY(s.dialogs.shown.empty());
    QCOMPARE(allRows(w->records().databasePath()).size(), std::size_t(1));
    // The test stays; the lists are emptied and refilled, the comments hold one blank.
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
    QCOMPARE(lactateBox(w, 3)->text(), QString("6.8"));
    // The comments box now holds the one blank the save stores for an empty box.
    QCOMPARE(commentsBox(w)->text(), QString(" "));
    QVERIFY(!fileListFrame(w)->isVisibleTo(w));
    QVERIFY(tickTimer(w)->isActive());
    QCOMPARE(testList(w)->count(), 0);
    QCOMPARE(valueListItems(w), QStringList{"Bella"});
    // The refill lists the names without choosing one.
    QCOMPARE(valueList(w)->currentText(), QString());  // no value is chosen by the refill
    // Saving again stores the same test a second time.
    saveWorkButton(w)->click();
    const auto rows = allRows(w->records().databasePath());
    QCOMPARE(rows.size(), std::size_t(2));
    // The second save stores the same steps text as the first.
    QCOMPARE(rows[0].text(records::Field::Steps), rows[1].text(records::Field::Steps));
}

// Both the pointer entering the save button and the pointer moving over it move the focus to the
// button.
void RecordsWindowTest::pointerOverSaveWorkTakesTheFocus() {
    Started s;
    MainWindow* w = s.window.get();
    breedBox(w)->setFocus();
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(breedBox(w)));
    // The enter event carries local, scene and global positions, all inside the button.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(saveWorkButton(w), &enter);
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(saveWorkButton(w)));
    breedBox(w)->setFocus();
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(saveWorkButton(w), &move);
    QCOMPARE(w->focusWidget(), static_cast<QWidget*>(saveWorkButton(w)));
}

// Makes one box's change handler throw during a load. After the identity fields the load goes on;
// before them the click ends.
void RecordsWindowTest::loadSkipsAFailingBoxAndGoesOn() {
    Started s;
    MainWindow* w = s.window.get();
    typeTest(w, kRid, "Bella");
    stableBox(w)->setText("Stall A");
    saveWorkButton(w)->click();
    QVERIFY(chooseValue(w, "Bella"));
    // Choosing a value also shows it in the value list's text.
    QCOMPARE(valueList(w)->currentText(), QString("Bella"));

    // From the identity fields on a failing box is skipped: the others and
    // the unit still follow the record.
    const auto failingBreed = breedBox(w)->onChange;
    breedBox(w)->onChange = [] { throw StepFailure(); };
    const auto failingUnit = paceUnitLabel(w)->onChange;
    paceUnitLabel(w)->onChange = [] { throw StepFailure(); };
    clickEntry(w, 0);
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
    QCOMPARE(ageBox(w)->text(), QString("5"));
    QCOMPARE(sexBox(w)->text(), QString("Sto"));
    // The discipline, the option, the header and the last heart rate still follow the record even
    // though the unit label failed.
    QCOMPARE(w->stepGrid().discipline(), QString("Rid"));
    QVERIFY(metresPerMinuteOption(w)->value());
    QCOMPARE(speedHeader(w)->text(), QString("Speed (mt/min)"));
    QCOMPARE(heartRateBox(w, 4)->text(), QString("210"));
    breedBox(w)->onChange = failingBreed;
    paceUnitLabel(w)->onChange = failingUnit;

    // Before that, a failure ends the click: the fields after it stay as they were.
    w->clearAll();
    const auto zones = maxHeartRateBox(w)->onChange;
    maxHeartRateBox(w)->onChange = [] { throw StepFailure(); };
    clickEntry(w, 0);
    // The work name is a single blank, while stable and name were not loaded.
    QCOMPARE(w->records().workName(), QString(" "));
    QCOMPARE(stableBox(w)->text(), QString());
    QCOMPARE(nameBox(w)->text(), QString());
    maxHeartRateBox(w)->onChange = zones;
    // The box is emptied before the retry.
    maxHeartRateBox(w)->setText("");
    clickEntry(w, 0);  // the list takes clicks again
    QCOMPARE(stableBox(w)->text(), QString("Stall A"));
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
}

// Creates the application and runs each private slot in declaration order, once per data row.
QTEST_MAIN(RecordsWindowTest)
#include "records_window_test.moc"
