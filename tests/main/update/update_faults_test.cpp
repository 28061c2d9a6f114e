// "Check for updates" on a full or failing disk: for N = 1, 2, ... the Nth
// file call of one kind fails, in the transfer library's download of the
// part file or in the hand-over that follows it, until an update makes
// fewer calls of that kind. Each time the update either ends whole (a
// complete, verified, executable HarvelX with HarvelX.sig beside it) or
// leaves none of HarvelX, HarvelX.part and HarvelX.sig and says so: the
// transfer window in its error state, or the message that the program
// folder is not writable.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "road.h"
#include "site.h"
#include "support/failurepoint.h"
#include "update/updatecommand.h"

using namespace harvel::update;
using namespace harvel::test;

namespace {

// What a failed update shows: the transfer window's error state, or the
// message of a hand-over that could not be done.
bool failureShown(const Road& road, const Site& site) {
    if (!road.messages.isEmpty() && road.messages.last() == UpdateCommand::folderNotWritableText(site.folder.path()))
        return !road.window() || !road.window()->isVisible();
    const QStringList log = road.log();
    return road.window() && road.window()->isVisible() && road.window()->isEnabled() && !road.window()->ftpDone() &&
           log.indexOf(QRegularExpression("^Error:     \\d+$")) > 0;
}

}  // namespace

class UpdateFaultsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ConfigFolder> config_;

private slots:
    void initTestCase() { config_ = std::make_unique<ConfigFolder>(); }

    void aFailingFileCallLeavesTheWholeUpdateOrNone_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("error");
        QTest::newRow("open") << int(FileCall::Open) << EIO;
        QTest::newRow("write, disk full") << int(FileCall::Write) << ENOSPC;
        QTest::newRow("write") << int(FileCall::Write) << EIO;
        QTest::newRow("sync") << int(FileCall::Sync) << EIO;
        QTest::newRow("close") << int(FileCall::Close) << EIO;
        QTest::newRow("mode") << int(FileCall::Mode) << EPERM;
        QTest::newRow("rename") << int(FileCall::Rename) << EIO;
        QTest::newRow("unlink") << int(FileCall::Unlink) << EIO;
    }
    void aFailingFileCallLeavesTheWholeUpdateOrNone() {
        QFETCH(int, kind);
        QFETCH(int, error);
        const FileCall call = FileCall(kind);
        Site site;  // one server for every run
        QVERIFY(site.http->port() > 0 && site.ftp->port() > 0);
        const QByteArray signature = site.maker.sign(site.program);
        const QString program = site.path("HarvelX"), part = site.path("HarvelX.part"),
                      signatureFile = site.path("HarvelX.sig");
        FailurePoint point;
        int n = 1;
        for (;; ++n) {
            const QByteArray name = QByteArray("call ") + QByteArray::number(n) + " of kind " + nameOf(call) + " fails";
            point.arm(call, n, error);
            Road road(site, site.maker);
            road.command.fileCalls = &point;
            QVERIFY2(road.run() && road.window(), name);
            passwordBox(road.window())->setText(site.password);
            downloadButton(road.window())->click();
            QVERIFY2(road.settle(), name);
            QVERIFY2(!QFile::exists(part), name);
            if (road.ends > 0) {
                // Only the removal of an earlier signature may fail unseen:
                // the signature is then made as a new file or not at all.
                QVERIFY2(!point.failed() || call == FileCall::Unlink, name);
                QVERIFY2(road.ends == 1 && road.messages == QStringList{"Do you want to update ?"}, name);
                QVERIFY2(readFile(program) == site.program && QFileInfo(program).isExecutable(), name);
                QVERIFY2(readFile(signatureFile) == signature, name);
                QVERIFY2(site.renameRan(), name);
            } else {
                QVERIFY2(point.failed(), name);
                QVERIFY2(failureShown(road, site), qPrintable(name + ": " + road.log().join('|').toUtf8()));
                QVERIFY2(!QFile::exists(program) && !QFile::exists(signatureFile), name);
                QVERIFY2(!QFile::exists(site.path("rename-ran")), name);
            }
            QFile::remove(program);
            QFile::remove(signatureFile);
            QFile::remove(site.path("rename-ran"));
            if (point.calls(call) < n) {
                QVERIFY2(road.ends == 1, name);
                break;
            }
            QVERIFY2(n < 100, name);
        }
        QVERIFY2(n > 1, "the update makes no call of this kind");
    }
};

QTEST_MAIN(UpdateFaultsTest)
#include "update_faults_test.moc"
