// The search and the value list while they read a file of many tests: at
// most 5001 tests listed, each entry loading its own; the window's events
// running meanwhile under the wait cursor; and what a command given during
// the reading does.
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

#include <functional>
#include <set>

#include "records/database.h"
#include "support/eventwait.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::Started;

namespace {

// Appends `count` tests of one horse as another program would, row by row:
// the n-th (1, 2, ...) with the maximum heart rate n, rows 2k and 2k+1 on the
// same day (so pairs of entries read alike), the days in a scattered order
// (so the sorted list differs from the order the file returns them).
bool appendTests(const QString& path, const char* name, int count) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    const std::string sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count) +
        ") INSERT INTO MyTable (Namn, Datum, Ras, \"\xC3\x85lder\", \"K\xC3\xB6n\", Disiplin, Bitmap, Maxpuls, Stall,"
        " Coach, ExDatum, Data, Kommentarer) SELECT ?1, date('2000-01-01', '+' || ((i / 2) * 37 % 5003) || ' days'),"
        " 'Varmblod', '5', 'Sto', 'Trav', 'dummy.jpg', i, ' ', ' ', '2015-03-04',"
        " '1.2 150 2.30 1.9 172 2.10 3.6 190 1.55', ' ' FROM n";
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return ok;
}

std::size_t rowCount(const QString& path) {
    std::vector<records::TestRecord> all;
    records::TestDatabase(path.toStdString()).readAll(all);
    return all.size();
}

void search(MainWindow* w, const QString& value) {
    valueList(w)->setEditText(value);
    w->records().searchClicked();
}

// Every entry is the entry of the test it holds.
bool entriesShowTheirTests(MainWindow* w) {
    const FoundTestsModel& tests = w->search().testList().tests();
    for (int k = 0; k < testList(w)->count(); ++k)
        if (QString::fromStdString(tests.test(k).entryText()) != testList(w)->entryText(k)) return false;
    return true;
}

Qt::CursorShape overrideShape() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

// What a repeating timer saw of the window while it ran.
struct Ticks {
    int whileReading = 0, other = 0;
    bool waitCursorEachTime = true, listEmptyEachTime = true;
};

// Runs `read` with a timer that fires whenever the window's events run;
// `during` is done once, at the `at`-th tick that comes while reading.
Ticks tickWhile(MainWindow* w, const std::function<void()>& read, int at = 0,
                const std::function<void()>& during = {}) {
    Ticks t;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!w->records().reading()) {
            ++t.other;
            return;
        }
        ++t.whileReading;
        t.waitCursorEachTime = t.waitCursorEachTime && overrideShape() == Qt::WaitCursor;
        t.listEmptyEachTime = t.listEmptyEachTime && testList(w)->count() == 0;
        if (during && t.whileReading == at) during();
    });
    timer.start();
    read();
    timer.stop();
    return t;
}

}  // namespace

class SearchReadingTest : public QObject {
    Q_OBJECT
private slots:
    void moreThan5001MatchingTestsList5001EachLoadingItsOwn();
    void eventsRunUnderTheWaitCursorWhileASearchOrARefillReads();
    void commandsGivenWhileReading_data();
    void commandsGivenWhileReading();
};

void SearchReadingTest::moreThan5001MatchingTestsList5001EachLoadingItsOwn() {
    Started s;
    MainWindow* w = s.window.get();
    const QString path = w->records().databasePath();
    QVERIFY(appendTests(path, "Bella", 5003));
    search(w, "Bella");
    QCOMPARE(testList(w)->count(), 5001);
    QVERIFY(entriesShowTheirTests(w));
    // The first 5001 tests in the order of the file, each listed once; two
    // entries that read alike hold their tests in that order.
    const FoundTestsModel& tests = w->search().testList().tests();
    std::set<int> listed;
    int pairs = 0, outOfFileOrder = 0;
    for (int k = 0; k < 5001; ++k) {
        const int n = std::stoi(tests.test(k).text(records::Field::MaxHeartRate));
        QVERIFY(listed.insert(n).second);
        if (k == 0) continue;
        const int before = std::stoi(tests.test(k - 1).text(records::Field::MaxHeartRate));
        QVERIFY(testList(w)->entryText(k - 1) <= testList(w)->entryText(k));
        if (testList(w)->entryText(k) == testList(w)->entryText(k - 1)) {
            ++pairs;
            QVERIFY(n > before);
        }
        if (n < before) ++outOfFileOrder;
    }
    QCOMPARE(int(listed.size()), 5001);
    QCOMPARE(*listed.begin(), 1);
    QCOMPARE(*listed.rbegin(), 5001);
    QVERIFY(pairs > 2000);
    QVERIFY(outOfFileOrder > 1000);  // sorted, not in the order of the file

    // A click loads the entry's own test: the first, the last and both of a pair.
    int first = 1;
    while (testList(w)->entryText(first) != testList(w)->entryText(first - 1)) ++first;
    for (const int k : {0, 5000, first - 1, first}) {
        clickEntry(w, k);
        QCOMPARE(maxHeartRateBox(w)->text(), QString::fromStdString(tests.test(k).text(records::Field::MaxHeartRate)));
        QCOMPARE(nameBox(w)->text(), QString("Bella"));
        QCOMPARE(heartRateBox(w, 2)->text(), QString("190"));
    }
    QVERIFY(maxHeartRateBox(w)->text() != QString::fromStdString(tests.test(first - 1).text(records::Field::MaxHeartRate)));
    QVERIFY(s.dialogs.shown.empty());
}

