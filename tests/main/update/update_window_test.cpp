// "Check for updates" in the main window: the caption, the messages through
// the dialogs, the menu entry while an update runs, a window that stays
// responsive while the marker is checked, and the end through Exit, which
// writes the settings and leaves no part of a download.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "site.h"
#include "support/started.h"
#include "support/waits.h"
#include "update/transferwindow.h"
#include "update/updatecommand.h"

using namespace harvel;
using namespace harvel::test;

namespace {

// Runs "Check for updates" end to end on a started main window against a Site fixture, then checks
// the window caption, the recorded dialog texts and titles, the menu entry's enabled state, the
// transfer form and the files in the program folder. The Window fixture must set up the update
// command before any check: it sets the key parsed from the site's maker, replaces the FTP and
// marker limits, and calls placeStandInRename on the program folder. Its check() triggers the menu
// entry and then waits, up to kEventWaitMs, for checkingMarker() to turn false. Queued dialog
// answers must be set before check(), because the question is asked during it.
struct Window {
    Started started;
    // This relies on member order: started is declared first, so it is already constructed when
    // updateAction reads it.
    QAction* menuEntry = updateAction(started);

    explicit Window(const Site& site) {
        auto& command = started.window->updateCommand();
        // This setup runs in the constructor, so every check the test makes uses this key and
        // these limits.
        command.trustedKey = update::parsePublicKey(site.maker.hex());
        command.ftpLimits = kPatientFtpLimits;
        command.markerLimits = kPatientMarkerLimits;
        // This is placed in the program folder before any download; the Exit test later asks
        // standInRenameRan about the same folder.
        placeStandInRename(started.folder.path());
    }
    // "Check for updates", waiting (bounded) for the marker's answer.
    bool check() const {
        menuEntry->trigger();
        auto& command = started.window->updateCommand();
        // qWaitFor returns false if the marker is still being checked after kEventWaitMs, so
        // QVERIFY(w.check()) fails instead of blocking the test.
        return QTest::qWaitFor([&] { return !command.checkingMarker(); }, kEventWaitMs);
    }
    // This is null while no transfer window with object name "Form1" exists, which is how the
    // tests show that none was opened.
    update::TransferWindow* form() const { return started.window->findChild<update::TransferWindow*>("Form1"); }
    QStringList titles() const {
        QStringList out;
        // The titles come back in the order the dialogs were shown, so they line up index by index
        // with dialogs.texts().
        for (const auto& s : started.dialogs.shown) out << s.title;
        return out;
    }
};

}  // namespace

class UpdateWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ConfigFolder> config_;

