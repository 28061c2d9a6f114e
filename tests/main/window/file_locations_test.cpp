// Where Harvel keeps its files: a program folder the user cannot write (its
// files stay untouched, the user's settings and default database are the
// user's own), one the user can write (everything stays in it), two runs
// on one settings file, a settings file that is a link, and the failures
// start-up, Exit and Create tell.
//
// The tests of an ordinary user run the program as one: as root (as CI
// runs) through setpriv or runuser, in a process of its own that is this
// program again (main() below), copied into a program folder of root's.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "core/filelocations.h"
#include "records/database.h"
#include "support/environment.h"
#include "support/eventwait.h"
#include "support/failurepoint.h"
#include "support/faultvfs.h"
#include "support/filebytes.h"
#include "support/processes.h"
#include "support/started.h"
#include "window/mainwindow.h"
#include "window/programstyle.h"

using namespace harvel;
using namespace harvel::test;

namespace {

constexpr const char* kAsOrdinaryUser = "--as-ordinary-user";

// Every entry below `folder` with a digest of its bytes: what a run may not
// change.
QStringList contentsOf(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << QDir(folder).relativeFilePath(path) + " " +
                   QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256).toHex();
    }
    out.sort();
    return out;
}

QStringList storedNames(const QString& database) {
    std::vector<records::TestRecord> rows;
    records::TestDatabase(database.toStdString()).readAll(rows);
    QStringList names;
    for (const records::TestRecord& r : rows) names << QString::fromStdString(r.text(records::Field::Name));
    return names;
}

// A home folder for the user of a test, with the desktop's folders set in
// the environment while it lives.
// A window that made the data folder current leaves it again with the home.
struct UserHome {
    QTemporaryDir dir;
    Environment desktop;
    QString before = QDir::currentPath();
    UserHome() {
        desktop.set("XDG_CONFIG_HOME", QFile::encodeName(config()).constData());
        desktop.set("XDG_DATA_HOME", QFile::encodeName(data()).constData());
    }
    ~UserHome() {
        if (QDir::currentPath().startsWith(dir.path())) QDir::setCurrent(before);
    }
    QString path(const QString& name = QString()) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }
    QString config() const { return path(".config"); }
    QString data() const { return path(".local/share"); }
    QString settingsFile() const { return config() + "/Harvel/def4.txt"; }
    QString dataFolder() const { return data() + "/Harvel"; }
    UserFolders folders() const { return {(config() + "/Harvel").toStdString(), dataFolder().toStdString()}; }
};

// A program folder as this user finds it: writable or not.
FileLocations locationsOf(const ProgramFolder& program, const UserHome& home, bool own) {
    return fileLocations(program.path().toStdString(), own, home.folders());
}

std::unique_ptr<MainWindow> started(const FileLocations& at) {
    auto w = std::make_unique<MainWindow>(at);
    w->setProgramEnd([] {});
    return w;
}

// An ordinary user this test can run as, and how.
struct OrdinaryUser {
    QString skipReason;  // empty when one can be had
    uid_t uid = 0;
    gid_t gid = 0;
    // The command that runs a program as the user (before the program).
    QStringList command;

    static OrdinaryUser find() {
        OrdinaryUser u;
        if (::geteuid() != 0) {  // this is one already
            u.uid = ::geteuid();
            u.gid = ::getegid();
            return u;
        }
        const passwd* nobody = ::getpwnam("nobody");
        u.uid = nobody ? nobody->pw_uid : 65534;
        u.gid = nobody ? nobody->pw_gid : 65534;
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        const QString runuser = QStandardPaths::findExecutable("runuser");
        if (!setpriv.isEmpty())
            u.command = {setpriv, QString("--reuid=%1").arg(u.uid), QString("--regid=%1").arg(u.gid), "--clear-groups", "--"};
        else if (!runuser.isEmpty() && nobody)
            u.command = {runuser, "-m", "-u", "nobody", "--"};
        else
            u.skipReason = "running as root without setpriv, or without runuser and a user \"nobody\": no ordinary user";
        return u;
    }
    bool isRoot() const { return !command.isEmpty(); }
};

