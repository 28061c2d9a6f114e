// The rename program on a temporary program folder: it waits for Harvel to
// end, installs only a signed regular file of its user, keeps the old program
// until the new one runs, and leaves the old program in place and started
// whenever it refuses or the new one fails. Its waits run on the clock the
// test writes beside it, which stands still unless the test moves it.
#include <QtTest>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "servers.h"
#include "support/waits.h"

using harvel::test::kEventWaitMs;
using harvel::test::readFile;
using harvel::test::SigningKey;
using harvel::test::writeFile;

namespace {

// The key the test's rename program trusts (built from this seed).
SigningKey makerKey() {
    unsigned char seed[crypto_sign_SEEDBYTES];
    std::memcpy(seed, "harvel rename test key seed 0001", sizeof seed);
    return SigningKey(seed);
}

// Whether process pid sleeps (in the kernel's nanosleep).
bool asleep(qint64 pid) {
    QFile where(QStringLiteral("/proc/%1/wchan").arg(pid));
    return where.open(QIODevice::ReadOnly) && where.readAll().contains("nanosleep");
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// rename's waits: the new program's trial and the wait for Harvel to end.
constexpr qint64 kTrialMs = 3000;
constexpr qint64 kLongestWaitMs = 60000;

// A program folder with a copy of a rename program in it.
struct Folder {
    QTemporaryDir dir;
    QString errors;  // what rename wrote to standard error
    explicit Folder(const QString& rename = RENAME_PROGRAM) { QFile::copy(rename, path("rename")); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QByteArray standIn(const QByteArray& word, const QByteArray& then = {}) {
        return "#!/bin/sh\necho " + word + " >> \"$(dirname \"$0\")/started\"\n" + then;
    }
    // A stand-in program that notes its start in "started", then runs `then`.
    void program(const QString& name, const QByteArray& word, const QByteArray& then = {}) const {
        writeFile(path(name), standIn(word, then));
        QFile::setPermissions(path(name), kOwnerOnly | QFile::ExeOwner);
    }
    // A new program as the update leaves it: HarvelX (not yet executable)
    // and its signature HarvelX.sig.
    void update(const QByteArray& bytes, const SigningKey& key = makerKey()) const {
        writeFile(path("HarvelX"), bytes);
        QFile::setPermissions(path("HarvelX"), kOwnerOnly);
        writeFile(path("HarvelX.sig"), key.sign(bytes));
    }
    int runRename() {
        QProcess p;
        p.start(path("rename"), {});
        return finished(p);
    }
    // The exit status of a rename started before, once it has ended.
    int finished(QProcess& p) {
        if (!p.waitForFinished(kEventWaitMs)) return -1;
        errors = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }
    // Sets rename's clock, in milliseconds.
    bool setClock(qint64 ms) const {
        QSaveFile clock(path("clock"));
        return clock.open(QIODevice::WriteOnly) && clock.write(QByteArray::number(ms)) > 0 && clock.commit();
    }
    // What the stand-ins noted; rename watches each start until it has ended.
    QByteArray started() const { return readFile(path("started")).trimmed(); }
};

}  // namespace

class RenameTest : public QObject {
    Q_OBJECT
private slots:
    void theNewProgramReplacesTheOldAndStarts() {
        Folder f;
        f.program("Harvel", "old");
        const QByteArray fresh = Folder::standIn("new");
        f.update(fresh);
        QCOMPARE(f.runRename(), 0);
        QCOMPARE(readFile(f.path("Harvel")), fresh);
        QVERIFY(!QFile::exists(f.path("HarvelX")));
        QVERIFY(!QFile::exists(f.path("HarvelX.sig")));
        QCOMPARE(f.started(), QByteArray("new"));
        QVERIFY(QFileInfo(f.path("Harvel")).isExecutable());
        QVERIFY2(!QFile::exists(f.path("Harvel.old")), "the backup goes once the new program has run");
    }

    // The trial counts from the new program's start: one still running when
    // it ends is kept and runs on; one that fails just before is put back.
    void aNewProgramStillRunningAfterItsTrialIsKept_data() {
        QTest::addColumn<qint64>("clock");  // when the test lets the new program end
        QTest::addColumn<int>("status");
        QTest::newRow("still running at the end of its trial") << kTrialMs << 0;
        QTest::newRow("failing just before the end") << kTrialMs - 1 << 1;
    }
    void aNewProgramStillRunningAfterItsTrialIsKept() {
        QFETCH(qint64, clock);
        QFETCH(int, status);
        Folder f;
        f.program("Harvel", "old");
        const QByteArray old = readFile(f.path("Harvel"));
        // It runs until the test lets it end, then fails; it also ends when
        // its folder goes, so a test that ends before it looks again leaves
        // nothing running.
        const QByteArray fresh = Folder::standIn(
            "new", "d=\"$(dirname \"$0\")\"\necho $$ > \"$d/pid\"\n"
                   "while [ -e \"$d/pid\" ] && [ ! -e \"$d/end\" ]; do sleep 0.05; done\nexit 1\n");
        f.update(fresh);
        QProcess rename;
        rename.start(f.path("rename"), {});
        QVERIFY(QTest::qWaitFor([&] { return readFile(f.path("pid")).endsWith('\n'); }, kEventWaitMs));
        const pid_t pid = readFile(f.path("pid")).trimmed().toInt();
        QVERIFY(pid > 0);
        QVERIFY(f.setClock(clock));
        if (status == 0) {
            QCOMPARE(f.finished(rename), 0);
            QVERIFY2(::kill(pid, 0) == 0, "the new program runs on after rename has ended");
            writeFile(f.path("end"), "");
            QCOMPARE(readFile(f.path("Harvel")), fresh);
            QVERIFY(!QFile::exists(f.path("Harvel.old")));
            QCOMPARE(f.started(), QByteArray("new"));
        } else {
            writeFile(f.path("end"), "");
            QCOMPARE(f.finished(rename), 1);
            QVERIFY2(f.errors.contains("ended with status 1") && f.errors.contains("the old program is put back"),
                     qPrintable(f.errors));
            QCOMPARE(readFile(f.path("Harvel")), old);
            QVERIFY(!QFile::exists(f.path("Harvel.old")));
            QCOMPARE(f.started(), QByteArray("new\nold"));
        }
    }

    // rename waits for Harvel to end for at most its longest wait, and
    // after that changes nothing.
    void itWaitsWhileHarvelRuns_data() {
        QTest::addColumn<qint64>("clock");  // where the clock stands while Harvel runs
        QTest::addColumn<bool>("givesUp");
        QTest::newRow("to the end of its longest wait") << kLongestWaitMs << false;
        QTest::newRow("past it") << kLongestWaitMs + 1 << true;
    }
    void itWaitsWhileHarvelRuns() {
        QFETCH(qint64, clock);
        QFETCH(bool, givesUp);
        Folder f;
        QVERIFY(QFile::copy("/bin/sleep", f.path("Harvel")));  // a real program standing in for Harvel
        f.update(Folder::standIn("new"));
        QProcess harvel;
        harvel.start(f.path("Harvel"), {"60"});
        QVERIFY(harvel.waitForStarted());
        QProcess rename;
        rename.start(f.path("rename"), {});
        QVERIFY(rename.waitForStarted());
        // Before it moves anything rename sleeps only between its looks for
        // a running Harvel; asleep with the new program still unmoved, it has
        // seen Harvel run and waits.
        QVERIFY2(QTest::qWaitFor([&] { return asleep(rename.processId()); }, kEventWaitMs),
                 "rename does not go on while Harvel runs");
        QVERIFY(QFile::exists(f.path("HarvelX")));
        QVERIFY(!QFile::exists(f.path("started")));
        QCOMPARE(rename.state(), QProcess::Running);
        QVERIFY(f.setClock(clock));
        if (givesUp) {
            QCOMPARE(f.finished(rename), 1);
            QVERIFY2(f.errors.contains("Harvel did not end; nothing was changed"), qPrintable(f.errors));
            QCOMPARE(harvel.state(), QProcess::Running);
            QVERIFY(QFile::exists(f.path("HarvelX")));
            QVERIFY(!QFile::exists(f.path("started")));
        }
        harvel.kill();
        harvel.waitForFinished();
        if (givesUp) return;
        QCOMPARE(f.finished(rename), 0);
        QCOMPARE(f.started(), QByteArray("new"));
        QVERIFY(!QFile::exists(f.path("HarvelX")));
    }

    // Each refusal: the old program stays, is started, and a line says why.
    void whatItRefusesLeavesTheOldProgramInPlace_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");  // part of rename's line
        QTest::newRow("no new program") << "none" << "is missing";
        QTest::newRow("a symbolic link to a file elsewhere") << "link" << "is a symbolic link";
        QTest::newRow("a folder") << "folder" << "is not a regular file";
        QTest::newRow("a FIFO") << "fifo" << "is not a regular file";
        QTest::newRow("another user's file") << "owner" << "belongs to another user";
        QTest::newRow("a file with a second name") << "hardlink" << "has more than one name";
        QTest::newRow("no signature") << "unsigned" << "is missing";
        QTest::newRow("a signature that is a link") << "signature link" << "is a symbolic link";
        QTest::newRow("a signature of the wrong size") << "short signature" << "is not a signature";
        // Its first 64 bytes are the maker's signature: only the size refuses it.
        QTest::newRow("a signature longer than 64 bytes") << "long signature" << "is not a signature";
        QTest::newRow("signed by another key") << "other key" << "is not signed by the maker";
        QTest::newRow("altered after signing") << "altered" << "is not signed by the maker";
        QTest::newRow("a build that trusts no key") << "no key" << "trusts no update key";
    }
    void whatItRefusesLeavesTheOldProgramInPlace() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        if (kind == "owner" && geteuid() != 0) QSKIP("giving a file to another user needs root");
        Folder f(kind == "no key" ? RENAME_WITHOUT_KEY : RENAME_PROGRAM);
        QTemporaryDir elsewhere;
        const QString outside = QDir(elsewhere.path()).filePath("private");
        f.program("Harvel", "old");
        const QByteArray old = readFile(f.path("Harvel"));
        const QByteArray fresh = Folder::standIn("new");
        f.update(fresh);
        if (kind == "none") {
            QFile::remove(f.path("HarvelX"));
        } else if (kind == "link") {
            QVERIFY(QFile::rename(f.path("HarvelX"), outside));
            QVERIFY(QFile::link(outside, f.path("HarvelX")));
        } else if (kind == "folder") {
            QFile::remove(f.path("HarvelX"));
            QVERIFY(QDir().mkdir(f.path("HarvelX")));
        } else if (kind == "fifo") {
            QFile::remove(f.path("HarvelX"));
            QCOMPARE(::mkfifo(QFile::encodeName(f.path("HarvelX")).constData(), 0600), 0);
        } else if (kind == "owner") {
            QCOMPARE(::chown(QFile::encodeName(f.path("HarvelX")).constData(), 65534, 65534), 0);
        } else if (kind == "hardlink") {
            QCOMPARE(::link(QFile::encodeName(f.path("HarvelX")).constData(), QFile::encodeName(outside).constData()),
                     0);
        } else if (kind == "unsigned") {
            QFile::remove(f.path("HarvelX.sig"));
        } else if (kind == "signature link") {
            QVERIFY(QFile::rename(f.path("HarvelX.sig"), outside));
            QVERIFY(QFile::link(outside, f.path("HarvelX.sig")));
        } else if (kind == "short signature") {
            writeFile(f.path("HarvelX.sig"), makerKey().sign(fresh).left(63));
        } else if (kind == "long signature") {
            writeFile(f.path("HarvelX.sig"), makerKey().sign(fresh) + '\n');
        } else if (kind == "other key") {
            f.update(fresh, SigningKey());
        } else if (kind == "altered") {
            writeFile(f.path("HarvelX"), Folder::standIn("evil"));
        }
        QCOMPARE(f.runRename(), 1);
        QVERIFY2(f.errors.contains(reason), qPrintable(f.errors));
        QVERIFY2(f.errors.contains("nothing was changed"), qPrintable(f.errors));
        QCOMPARE(readFile(f.path("Harvel")), old);
        QVERIFY(!QFile::exists(f.path("Harvel.old")));
        QCOMPARE(f.started(), QByteArray("old"));
        if (kind == "link") {
            struct stat target {};
            QCOMPARE(::stat(QFile::encodeName(outside).constData(), &target), 0);
            QCOMPARE(target.st_mode & 07777, mode_t(0600));  // the link's target was not made executable
            QVERIFY(QFileInfo(f.path("HarvelX")).isSymLink());
        }
    }