void SearchReadingTest::eventsRunUnderTheWaitCursorWhileASearchOrARefillReads() {
    Started s;
    MainWindow* w = s.window.get();
    const QString path = w->records().databasePath();
    QVERIFY(appendTests(path, "Bella", 6000));
    QVERIFY(appendTests(path, "Castor", 3));
    QVERIFY(!QGuiApplication::overrideCursor());

    // An event posted before the search runs while it reads, with the
    // window's own pace.
    bool ranWhileReading = false;
    QTimer::singleShot(0, w, [&] { ranWhileReading = w->records().reading() && overrideShape() == Qt::WaitCursor; });
    search(w, "Castor");
    QVERIFY(ranWhileReading);
    QCOMPARE(testList(w)->count(), 3);

    // With the events let run as often as the reading asks (a search before
    // every row, a refill every hundred rows or so), they run all through
    // it, under the wait cursor, the list still empty; the cursor is
    // restored after.
    w->records().setEventInterval(0);
    struct Read {
        const char* what;
        std::function<void()> read;
        int leastTimes;
    };
    const Read reads[] = {
        {"search", [w] { search(w, "Bella"); }, 1000},
        {"refill", [w] { refillValuesButton(w)->click(); }, 20},
    };
    for (const auto& [what, read, leastTimes] : reads) {
        const Ticks t = tickWhile(w, read);
        QVERIFY2(t.whileReading >= leastTimes, what);
        QVERIFY2(t.waitCursorEachTime, what);
        QVERIFY2(t.listEmptyEachTime, what);
        QVERIFY2(!QGuiApplication::overrideCursor(), what);
        QVERIFY2(!w->records().reading(), what);
    }
    QCOMPARE(valueListItems(w), (QStringList{"Bella", "Castor"}));
    search(w, "Bella");
    QCOMPARE(testList(w)->count(), 5001);
    QVERIFY(s.dialogs.shown.empty());
}