// A program folder of root's (or, for an ordinary user, one made read-only)
// and a home for the ordinary user, both below one temporary folder.
struct ForeignProgramFolder {
    QTemporaryDir base;
    const OrdinaryUser& user;
    explicit ForeignProgramFolder(const OrdinaryUser& u) : user(u) {
        QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7755));
        QDir(base.path()).mkpath("program");
        QDir(base.path()).mkpath("home/runtime");
        if (user.isRoot()) {
            for (const char* sub : {"home", "home/runtime"})
                if (::chown(QFile::encodeName(base.filePath(sub)).constData(), user.uid, user.gid) != 0) qWarning("chown");
        }
        ::chmod(QFile::encodeName(base.filePath("home/runtime")).constData(), 0700);
    }
    QString program(const QString& name = QString()) const {
        return name.isEmpty() ? base.filePath("program") : base.filePath("program/" + name);
    }
    QString home(const QString& name = QString()) const {
        return name.isEmpty() ? base.filePath("home") : base.filePath("home/" + name);
    }
    bool place(const QString& from, const QString& name, bool executable) const {
        return QFile::copy(from, program(name)) &&
               QFile::setPermissions(program(name), QFileDevice::Permissions(executable ? 0x7755 : 0x6444));
    }
    // The files that ship beside the program: def4.txt and the logo.
    bool placeShippedFiles() const {
        return place(HARVEL_SOURCE_DIR "/assets/def4.txt", "def4.txt", false) &&
               place(HARVEL_SOURCE_DIR "/assets/Harvel_Logo.bmp", "Harvel_Logo.bmp", false);
    }
    // What is in the program folder is done: an ordinary user who made it
    // can no longer write it.
    void close() const {
        if (!user.isRoot()) QFile::setPermissions(program(), QFileDevice::Permissions(0x5555));
    }
    ~ForeignProgramFolder() { QFile::setPermissions(program(), QFileDevice::Permissions(0x7700)); }

    // Starts the folder's program `name` as the user, in their home, with
    // the desktop's folders there; what it says goes into one channel.
    void start(QProcess& run, const QString& name, const QStringList& arguments) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("XDG_CONFIG_HOME", home(".config"));
        env.insert("XDG_DATA_HOME", home(".local/share"));
        env.insert("XDG_RUNTIME_DIR", home("runtime"));
        env.insert("TMPDIR", home());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(home());
        run.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList command = user.command + QStringList{program(name)} + arguments;
        run.start(command.first(), command.mid(1));
    }
};

}  // namespace

// The half of the ordinary user's test that runs as that user, in the copy
// of this program in the program folder it cannot write.
class AsOrdinaryUser : public QObject {
    Q_OBJECT
private slots:
    void firstStart();
    void startAgain();
};

void AsOrdinaryUser::firstStart() {
    FakeDialogs dialogs;
    const QString home = QDir::homePath();
    MainWindow w(QCoreApplication::applicationDirPath());
    w.setProgramEnd([] {});
    const FileLocations& at = w.fileLocations();
    QVERIFY(!at.ownProgramFolder);
    QVERIFY(w.load());
    QCOMPARE(QString::fromStdString(at.settingsFile), home + "/.config/Harvel/def4.txt");
    QCOMPARE(bytesOf(QString::fromStdString(at.settingsFile)), bytesOf(QString::fromStdString(at.shippedSettingsFile)));
    const QString start = home + "/.local/share/Harvel/Start.mdb";
    QCOMPARE(w.records().databasePath(), start);
    QVERIFY(records::TestDatabase(start.toStdString()).check().ok());
    typeTestToSave(&w, "Bella");
    saveWorkButton(&w)->click();
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(storedNames(start), QStringList{"Bella"});
    // A database of the user's own, chosen by making it.
    createDatabaseAction(&w)->trigger();
    createPathBox(&w)->setText(home + "/Stable");
    createButton(&w)->click();
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(w.records().databasePath(), home + "/Stable.mdb");
    typeTestToSave(&w, "Castor");
    saveWorkButton(&w)->click();
    QCOMPARE(dialogs.texts(), QStringList());
    screenSpeedAxisColourBox(&w)->setText("3");
    w.heartRateState().lastHrmFolder = home + "/hrm/";
    w.exitProgram();
    QCOMPARE(dialogs.texts(), QStringList());
}

void AsOrdinaryUser::startAgain() {
    FakeDialogs dialogs;
    const QString home = QDir::homePath();
    MainWindow w(QCoreApplication::applicationDirPath());
    w.setProgramEnd([] {});
    QVERIFY(w.load());
    QCOMPARE(screenSpeedAxisColourBox(&w)->text(), QString("3"));
    QCOMPARE(w.records().databasePath(), home + "/Stable.mdb");
    QCOMPARE(w.heartRateState().lastHrmFolder, home + "/hrm/");
    QCOMPARE(storedNames(home + "/Stable.mdb"), QStringList{"Castor"});
    QCOMPARE(storedNames(home + "/.local/share/Harvel/Start.mdb"), QStringList{"Bella"});
    w.exitProgram();
    QCOMPARE(dialogs.texts(), QStringList());
}