private slots:
    // One config folder is made before the first test and kept for the whole run.
    void initTestCase() { config_ = std::make_unique<ConfigFolder>(); }

    void anUpdateEndsHarvelThroughExitWithTheSettingsWritten() {
        Site site;
        Window w(site);
        QVERIFY(w.started.loaded && w.menuEntry);
        // The box is changed before the check, so a later "7" in the saved file shows that the
        // settings were written from the window as it stood at exit.
        printLactateWidthBox(w.started)->setText("7");  // the first line of the settings file
        // This is the answer to the single "Do you want to update ?" question.
        w.started.dialogs.answers = {Answer::Yes};
        QVERIFY(w.check());
        QCOMPARE(w.started.window->windowTitle(), QString());
        QCOMPARE(w.started.dialogs.texts(), QStringList{"Do you want to update ?"});
        QCOMPARE(w.titles(), QStringList{"Update available !"});
        QVERIFY(w.form() && w.form()->isVisible());
        // The menu entry must stay disabled for as long as the transfer form is open.
        QVERIFY2(!w.menuEntry->isEnabled(), "no second update while one runs");
        passwordBox(w.form())->setText(site.password);
        downloadButton(w.form())->click();
        // The wait also ends if a second dialog appears, so a failure message stops it early and
        // the text comparison below then reports it.
        QVERIFY(QTest::qWaitFor([&] { return w.started.ends > 0 || w.started.dialogs.shown.size() > 1; }, kEventWaitMs));
        QCOMPARE(w.started.dialogs.texts(), QStringList{"Do you want to update ?"});
        QCOMPARE(w.started.ends, 1);
        QVERIFY(w.started.window->ended());
        QCOMPARE(w.started.savedLines().value(0).trimmed(), QString("7"));
        // The downloaded program has to match the site's bytes exactly.
        QCOMPARE(readFile(w.started.folder.path("HarvelX")), site.program);
        QVERIFY(standInRenameRan(w.started.folder.path()));
        // The typed password must not end up in the settings file written at exit.
        QVERIFY(!w.started.folder.read("def4.txt").contains(site.password.toUtf8()));
    }

    // Row "no update": with no marker offered, a single "No updates available !" message appears
    // under the title "Harvel". Row "answer No": with a marker but no queued answer, only the
    // question appears.
    void withoutAnUpdateTheCaptionIsEmptiedAndHarvelGoesOn_data() {
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("no update") << false << QStringList{"No updates available !"} << QStringList{"Harvel"};
        QTest::newRow("answer No") << true << QStringList{"Do you want to update ?"}
                                   << QStringList{"Update available !"};
    }
    void withoutAnUpdateTheCaptionIsEmptiedAndHarvelGoesOn() {
        QFETCH(bool, marker);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, titles);
        Offer offer;
        offer.marker = marker;
        Site site(offer);
        Window w(site);
        // This snapshot is taken before the check; the byte comparison at the end shows the check
        // wrote nothing to the settings.
        const QByteArray settings = w.started.folder.read("def4.txt");
        QVERIFY(w.check());
        QCOMPARE(w.started.window->windowTitle(), QString());
        QCOMPARE(w.started.dialogs.texts(), texts);
        QCOMPARE(w.titles(), titles);
        QVERIFY(!w.form());
        QVERIFY(w.menuEntry->isEnabled());
        QCOMPARE(w.started.ends, 0);
        QCOMPARE(w.started.folder.read("def4.txt"), settings);
    }

    void closingTheTransferWindowGivesTheMenuEntryBack() {
        Site site;
        Window w(site);
        w.started.dialogs.answers = {Answer::Yes};
        QVERIFY(w.check());
        QVERIFY(w.form());
        QVERIFY(!w.menuEntry->isEnabled());
        // close() returns true when the form accepts closing; enabling the menu entry must follow
        // right away.
        QVERIFY(w.form()->close());
        QVERIFY(w.menuEntry->isEnabled());
        QCOMPARE(w.started.ends, 0);
    }

    // A web root that does not answer: the window goes on handling events
    // while the marker is checked and the menu entry waits (the check's time
    // limits outlast the test's looking); the server going away then ends
    // the check. A second check, against a server that never answers, ends
    // at its time limit.
    void theWindowStaysResponsiveWhileTheMarkerIsChecked() {
        Site site;
        SilentServer silent;
        // Only the web root is pointed at the silent server; the FTP base stays as the site set
        // it.
        site.writeSettings(QString("http://127.0.0.1:%1/").arg(silent.port()), site.ftp->base());
        Window w(site);
        auto& command = w.started.window->updateCommand();
        w.menuEntry->trigger();
        QVERIFY(command.checkingMarker());
        QVERIFY2(!w.menuEntry->isEnabled(), "no second check while one runs");
        bool timerRan = false;
        // A 10 ms timer that fires proves the event loop kept running while the check was still
        // open.
        QTimer::singleShot(10, [&] { timerRan = true; });
        QVERIFY(QTest::qWaitFor([&] { return timerRan; }, kEventWaitMs));
        QVERIFY2(command.checkingMarker(), "events were handled while the marker was still being checked");
        QVERIFY(w.started.dialogs.shown.empty());
        // Stopping the server drops the pending request, and the check must end with the "No
        // updates" message.
        silent.stop();
        QVERIFY(QTest::qWaitFor([&] { return !command.checkingMarker(); }, kEventWaitMs));
        QCOMPARE(w.started.dialogs.texts(), QStringList{"No updates available !"});
        QVERIFY(w.menuEntry->isEnabled());
        QCOMPARE(w.started.window->windowTitle(), QString());

        SilentServer never;
        site.writeSettings(QString("http://127.0.0.1:%1/").arg(never.port()), site.ftp->base());
        // The limits are replaced before this second check, so this check ends at its limit within
        // check()'s bounded wait.
        command.markerLimits = {500, 1000};
        // The designed caption is put back so that the final compare shows the timed-out check
        // itself emptied it.
        w.started.window->setWindowTitle("Harvel Morrow");
        QVERIFY(w.check());
        QCOMPARE(w.started.dialogs.texts(),
                 (QStringList{"No updates available !", update::UpdateCommand::timedOutText()}));
        QVERIFY(w.menuEntry->isEnabled());
        QCOMPARE(w.started.window->windowTitle(), QString());
    }

    // Ending Harvel while the program file arrives leaves no part of it.
    void endingHarvelDuringADownloadRemovesThePartFile() {
        Offer slow;
        // The download stalls partway, so the part file exists and is still growing when the
        // window is closed.
        slow.stallAfter = 50000;
        Site site(slow);
        Window w(site);
        w.started.dialogs.answers = {Answer::Yes};
        QVERIFY(w.check());
        QVERIFY(w.form());
        passwordBox(w.form())->setText(site.password);
        downloadButton(w.form())->click();
        const QString part = w.started.folder.path("HarvelX.part");
        // This waits until some of the program has arrived in the part file.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(part).size() > 0; }, kEventWaitMs));
        // Closing the main window mid-download must end the program exactly once and leave neither
        // the part file nor a finished file.
        w.started.window->close();
        QCOMPARE(w.started.ends, 1);
        QVERIFY(!QFile::exists(part));
        QVERIFY(!QFile::exists(w.started.folder.path("HarvelX")));
    }

    void untilTheSettingsAreSetTheMenuEntrySaysSo() {
        QFile::remove(update::updateSettingsPath());
        Site site;
        // The file is removed again after the Site is built, so no settings file exists when the
        // check runs.
        QFile::remove(update::updateSettingsPath());
        Window w(site);
        QVERIFY(w.check());
        QCOMPARE(w.started.dialogs.texts(),
                 QStringList{update::UpdateCommand::settingsMissingText(update::updateSettingsPath())});
        QCOMPARE(w.titles(), QStringList{"Harvel"});
        // Unlike the other outcomes, a missing settings file leaves the caption as designed.
        QCOMPARE(w.started.window->windowTitle(), QString("Harvel Morrow"));
    }
};

QTEST_MAIN(UpdateWindowTest)
#include "update_window_test.moc"
