// The rename program on a temporary program folder: it waits for Harvel to
// end, puts the new program in place, keeps the old one until the new one
// runs, and leaves the old program in place when anything fails.
#include <QtTest>

#include "servers.h"

using harvel::test::readFile;
using harvel::test::writeFile;

namespace {

// A program folder with a copy of the rename program in it.
struct Folder {
    QTemporaryDir dir;
    Folder() { QFile::copy(RENAME_PROGRAM, path("rename")); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // A stand-in program that notes its start in "started".
    void program(const QString& name, const QByteArray& word) const {
        writeFile(path(name), "#!/bin/sh\necho " + word + " >> \"$(dirname \"$0\")/started\"\n");
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    int runRename() const {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(path("rename"), {});
        if (!p.waitForFinished(30000)) return -1;
        return p.exitCode();
    }
    // The stand-in writes "started" a moment after it was started.
    QByteArray started() const {
        for (int i = 0; i < 100 && !QFile::exists(path("started")); ++i) QThread::msleep(50);
        QThread::msleep(50);
        return readFile(path("started")).trimmed();
    }
};

}  // namespace

class RenameTest : public QObject {
    Q_OBJECT
private slots:
    void theNewProgramReplacesTheOldAndStarts() {
        Folder f;
        f.program("Harvel", "old");
        f.program("HarvelX", "new");
        const QByteArray fresh = readFile(f.path("HarvelX"));
        QCOMPARE(f.runRename(), 0);
        QCOMPARE(readFile(f.path("Harvel")), fresh);
        QVERIFY(!QFile::exists(f.path("HarvelX")));
        QCOMPARE(f.started(), QByteArray("new"));
        QVERIFY(QFileInfo(f.path("Harvel")).isExecutable());
        QVERIFY2(!QFile::exists(f.path("Harvel.old")), "the backup goes once the new program has started");
    }

    void itWaitsWhileHarvelRuns() {
        Folder f;
        QVERIFY(QFile::copy("/bin/sleep", f.path("Harvel")));  // a real program standing in for Harvel
        f.program("HarvelX", "new");
        QProcess harvel;
        harvel.start(f.path("Harvel"), {"60"});
        QVERIFY(harvel.waitForStarted());
        QProcess rename;
        rename.start(f.path("rename"), {});
        QVERIFY(rename.waitForStarted());
        QVERIFY2(!rename.waitForFinished(700), "rename does not go on while Harvel runs");
        QVERIFY(QFile::exists(f.path("HarvelX")));
        harvel.kill();
        harvel.waitForFinished();
        QVERIFY(rename.waitForFinished(30000));
        QCOMPARE(rename.exitCode(), 0);
        QCOMPARE(f.started(), QByteArray("new"));
        QVERIFY(!QFile::exists(f.path("HarvelX")));
    }

    void aFailureLeavesTheOldProgramInPlace_data() {
        QTest::addColumn<QByteArray>("fresh");  // the new program file; empty: none there
        QTest::newRow("no new program") << QByteArray();
        QTest::newRow("new program does not start") << QByteArray("this is not a program\n");
    }
    void aFailureLeavesTheOldProgramInPlace() {
        QFETCH(QByteArray, fresh);
        Folder f;
        f.program("Harvel", "old");
        const QByteArray old = readFile(f.path("Harvel"));
        if (!fresh.isEmpty()) {
            writeFile(f.path("HarvelX"), fresh);
            QFile::setPermissions(f.path("HarvelX"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(f.runRename(), 1);
        QCOMPARE(readFile(f.path("Harvel")), old);
        QVERIFY(!QFile::exists(f.path("Harvel.old")));
        QCOMPARE(f.started(), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(RenameTest)
#include "rename_test.moc"