class FileLocationsTest : public QObject {
    Q_OBJECT
private slots:
    void anOrdinaryUserKeepsTheSettingsAndWritesNothingIntoTheProgramFolder();
    void harvelStartedByAnOrdinaryUserMakesTheUsersFilesOnly();
    void aProgramFolderNotTheUsersStartsInTheUsersFolders();
    void erasingTheLastDatabaseOfTheDataFolderKeepsTheFolder();
    void aProgramFolderTheUserCanWriteKeepsEverything();
    void withoutADef4TxtHarvelDoesNotStart_data();
    void withoutADef4TxtHarvelDoesNotStart();
    void aDefaultDatabaseThatCannotBeMadeIsToldOnce();
    void exitThatCannotWriteSaysWhereAndWhy();
    void twoRunsOnOneSettingsFileKeepBothChanges_data();
    void twoRunsOnOneSettingsFileKeepBothChanges();
    void aLinkedSettingsFileIsWrittenThrough();
    void aFailedCreateKeepsTheCurrentDatabase_data();
    void aFailedCreateKeepsTheCurrentDatabase();
};

// The whole road as an ordinary user of an install of root's: start, Save,
// Create, Exit, start again; the program folder stays byte for byte.
void FileLocationsTest::anOrdinaryUserKeepsTheSettingsAndWritesNothingIntoTheProgramFolder() {
    const OrdinaryUser user = OrdinaryUser::find();
    if (!user.skipReason.isEmpty()) QSKIP(qPrintable(user.skipReason));
    ForeignProgramFolder folder(user);
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY(folder.place(QCoreApplication::applicationFilePath(), self, true));
    QVERIFY(folder.placeShippedFiles());
    folder.close();
    const QStringList before = contentsOf(folder.program());

    for (const char* step : {"firstStart", "startAgain"}) {
        QProcess run;
        folder.start(run, self, {kAsOrdinaryUser, step});
        QVERIFY2(run.waitForFinished(kEventWaitMs), step);
        const QByteArray said = run.readAll();
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, said.constData());
    }
    QCOMPARE(contentsOf(folder.program()), before);
    const QList<QByteArray> saved = linesOf(bytesOf(folder.home(".config/Harvel/def4.txt")));
    QCOMPARE(saved.size(), 28);
    QCOMPARE(saved[25], QFile::encodeName(folder.home("Stable.mdb")));
    QCOMPARE(saved[26], QFile::encodeName(folder.home("hrm/")));
    QCOMPARE(saved[27], QByteArray(" 3 "));
}

// The program itself, started by an ordinary user from a program folder of
// root's: its first start copies def4.txt and makes Start.mdb in the user's
// folders, and leaves the program folder as it was.
void FileLocationsTest::harvelStartedByAnOrdinaryUserMakesTheUsersFilesOnly() {
    const OrdinaryUser user = OrdinaryUser::find();
    if (!user.skipReason.isEmpty()) QSKIP(qPrintable(user.skipReason));
    ForeignProgramFolder folder(user);
    QVERIFY(folder.place(HARVEL_PROGRAM_FOLDER "/Harvel", "Harvel", true));
    QVERIFY(folder.placeShippedFiles());
    folder.close();
    const QStringList before = contentsOf(folder.program());

    QProcess harvel;
    folder.start(harvel, "Harvel", {});
    QVERIFY(harvel.waitForStarted(kEventWaitMs));
    const QString settings = folder.home(".config/Harvel/def4.txt"), start = folder.home(".local/share/Harvel/Start.mdb");
    const bool made = QTest::qWaitFor(
        [&] { return harvel.state() != QProcess::Running || (QFile::exists(settings) && QFile::exists(start)); },
        kEventWaitMs);
    const bool running = harvel.state() == QProcess::Running;
    harvel.kill();
    harvel.waitForFinished(kEventWaitMs);
    // A runuser that forks leaves the program a child of its own.
    QVERIFY(endProcessesRunning(folder.program("Harvel")));
    QVERIFY2(made && running, harvel.readAll().constData());
    QCOMPARE(bytesOf(settings), bytesOf(HARVEL_SOURCE_DIR "/assets/def4.txt"));
    QVERIFY(records::TestDatabase(start.toStdString()).check().ok());
    QCOMPARE(contentsOf(folder.program()), before);
}