    // A new program that ends at once (as one that cannot load a library
    // does) or cannot be started: the kept old program goes back and starts.
    void theOldProgramComesBackWhenTheNewOneDoesNotRun_data() {
        QTest::addColumn<QByteArray>("fresh");
        QTest::addColumn<QByteArray>("started");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a program") << QByteArray("this is not a program\n") << QByteArray("old")
                                       << "does not start";
        QTest::newRow("ends at once with the loader's status")
            << Folder::standIn("new", "echo 'cannot open shared object file' >&2\nexit 127\n")
            << QByteArray("new\nold") << "ended with status 127";
        QTest::newRow("ended by a signal") << Folder::standIn("new", "kill -SEGV $$\n") << QByteArray("new\nold")
                                           << "signal 11";
    }
    void theOldProgramComesBackWhenTheNewOneDoesNotRun() {
        QFETCH(QByteArray, fresh);
        QFETCH(QByteArray, started);
        QFETCH(QString, reason);
        Folder f;
        f.program("Harvel", "old");
        const QByteArray old = readFile(f.path("Harvel"));
        f.update(fresh);
        QCOMPARE(f.runRename(), 1);
        QVERIFY2(f.errors.contains(reason) && f.errors.contains("the old program is put back"),
                 qPrintable(f.errors));
        QCOMPARE(readFile(f.path("Harvel")), old);
        QVERIFY(!QFile::exists(f.path("Harvel.old")));
        QCOMPARE(f.started(), started);
    }
};

QTEST_GUILESS_MAIN(RenameTest)
#include "rename_test.moc"
