// A test database with one damaged page, named at start-up, chosen in the
// file list and saved into: refused each time with the message for a damaged
// file, and never written.
#include <QAction>
#include <QtTest>
#include <sqlite3.h>

#include "records/database.h"
#include "support/filebytes.h"
#include "support/waits.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using namespace harvel::test;
using harvel::test::ProgramFolder;
using harvel::test::Started;

namespace {

// A test database of a few dozen pages with one page in the middle
// overwritten; the pages a new row would touch are sound.
bool makeDamaged(const QString& path) {
    if (!records::TestDatabase(path.toStdString()).create().ok()) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    const int rc = sqlite3_exec(db,
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                "INSERT INTO MyTable (Namn, Data) SELECT 'Bella', printf('%.*c', 200, 'x') FROM n",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QByteArray bytes = bytesOf(path);
    if (rc != SQLITE_OK || bytes.size() < 8 * 4096) return false;
    bytes.replace(bytes.size() / 4096 / 2 * 4096, 4096, QByteArray(4096, 'Z'));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

class DamagedDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void damagedFileIsRefusedAndNeverWritten();
};

void DamagedDatabaseTest::damagedFileIsRefusedAndNeverWritten() {
    ProgramFolder made;
    const QString damaged = made.path("Damaged.mdb");
    QVERIFY(makeDamaged(damaged));
    const QByteArray before = bytesOf(damaged);
    const QString message = "The database Damaged.mdb is damaged.";

    // Named by the settings file: refused once the window is first painted,
    // so no database is chosen.
    QByteArray settings = made.read("def4.txt");
    settings.replace("Start.mdb", damaged.toUtf8());
    Started s(&settings);
    MainWindow* w = s.window.get();
    QVERIFY(s.loaded);
    QVERIFY(s.dialogs.texts().isEmpty());
    QCOMPARE(w->records().workName(), QString("Damaged.mdb"));
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(s.dialogs.texts(), QStringList{message}, kEventWaitMs);
    QVERIFY(w->records().workName().isEmpty());
    QVERIFY(!w->records().namedDatabaseUnchecked());

    // Chosen in the file list: refused, and still not chosen.
    s.dialogs.shown.clear();
    QVERIFY(QFile::copy(damaged, s.folder.path("Damaged.mdb")));
    w->fileList().setFolder(s.folder.path());
    databaseListAction(w)->trigger();
    auto* files = fileList(w);
    const auto items = files->findItems("Damaged.mdb", Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    files->setCurrentItem(items[0]);
    files->onClick();
    QCOMPARE(s.dialogs.texts(), QStringList{message});
    QVERIFY(w->records().workName().isEmpty());

    // Saved into all the same (as after a load, which lets a save go on):
    // refused, the test stays on screen, the file stays as it was.
    s.dialogs.shown.clear();
    w->records().setWorkName(" ");
    typeThreeSteps(w);
    for (TextBox* b : {nameBox(w), breedBox(w), ageBox(w), sexBox(w)}) b->setText("Bella");
    saveWorkButton(w)->click();
    QCOMPARE(s.dialogs.texts(), QStringList{"The test was not saved. " + message});
    QCOMPARE(nameBox(w)->text(), QString("Bella"));
    QCOMPARE(heartRateBox(w, 2)->text(), QString("190"));
    QCOMPARE(bytesOf(damaged), before);

    // A search meets the damaged page and says so.
    s.dialogs.shown.clear();
    valueList(w)->setEditText("Bella");
    w->records().searchClicked();
    QCOMPARE(s.dialogs.texts(), QStringList{message});
    QCOMPARE(bytesOf(damaged), before);
}

QTEST_MAIN(DamagedDatabaseTest)
#include "damaged_database_test.moc"