// In-process, with the program folder not the user's: the first start
// copies def4.txt, makes Start.mdb in the data folder and starts the lists
// and Create there; Exit writes the user's file alone.
void FileLocationsTest::aProgramFolderNotTheUsersStartsInTheUsersFolders() {
    ProgramFolder program;
    UserHome home;
    const QStringList before = contentsOf(program.path());
    FakeDialogs dialogs;
    {
        auto w = started(locationsOf(program, home, false));
        QVERIFY(w->load());
        QCOMPARE(bytesOf(home.settingsFile()), program.read("def4.txt"));
        QCOMPARE(w->records().databasePath(), home.dataFolder() + "/Start.mdb");
        QCOMPARE(w->records().databaseFolder(), home.dataFolder() + "/");
        QCOMPARE(w->fileList().folder(), home.dataFolder());
        QCOMPARE(createPathBox(w.get())->text(), home.dataFolder() + "/Start");
        QCOMPARE(QDir::currentPath(), QFileInfo(home.dataFolder()).canonicalFilePath());
        typeTestToSave(w.get(), "Bella");
        saveWorkButton(w.get())->click();
        QCOMPARE(storedNames(home.dataFolder() + "/Start.mdb"), QStringList{"Bella"});
        screenSpeedAxisColourBox(w.get())->setText("3");
        w->exitProgram();
    }
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(linesOf(bytesOf(home.settingsFile())).value(27), QByteArray(" 3 "));
    QCOMPARE(contentsOf(program.path()), before);
    // The next start reads the user's file; a new release's defaults in the
    // program folder change nothing of it.
    program.write("def4.txt", program.read("def4.txt").replace(" 7 \r\n", " 9 \r\n"));
    auto again = started(locationsOf(program, home, false));
    QVERIFY(again->load());
    QCOMPARE(screenSpeedAxisColourBox(again.get())->text(), QString("3"));
    QCOMPARE(again->records().databasePath(), home.dataFolder() + "/Start.mdb");
    QCOMPARE(createPathBox(again.get())->text(), home.dataFolder() + "/Start");
}

// "Erase" of the last database in the data folder deletes the file and
// keeps the folder, as it keeps the program folder, which holds the program.
void FileLocationsTest::erasingTheLastDatabaseOfTheDataFolderKeepsTheFolder() {
    ProgramFolder program;
    UserHome home;
    FakeDialogs dialogs;
    auto w = started(locationsOf(program, home, false));
    QVERIFY(w->load());
    databaseListAction(w.get())->trigger();
    QCOMPARE(fileList(w.get())->count(), 1);
    fileList(w.get())->setCurrentRow(0);
    dialogs.answers = {Answer::Yes};
    eraseFileButton(w.get())->click();
    QVERIFY(!QFileInfo::exists(home.dataFolder() + "/Start.mdb"));
    QVERIFY(QFileInfo(home.dataFolder()).isDir());
    QCOMPARE(w->fileList().folder(), home.dataFolder());
    QVERIFY(fileListFrame(w.get())->isVisibleTo(w.get()));
}

// A user who can write the program folder, root in the build folder
// included, keeps everything there: the desktop's folders get nothing.
void FileLocationsTest::aProgramFolderTheUserCanWriteKeepsEverything() {
    ProgramFolder program;
    UserHome home;
    FakeDialogs dialogs;
    {
        MainWindow w(program.path());
        w.setProgramEnd([] {});
        QVERIFY(w.fileLocations().ownProgramFolder);
        QVERIFY(w.load());
        QCOMPARE(w.records().databasePath(), program.path("Start.mdb"));
        QCOMPARE(w.fileList().folder(), program.path());
        typeTestToSave(&w, "Bella");
        saveWorkButton(&w)->click();
        screenSpeedAxisColourBox(&w)->setText("3");
        w.exitProgram();
    }
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(storedNames(program.path("Start.mdb")), QStringList{"Bella"});
    QCOMPARE(linesOf(program.read("def4.txt")).value(27), QByteArray(" 3 "));
    QVERIFY(!QFileInfo::exists(home.config()));
    QVERIFY(!QFileInfo::exists(home.data()));
}