namespace {

// A command given while a search or a refill reads, and what the window
// shows once everything has run.
struct DuringRead {
    const char* name;
    bool refill;  // the command comes while a refill reads, not a search
    std::function<void(Started&)> command;
    std::function<void(Started&)> check;
};

constexpr std::size_t kStored = 6003;  // 6000 of Bella, 3 of Castor

const DuringRead kDuringRead[] = {
    // The later search wins, whatever the earlier one read.
    {"another search", false, [](Started& s) { search(s.window.get(), "Castor"); },
     [](Started& s) {
         QCOMPARE(entries(s).size(), 3);
         for (const QString& e : entries(s)) QVERIFY(e.startsWith("Castor\t"));
         QVERIFY(entriesShowTheirTests(s.window.get()));
     }},
    // Exit ends the reading: nothing more is listed.
    {"Exit", false, [](Started& s) { exitButton(s)->click(); },
     [](Started& s) {
         QCOMPARE(s.ends, 1);
         QCOMPARE(testList(s)->count(), 0);
     }},
    {"Exit", true, [](Started& s) { exitButton(s)->click(); },
     [](Started& s) {
         QCOMPARE(s.ends, 1);
         QVERIFY(valueListItems(s).isEmpty());
     }},
    // Clear screen and a refill empty the list: the search's tests never show.
    {"Clear screen", false, [](Started& s) { clearScreenButton(s)->click(); },
     [](Started& s) {
         QCOMPARE(testList(s)->count(), 0);
         QCOMPARE(valueListItems(s), (QStringList{"Bella", "Castor"}));
     }},
    {"a refill", false, [](Started& s) { refillValuesButton(s)->click(); },
     [](Started& s) {
         QCOMPARE(testList(s)->count(), 0);
         QCOMPARE(valueListItems(s), (QStringList{"Bella", "Castor"}));
     }},
    // The later refill's values stand: the breeds, not the names.
    {"a refill", true, [](Started& s) { searchOption(s, 1)->setValue(true); },
     [](Started& s) { QCOMPARE(valueListItems(s), QStringList{"Varmblod"}); }},
    // A search chosen while the values are read keeps what it found.
    {"a search", true, [](Started& s) { search(s.window.get(), "Castor"); },
     [](Started& s) {
         QCOMPARE(entries(s).size(), 3);
         QCOMPARE(valueListItems(s), (QStringList{"Bella", "Castor"}));
     }},
    // A save waits for the reading to end, and then stores the test.
    {"Save work", false, [](Started& s) { saveWorkButton(s)->click(); },
     [](Started& s) {
         QTRY_COMPARE_WITH_TIMEOUT(rowCount(s.window->records().databasePath()), kStored + 1, kEventWaitMs);
         QCOMPARE(nameBox(s)->text(), QString());
         QCOMPARE(valueListItems(s), (QStringList{"Bella", "Castor", "Dora"}));
     }},
    {"Save work", true, [](Started& s) { saveWorkButton(s)->click(); },
     [](Started& s) {
         QTRY_COMPARE_WITH_TIMEOUT(rowCount(s.window->records().databasePath()), kStored + 1, kEventWaitMs);
         QCOMPARE(valueListItems(s), (QStringList{"Bella", "Castor", "Dora"}));
     }},
    // An erase waits too, and then erases the selected test.
    {"an erase", true,
     [](Started& s) {
         MainWindow* w = s.window.get();
         search(w, "Castor");
         selectRow(testList(w), 1);
         eraseCheck(w)->setValue(1);
         s.dialogs.answers.push_back(Answer::Yes);
         clickEntry(w, 1);
     },
     [](Started& s) {
         QTRY_COMPARE_WITH_TIMEOUT(rowCount(s.window->records().databasePath()), kStored - 1, kEventWaitMs);
         QCOMPARE(s.dialogs.texts(), QStringList{"Do you want to erase ?"});
         QCOMPARE(eraseCheck(s)->value(), 0);
     }},
};

}  // namespace

void SearchReadingTest::commandsGivenWhileReading_data() {
    QTest::addColumn<int>("c");
    for (std::size_t c = 0; c < std::size(kDuringRead); ++c)
        QTest::newRow(qPrintable(QString("%1 while a %2 reads").arg(kDuringRead[c].name, kDuringRead[c].refill ? "refill" : "search")))
            << int(c);
}

void SearchReadingTest::commandsGivenWhileReading() {
    QFETCH(int, c);
    const DuringRead& d = kDuringRead[c];
    Started s;
    MainWindow* w = s.window.get();
    const QString path = w->records().databasePath();
    QVERIFY(appendTests(path, "Bella", 6000));
    QVERIFY(appendTests(path, "Castor", 3));
    databaseListAction(w)->trigger();  // the options choose the field from here on
    refillValuesButton(w)->click();
    typeTestToSave(w, "Dora");
    w->records().setEventInterval(0);
    // Well into the reading: a search has read 20 rows, a refill some
    // thousand.
    const Ticks t = tickWhile(
        w, [&] { d.refill ? refillValuesButton(w)->click() : search(w, "Bella"); }, 20, [&] { d.command(s); });
    QVERIFY(t.whileReading >= 20);
    QVERIFY(!QGuiApplication::overrideCursor());
    // What had to wait for the reading has not run yet.
    QCOMPARE(s.dialogs.texts(), QStringList());
    d.check(s);
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!w->records().reading());
    // Nothing said that the file was in use, nor anything else.
    for (const QString& text : s.dialogs.texts()) QVERIFY2(text == "Do you want to erase ?", qPrintable(text));
}

QTEST_MAIN(SearchReadingTest)
#include "search_reading_test.moc"
