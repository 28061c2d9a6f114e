// Start-up and Exit over settings files that are not as Exit writes them: an
// overlong line, bytes that are not UTF-8, something that is no regular file,
// a database path that cannot stand on one line, the leftover of a write
// that was ended midway, and a write that fails.
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <cstdio>
#include <cstring>
#include <functional>

#include "support/failurepoint.h"
#include "support/filebytes.h"
#include "support/started.h"
#include "window/mainwindow.h"

using namespace harvel;
using harvel::test::FailurePoint;
using harvel::test::FakeDialogs;
using harvel::test::FileCall;
using harvel::test::linesOf;
using harvel::test::ProgramFolder;
using harvel::test::Started;

namespace {

// The shipped file with line `line` (1-based) replaced by `bytes`.
QByteArray shippedWith(int line, const QByteArray& bytes) {
    QList<QByteArray> lines = ProgramFolder().read("def4.txt").split('\n');
    lines[line - 1] = bytes + "\r";
    return lines.join('\n');
}

// What the program writes to its standard error while `run` runs.
QByteArray standardErrorOf(const std::function<void()>& run) {
    QTemporaryFile capture;
    if (!capture.open()) return "(standard error not captured)";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void longFirstLineKeepsTheOtherLines();
    void bytesThatAreNotUtf8SurviveExit();
    void onlyARegularFileIsRead_data();
    void onlyARegularFileIsRead();
    void pathWithALineBreakIsNotStored();
    void startUpRemovesWhatAnEndedWriteLeft();
    void aFailedWriteAtExitKeepsThePreviousFile();
};

void SettingsFileTest::longFirstLineKeepsTheOtherLines() {
    const QByteArray plain = shippedWith(26, "/data/Stable/Test.mdb");
    QByteArray written;
    {
        Started s(&plain);
        s.window->exitProgram();
        written = s.folder.read("def4.txt");
    }
    const QByteArray file = QByteArray(plain).replace(0, 3, QByteArray(1 << 20, '7'));
    Started s(&file);
    QVERIFY(s.loaded);
    QCOMPARE(printHeartRateWidthBox(s)->text(), QString("4"));
    QCOMPARE(screenOtherHeartRateColourBox(s)->text(), QString("14"));
    QCOMPARE(screenSpeedAxisColourBox(s)->text(), QString("7"));
    QCOMPARE(s.window->records().databasePath(), QString("/data/Stable/Test.mdb"));
    s.window->exitProgram();
    // Every line after the first as Exit writes it after the plain file.
    const QList<QByteArray> before = linesOf(written), after = linesOf(s.folder.read("def4.txt"));
    QCOMPARE(after.size(), 28);
    QCOMPARE(after.mid(1), before.mid(1));
}

void SettingsFileTest::bytesThatAreNotUtf8SurviveExit() {
    const QByteArray latin1Path = "/data/H\xe4st/Test.mdb";
    const QByteArray latin1Folder = "/data/\xc5r 2019/";
    QByteArray file = shippedWith(26, latin1Path);
    file = linesOf(file).mid(0, 26).join("\r\n") + "\r\n" + latin1Folder + "\r\n 7 \r\n";
    {
        Started s(&file);
        s.window->exitProgram();
        const QList<QByteArray> lines = linesOf(s.folder.read("def4.txt"));
        QCOMPARE(lines[25], latin1Path);
        QCOMPARE(lines[26], latin1Folder);
    }
    // A path the user chose since is written anew.
    Started s(&file);
    s.window->records().setDatabasePath("/data/Ny/Test.mdb");
    s.window->exitProgram();
    QCOMPARE(linesOf(s.folder.read("def4.txt"))[25], QByteArray("/data/Ny/Test.mdb"));
}

void SettingsFileTest::onlyARegularFileIsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void SettingsFileTest::onlyARegularFileIsRead() {
    QFETCH(QString, kind);
    ProgramFolder folder(false);
    QFile::remove(folder.path("def4.txt"));
    const QByteArray path = QFile::encodeName(folder.path("def4.txt"));
    if (kind == "fifo")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(folder.path("def4.txt")));
    FakeDialogs dialogs;
    MainWindow w(folder.path());
    w.setProgramEnd([] {});
    QVERIFY(!w.load());
    QCOMPARE(dialogs.texts(), QStringList{"def4.txt missing !"});
}

void SettingsFileTest::pathWithALineBreakIsNotStored() {
    const QByteArray file = shippedWith(26, "/data/Old/Test.mdb");
    Started s(&file);
    s.window->records().setDatabasePath("/data/New\nfolder/Test.mdb");
    s.window->exitProgram();
    QCOMPARE(s.dialogs.shown.size(), std::size_t(1));
    QVERIFY(s.dialogs.texts()[0].contains("database path"));
    const QList<QByteArray> lines = linesOf(s.folder.read("def4.txt"));
    QCOMPARE(lines.size(), 28);
    QCOMPARE(lines[25], QByteArray("/data/Old/Test.mdb"));
}

// A write of the settings ended by a kill leaves its temporary file beside
// def4.txt; the next start removes it, and only it.
void SettingsFileTest::startUpRemovesWhatAnEndedWriteLeft() {
    ProgramFolder folder;
    folder.write("def4.txt.harvel-Xq7zK2", "half a settings file");
    folder.write("def4.txt.Xq7zK2", "the user's own");
    FakeDialogs dialogs;
    MainWindow w(folder.path());
    w.setProgramEnd([] {});
    QVERIFY(w.load());
    QVERIFY(!QFile::exists(folder.path("def4.txt.harvel-Xq7zK2")));
    QVERIFY(QFile::exists(folder.path("def4.txt.Xq7zK2")));
    QVERIFY(QFile::exists(folder.path("def4.txt")));
}

// Exit on a full disk: one message names the file and the reason, the
// previous file stays byte for byte with nothing beside it, and the program
// ends all the same. (Every failing call of the write: replacefile_test.cpp.)
void SettingsFileTest::aFailedWriteAtExitKeepsThePreviousFile() {
    FailurePoint point;
    const QByteArray file = shippedWith(26, "/data/Old/Test.mdb");
    Started s(&file);
    QVERIFY(s.loaded);
    s.window->records().setDatabasePath("/data/New/Test.mdb");
    point.arm(FileCall::Write, 1, ENOSPC);
    s.window->setFileCalls(point);
    const QByteArray said = standardErrorOf([&] { s.window->exitProgram(); });
    QVERIFY(point.failed());
    QCOMPARE(s.dialogs.texts(),
             QStringList{MainWindow::settingsNotWrittenText(s.folder.path("def4.txt"), std::strerror(ENOSPC))});
    QVERIFY2(s.dialogs.texts()[0].contains(s.folder.path("def4.txt")), qPrintable(s.dialogs.texts()[0]));
    QVERIFY2(said.isEmpty(), said);
    QCOMPARE(s.folder.read("def4.txt"), file);
    QCOMPARE(QDir(s.folder.path()).entryList({"def4.txt*"}, QDir::Files | QDir::Hidden), QStringList{"def4.txt"});
    QCOMPARE(s.ends, 1);
}

QTEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