void FileLocationsTest::withoutADef4TxtHarvelDoesNotStart_data() {
    QTest::addColumn<bool>("own");
    QTest::newRow("program folder the user's") << true;
    QTest::newRow("program folder not the user's") << false;
}

// No def4.txt in the program folder, and none of the user's: the program
// says so, as ever, and makes nothing.
void FileLocationsTest::withoutADef4TxtHarvelDoesNotStart() {
    QFETCH(bool, own);
    ProgramFolder program(false);
    QFile::remove(program.path("def4.txt"));
    UserHome home;
    const QStringList before = contentsOf(program.path());
    FakeDialogs dialogs;
    auto w = started(locationsOf(program, home, own));
    QVERIFY(!w->load());
    QCOMPARE(dialogs.texts(), QStringList{"def4.txt missing !"});
    QCOMPARE(contentsOf(program.path()), before);
    QVERIFY(!QFileInfo::exists(home.config()));
    QVERIFY(!QFileInfo::exists(home.data()));
}

// The user's data folder cannot be made (a file stands where a folder
// should be): one message, over the window, names the default database and
// why it could not be made.
void FileLocationsTest::aDefaultDatabaseThatCannotBeMadeIsToldOnce() {
    ProgramFolder program;
    UserHome home;
    QVERIFY(QDir().mkpath(home.path(".local")));
    QFile blocker(home.data());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FakeDialogs dialogs;
    auto w = started(locationsOf(program, home, false));
    QVERIFY(w->load());
    QCOMPARE(dialogs.texts(), QStringList());  // not before the window shows
    w->show();
    const QString start = home.dataFolder() + "/Start.mdb";
    const QString expected =
        "The database " + start + " could not be created (folder " + home.dataFolder() + ": " + std::strerror(ENOTDIR) + ").";
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.texts().size(), qsizetype(1), kEventWaitMs);
    QCOMPARE(dialogs.texts()[0], expected);
    // Told once: later paints say nothing more.
    w->repaint();
    QApplication::processEvents();
    QCOMPARE(dialogs.texts().size(), qsizetype(1));
}

// Exit that cannot write the settings file says so, naming the file and
// the reason; the file stays as it was and the program ends all the same.
void FileLocationsTest::exitThatCannotWriteSaysWhereAndWhy() {
    ProgramFolder program;
    UserHome home;
    FakeDialogs dialogs;
    // The user's configuration folder is gone by Exit, and a file stands
    // where it was.
    int ends = 0;
    auto w = std::make_unique<MainWindow>(locationsOf(program, home, false));
    w->setProgramEnd([&ends] { ++ends; });
    QVERIFY(w->load());
    const QStringList before = contentsOf(program.path());
    QVERIFY(QDir(home.config()).removeRecursively());
    QFile blocker(home.config());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    screenSpeedAxisColourBox(w.get())->setText("3");
    w->exitProgram();
    QCOMPARE(dialogs.texts(), QStringList{MainWindow::settingsNotWrittenText(home.settingsFile(), std::strerror(ENOTDIR))});
    QCOMPARE(ends, 1);
    QCOMPARE(contentsOf(program.path()), before);
}

void FileLocationsTest::twoRunsOnOneSettingsFileKeepBothChanges_data() {
    QTest::addColumn<bool>("databaseFirst");
    QTest::newRow("the run that chose a database exits first") << true;
    QTest::newRow("the run that chose a colour exits first") << false;
}

// Two Harvel on one program folder: one chooses a colour and an import
// folder, the other a database; whichever exits last, def4.txt holds both.
void FileLocationsTest::twoRunsOnOneSettingsFileKeepBothChanges() {
    QFETCH(bool, databaseFirst);
    ProgramFolder program;
    FakeDialogs dialogs;
    auto colours = started(fileLocations(program.path().toStdString()));
    auto databases = started(fileLocations(program.path().toStdString()));
    QVERIFY(colours->load());
    QVERIFY(databases->load());
    screenSpeedAxisColourBox(colours.get())->setText("3");
    colours->heartRateState().lastHrmFolder = "/home/hrm/";
    const QString chosen = program.path("Stable.mdb");
    QVERIFY(records::TestDatabase(chosen.toStdString()).create().ok());
    databases->records().setDatabasePath(chosen);
    if (databaseFirst) {
        databases->exitProgram();
        colours->exitProgram();
    } else {
        colours->exitProgram();
        databases->exitProgram();
    }
    QCOMPARE(dialogs.texts(), QStringList());
    const QList<QByteArray> lines = linesOf(program.read("def4.txt"));
    QCOMPARE(lines.size(), 28);
    QCOMPARE(lines[25], chosen.toUtf8());
    QCOMPARE(lines[26], QByteArray("/home/hrm/"));
    QCOMPARE(lines[27], QByteArray(" 3 "));
}

// A def4.txt that is a link to a file elsewhere: Exit writes that file, and
// the link stays a link to it.
void FileLocationsTest::aLinkedSettingsFileIsWrittenThrough() {
    ProgramFolder program;
    QTemporaryDir shared;
    const QString target = QDir(shared.path()).filePath("harvel-settings.txt");
    QVERIFY(QFile::rename(program.path("def4.txt"), target));
    QVERIFY(QFile::link(target, program.path("def4.txt")));
    FakeDialogs dialogs;
    auto w = started(fileLocations(program.path().toStdString()));
    QVERIFY(w->load());
    screenSpeedAxisColourBox(w.get())->setText("3");
    w->exitProgram();
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(QFileInfo(program.path("def4.txt")).symLinkTarget(), target);
    QCOMPARE(linesOf(bytesOf(target)).value(27), QByteArray(" 3 "));
    QCOMPARE(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"harvel-settings.txt"});
}

void FileLocationsTest::aFailedCreateKeepsTheCurrentDatabase_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("open") << int(FileCall::Open) << EIO;
    QTest::newRow("write, disk full") << int(FileCall::Write) << ENOSPC;
    QTest::newRow("sync") << int(FileCall::Sync) << EIO;
    QTest::newRow("unlink") << int(FileCall::Unlink) << EIO;
}

// Create on a full or failing disk: for N = 1, 2, ... the Nth call of one
// kind under the database engine fails, until a Create makes fewer calls of
// that kind. Each time either the new file is there whole and current, or
// it is not there, the user is told, and the current database is the one
// before, for the next save as well.
void FileLocationsTest::aFailedCreateKeepsTheCurrentDatabase() {
    QFETCH(int, kind);
    QFETCH(int, error);
    const FileCall call = FileCall(kind);
    FailurePoint point;
    FaultVfs vfs(point);
    int n = 1;
    for (;; ++n) {
        Started s;
        MainWindow* w = s.window.get();
        const QString before = w->records().databasePath();
        const QString made = s.folder.path("Stable.mdb");
        createDatabaseAction(w)->trigger();
        createPathBox(w)->setText(s.folder.path("Stable"));
        point.arm(call, n, error);
        createButton(w)->click();
        const bool failed = point.failed();
        point.disarm();
        const bool created = QFileInfo::exists(made);
        if (created) {
            QCOMPARE(s.dialogs.texts(), QStringList());
            QCOMPARE(w->records().databasePath(), made);
            QVERIFY(records::TestDatabase(made.toStdString()).check().ok());
        } else {
            QCOMPARE(s.dialogs.texts().size(), qsizetype(1));
            QVERIFY2(s.dialogs.texts()[0].startsWith("The database Stable.mdb could not be created ("),
                     qPrintable(s.dialogs.texts()[0]));
            QCOMPARE(w->records().databasePath(), before);
            QVERIFY(createDatabasePanel(w)->isVisibleTo(w));
            // The next save goes into the database that is still current.
            s.dialogs.shown.clear();
            typeTestToSave(w, "Bella");
            saveWorkButton(w)->click();
            QCOMPARE(s.dialogs.texts(), QStringList());
            QCOMPARE(storedNames(before), QStringList{"Bella"});
            QCOMPARE(QDir(s.folder.path()).entryList({"*Stable*", ".harvel-create-*"}, QDir::Files | QDir::Hidden),
                     QStringList());
        }
        QCOMPARE(created, !failed);
        if (!failed) break;
        QVERIFY(n < 200);
    }
    QVERIFY2(n > 1, "Create makes no call of this kind");
}

// As the ordinary user, the program runs one step of AsOrdinaryUser (see the
// test above); otherwise it is the test program.
int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], kAsOrdinaryUser) == 0) {
        // Started as Harvel starts (window/main.cpp).
        prepareApplication(argc, argv);
        QApplication app(argc, argv);
        QApplication::setApplicationName("Harvel");
        setUpApplication();
        AsOrdinaryUser steps;
        char* arguments[] = {argv[0], argv[2]};
        return QTest::qExec(&steps, 2, arguments);
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    FileLocationsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "file_locations_test.moc"
