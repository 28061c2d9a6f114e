// "Check for updates" from the marker check to the hand-over, with a real
// web root and FTP server on 127.0.0.1 and a stand-in rename program in a
// temporary program folder; and the transfer window "Ftp transfer".
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <memory>

#include "road.h"
#include "servers.h"
#include "site.h"
#include "update/statelines.h"
#include "update/transferwindow.h"
#include "update/updatecommand.h"
#include "update/updatesettings.h"

using namespace harvel::update;
using namespace harvel::test;

namespace {

// Collects the path of every file, hidden ones included, in the folder and in all its subfolders,
// so a scan for leaked text also reaches files that hidden subfolders or dot-names would otherwise
// keep out.
QStringList filesUnder(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next();
    return out;
}

// Looks for the typed password in the window's log and in every file under the program folder and
// the folder that holds update.ini. Files are read as bytes, so the password is compared in its
// UTF-8 form. A failed QVERIFY returns only from this helper; the test is still marked failed.
void expectNoPasswordAnywhere(const Site& site, const Road& road) {
    QVERIFY(!road.log().join('\n').contains(site.password));
    for (const QString& folder : {site.folder.path(), QFileInfo(updateSettingsPath()).path()})
        for (const QString& file : filesUnder(folder))
            QVERIFY2(!readFile(file).contains(site.password.toUtf8()), qPrintable(file));
}

}  // namespace

// Lets Offer be a data column, so the _data slots can add it with addColumn<Offer> and the tests
// can read it back with QFETCH.
Q_DECLARE_METATYPE(Offer)

class UpdateRoadTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ConfigFolder> config_;

private slots:
    // One configuration folder serves every test in the class, so settings written by one test can
    // still be there for the next unless that test removes them.
    void initTestCase() { config_ = std::make_unique<ConfigFolder>(); }

    void settingsLiveInTheUsersConfigurationFolder() {
        QCOMPARE(updateSettingsPath(), config_->path() + "/Harvel/update.ini");
        Site::writeSettingsFile("https://example.org/harvel", "ftp.example.org", "maker", "/www/Harvel");
        const UpdateSettings s = readUpdateSettings(updateSettingsPath());
        QVERIFY(s.complete());
        QCOMPARE(s.markerUrl(), QString("https://example.org/harvel/Update.txt"));
        QCOMPARE(s.host, QString("ftp.example.org"));
        QCOMPARE(s.user, QString("maker"));
        QCOMPARE(s.remoteFile, QString("/www/Harvel"));
        // The braces give the fields in the order base URL, host, user, remote file, matching the
        // four arguments of writeSettingsFile above.
        const UpdateSettings slashed{"https://example.org/", "h", "u", "r"};
        QCOMPARE(slashed.markerUrl(), QString("https://example.org/Update.txt"));
        QFile::remove(updateSettingsPath());
        QVERIFY(!readUpdateSettings(updateSettingsPath()).complete());
    }

    // Each box has a label named after it plus "Label". The password "secret" has six characters,
    // so it shows as six asterisks. Upload starts disabled, and the bar's maximum is 1000.
    void theTransferWindowHasItsControls() {
        QTemporaryDir folder;
        TransferWindow w(folder.path(), {"http://x/", "ftp.example.org", "maker", "/www/Harvel"}, "secret");
        QCOMPARE(w.objectName(), QString("Form1"));
        QCOMPARE(w.windowTitle(), QString("Ftp transfer"));
        const std::pair<const char*, const char*> labels[] = {{"txtHost", "Host"},
                                                              {"txtUserName", "User Name"},
                                                              {"txtPassword", "Password"},
                                                              {"txtLocalFile", "Local File"},
                                                              {"txtRemoteFile", "Remote File"}};
        for (const auto& [box, caption] : labels) {
            QVERIFY2(w.findChild<QLineEdit*>(box), box);
            QCOMPARE(w.findChild<QLabel*>(QString(box) + "Label")->text(), QString(caption));
        }
        QCOMPARE(hostBox(&w)->text(), QString("ftp.example.org"));
        QCOMPARE(userNameBox(&w)->text(), QString("maker"));
        QCOMPARE(passwordBox(&w)->displayText(), QString("******"));
        QCOMPARE(downloadButton(&w)->text(), QString("Download"));
        QCOMPARE(uploadButton(&w)->text(), QString("Upload"));
        QVERIFY(!uploadButton(&w)->isEnabled());
        QVERIFY(w.findChild<QPlainTextEdit*>("txtResults"));
        QCOMPARE(transferProgress(&w)->maximum(), 1000);
        QVERIFY(w.findChild<QObject*>("inetFTP"));
    }

    // The expected log pairs each state with its line in order. 13 has no name and is written as
    // "State = 13". 11 writes the code and the indented server text on two lines. After this error
    // the window stays enabled and the transfer is not marked done.
    void eachStateWritesOneLineAndMovesTheBar() {
        QTemporaryDir folder;
        TransferWindow w(folder.path(), {}, {});
        auto* log = transferLog(&w);
        auto* bar = transferProgress(&w);
        log->setPlainText("Working");
        const int states[] = {1, 2, 3, 4, 13, 11};
        // The bar moves one step for each state after the first, so the sixth state leaves it at
        // 5, even though the error adds two log lines.
        const int barAfter[] = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 6; ++i) {
            w.stateChanged({TransferState(states[i]), "550", "No such file or directory."});
            QCOMPARE(bar->value(), barAfter[i]);
        }
        QCOMPARE(log->toPlainText().split('\n'),
                 QStringList({"Working", "Resolving Host", "Host Resolved", "Connecting", "Connected", "State = 13",
                              "Error:     550", "    No such file or directory."}));
        QVERIFY(w.isEnabled());
        QVERIFY(!w.ftpDone());
    }

    // Each form must reach the same server: a bare address:port, a scheme in capitals, or a
    // trailing slash after the address.
    void aVerifiedUpdateIsHandedOverAndHarvelEnds_data() {
        QTest::addColumn<QString>("hostForm");  // %1 is the server's address:port
        QTest::newRow("bare host") << "%1";
        QTest::newRow("ftp:// in capitals") << "FTP://%1";
        QTest::newRow("ftp://") << "ftp://%1/";
    }
    // Follows the whole road: question, window, password, download, verification, then hand-over
    // to the rename program and one end. The log first asks for the password; once Download is
    // clicked, it starts again at "Working".
    void aVerifiedUpdateIsHandedOverAndHarvelEnds() {
        QFETCH(QString, hostForm);
        Site site;
        QVERIFY(site.http->port() > 0 && site.ftp->port() > 0);
        site.writeSettings("http://" + site.http->base(), hostForm.arg(site.ftp->base()));
        Road road(site, site.maker);
        QVERIFY(road.run());
        QCOMPARE(road.messages, QStringList{"Do you want to update ?"});
        QCOMPARE(road.titles, QStringList{"Update available !"});
        QCOMPARE(road.captionsCleared, 1);
        QVERIFY(road.window() && road.window()->isVisible());
        QCOMPARE(localFileBox(road.window())->text(), QString("HarvelX"));
        QCOMPARE(remoteFileBox(road.window())->text(), QString("/www/Harvel"));
        // No password yet: the window asks for it.
        QCOMPARE(road.log(), QStringList{"Type the password and press Download"});
        passwordBox(road.window())->setText(site.password);
        downloadButton(road.window())->click();
        // The window stays disabled while the transfer runs, so Download cannot be clicked a
        // second time.
        QVERIFY(!road.window()->isEnabled());
        const QStringList log = road.log();  // read before the window goes
        // Waiting for either an end or a second message means a failure message stops the wait at
        // once instead of letting it run to the time limit.
        QVERIFY(QTest::qWaitFor([&] { return road.ends > 0 || road.messages.size() > 1; }, kEventWaitMs));
        QCOMPARE(road.messages, QStringList{"Do you want to update ?"});
        QCOMPARE(road.ends, 1);
        QCOMPARE(readFile(site.path("HarvelX")), site.program);
        QVERIFY(QFileInfo(site.path("HarvelX")).isExecutable());
        QVERIFY(!QFile::exists(site.path("HarvelX.part")));
        QVERIFY(site.renameRan());
        QVERIFY(!road.command.running());
        // The command reports running once when the check starts and once when it stops, with no
        // flicker in between.
        QCOMPARE(road.runningChanges, (std::vector<bool>{true, false}));
        QVERIFY(!road.window() || !road.window()->isVisible());
        QCOMPARE(log.first(), QString("Working"));
        expectNoPasswordAnywhere(site, road);
    }

    void theLogShowsEveryStateOfAGoodTransfer() {
        Site site;
        Road road(site, site.maker);
        QVERIFY(road.run());
        passwordBox(road.window())->setText(site.password);
        // Keep the window: stop at the transfer's end by refusing the hand-over.
        road.command.trustedKey = parsePublicKey(SigningKey().hex());
        QStringList log;
        int bar = -1;
        // The log and bar are read at the moment completed is emitted, before verification can
        // change or close the window.
        QObject::connect(road.window(), &TransferWindow::completed, [&] {
            log = road.log();
            bar = transferProgress(road.window())->value();
        });
        downloadButton(road.window())->click();
        QVERIFY(road.settle());
        QVERIFY(log.size() > 12);
        QCOMPARE(log.mid(0, 7), QStringList({"Working", "Resolving Host", "Host Resolved", "Connecting", "Connected",
                                             "Receiving Response", "Response Received"}));
        QCOMPARE(log.mid(log.size() - 3),
                 QStringList({"Disconnecting", "Disconnected", "226 Transfer complete."}));
        // Every request line is followed by its sent line, so the counts match.
        QCOMPARE(log.count("Requesting"), log.count("Request Sent"));
        QVERIFY(log.count("Requesting") >= 5);  // user, password, type, passive, retrieve
        QCOMPARE(bar, log.size() - 2);  // the lines before the latest, "Working" not counted
        expectNoPasswordAnywhere(site, road);
    }

    // The signature file must be exactly 64 bytes: a trailing newline or one byte short counts as
    // a bad signature, just like changed or cut program bytes. Only a missing signature file gives
    // the NoSignature message.
    void aFileThatDoesNotVerifyIsDeletedAndNothingStarts_data() {
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<QString>("expected");
        const QString bad = QString::fromStdString(verdictMessage(Verdict::BadSignature));
        Offer tampered, truncated, unsigned_, longSignature, shortSignature;
        tampered.tampered = true;
        truncated.truncated = true;
        unsigned_.signature = false;
        longSignature.signatureTail = "\n";
        shortSignature.signatureBytes = 63;
        QTest::newRow("tampered") << tampered << false << bad;
        QTest::newRow("truncated") << truncated << false << bad;
        QTest::newRow("signature file longer than 64 bytes") << longSignature << false << bad;
        QTest::newRow("signature file shorter than 64 bytes") << shortSignature << false << bad;
        QTest::newRow("signed by another key") << Offer{} << true << bad;
        QTest::newRow("no signature") << unsigned_ << false
                                      << QString::fromStdString(verdictMessage(Verdict::NoSignature));
    }
    void aFileThatDoesNotVerifyIsDeletedAndNothingStarts() {
        QFETCH(Offer, offer);
        QFETCH(bool, otherKey);
        QFETCH(QString, expected);
        Site site(offer);
        const SigningKey other;
        // The Road trusts whichever key is passed here. With otherKey set, a signature made by the
        // maker's key is checked against a key that did not make it.
        Road road(site, otherKey ? other : site.maker);
        QVERIFY(road.run());
        passwordBox(road.window())->setText(site.password);
        downloadButton(road.window())->click();
        QVERIFY(road.settle());
        QCOMPARE(road.messages, QStringList({"Do you want to update ?", expected}));
        // Nothing of the update may remain, and the marker file the rename program would leave
        // must be absent, so no hand-over took place.
        QCOMPARE(road.ends, 0);
        QVERIFY(!QFile::exists(site.path("HarvelX")));
        QVERIFY(!QFile::exists(site.path("HarvelX.part")));
        QVERIFY(!QFile::exists(site.path("rename-ran")));
        QVERIFY(!road.command.running());
        QCOMPARE(road.runningChanges, (std::vector<bool>{true, false}));
    }

    // An empty errorLine accepts any error code. The cut connection row has no fixed code to
    // expect.
    void aFailedTransferKeepsTheWindowAndDownloadTriesAgain_data() {
        QTest::addColumn<Offer>("offer");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<QString>("errorLine");  // empty: any error line
        Offer cut;
        cut.cutAfter = 50000;
        QTest::newRow("refused login") << Offer{} << "/www/Harvel" << true << "Error:     530";
        QTest::newRow("missing file") << Offer{} << "/www/Missing" << false << "Error:     550";
        QTest::newRow("connection cut") << cut << "/www/Harvel" << false << QString();
    }
    void aFailedTransferKeepsTheWindowAndDownloadTriesAgain() {
        QFETCH(Offer, offer);
        QFETCH(QString, remote);
        QFETCH(bool, wrongPassword);
        QFETCH(QString, errorLine);
        Site site(offer);
        // RemoteFile is written straight into update.ini before the Road starts, so the window
        // asks the server for this path.
        QSettings(updateSettingsPath(), QSettings::IniFormat).setValue("RemoteFile", remote);
        Road road(site, site.maker);
        QVERIFY(road.run());
        auto* password = passwordBox(road.window());
        // Putting "not" in front of the right password gives a wrong one that the server refuses.
        password->setText(wrongPassword ? "not" + site.password : site.password);
        downloadButton(road.window())->click();
        QVERIFY(road.settle());
        const QStringList log = road.log();
        // The error line must come after "Working", so its index is above 0. The line after it
        // holds the server's text, which must not be blank.
        const int error = log.lastIndexOf(QRegularExpression("^Error:     \\d+$"));
        QVERIFY2(error > 0, qPrintable(log.join('|')));
        if (!errorLine.isEmpty()) QCOMPARE(log[error], errorLine);
        QVERIFY(!log[error + 1].trimmed().isEmpty());
        QVERIFY(road.window()->isVisible());
        QVERIFY(road.window()->isEnabled());
        // The command stays running while the window is open after an error, so Download can be
        // tried again in the same window.
        QVERIFY(road.command.running());
        QVERIFY(!QFile::exists(site.path("HarvelX")));
        QVERIFY(!QFile::exists(site.path("HarvelX.part")));
        QCOMPARE(road.ends, 0);
        expectNoPasswordAnywhere(site, road);
        // Only the refused login row goes on to retry. The other rows would fail the same way a
        // second time.
        if (!wrongPassword) return;
        // With the right password the same window gets the update.
        password->setText(site.password);
        downloadButton(road.window())->click();
        QVERIFY(QTest::qWaitFor([&] { return road.ends > 0; }, kEventWaitMs));
        QCOMPARE(readFile(site.path("HarvelX")), site.program);
        QVERIFY(site.renameRan());
    }

    // Closing the window ends the command and leaves no part file. The password stays only in
    // memory, so the next check downloads without the window waiting for it to be typed.
    void closingTheWindowCancelsAndThePasswordIsKeptInMemory() {
        Site site;
        Road road(site, site.maker);
        QVERIFY(road.run());
        passwordBox(road.window())->setText(site.password);
        QVERIFY(road.window()->close());
        QVERIFY(!road.command.running());
        QCOMPARE(road.runningChanges, (std::vector<bool>{true, false}));
        QVERIFY(!QFile::exists(site.path("HarvelX.part")));
        expectNoPasswordAnywhere(site, road);
        // The next check starts at once with the password typed before.
        QTest::qWait(0);
        QVERIFY(road.run());
        // A third message would mean the second check failed, so the wait stops on that as well as
        // on an end.
        QVERIFY(QTest::qWaitFor([&] { return road.ends > 0 || road.messages.size() > 2; }, kEventWaitMs));
        QCOMPARE(road.ends, 1);
        QCOMPARE(readFile(site.path("HarvelX")), site.program);
        QVERIFY(site.renameRan());
    }

    void withoutAnUpdateNothingElseHappens_data() {
        QTest::addColumn<int>("web");  // 0 no marker, 1 no server, 2 never answers, 3 answer No
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no marker") << 0 << QStringList{"No updates available !"};
        QTest::newRow("no server") << 1 << QStringList{"No updates available !"};
        QTest::newRow("never answers") << 2 << QStringList{UpdateCommand::timedOutText()};
        QTest::newRow("answer No") << 3 << QStringList{"Do you want to update ?"};
    }
    void withoutAnUpdateNothingElseHappens() {
        QFETCH(int, web);
        QFETCH(QStringList, expected);
        Offer offer;
        // Only the "no marker" row leaves the marker off the web root. The other rows keep it and
        // instead change how the web server is reached or how the question is answered.
        offer.marker = web != 0;
        Site site(offer);
        SilentServer silent;
        if (web == 1) site.writeSettings(QString("http://127.0.0.1:%1/").arg(closedPort()), site.ftp->base());
        if (web == 2) site.writeSettings(QString("http://127.0.0.1:%1/").arg(silent.port()), site.ftp->base());
        Road road(site, site.maker);
        // Every row declines the question. In the "answer No" row, the question is shown and
        // refused.
        road.answerYes = false;
        if (web == 2) road.command.markerLimits = {500, 1000};  // the row about the limit
        QVERIFY(road.run());
        QCOMPARE(road.messages, expected);
        QCOMPARE(road.titles.size(), 1);
        // Only the update question carries a title. The other messages are shown with an empty
        // one.
        QCOMPARE(road.titles[0], web == 3 ? QString("Update available !") : QString());
        QCOMPARE(road.captionsCleared, 1);
        QVERIFY(!road.window());
        QVERIFY(!road.command.running());
        QCOMPARE(road.runningChanges, (std::vector<bool>{true, false}));  // disabled while the marker is checked
        QCOMPARE(QDir(site.folder.path()).entryList(QDir::Files), QStringList{"rename"});
    }

    void anUpdateThatCannotBeCheckedOrInstalledIsRefusedBeforeTheDownload_data() {
        QTest::addColumn<int>("reason");  // 0 settings missing, 1 no key, 2 folder not writable
        QTest::newRow("settings missing") << 0;
        QTest::newRow("build without key") << 1;
        QTest::newRow("program folder not writable") << 2;
    }
    void anUpdateThatCannotBeCheckedOrInstalledIsRefusedBeforeTheDownload() {
        QFETCH(int, reason);
        Site site;
        // Removing User makes the settings incomplete.
        if (reason == 0) QSettings(updateSettingsPath(), QSettings::IniFormat).remove("User");
        // Nobody, root included, can create a file in /proc.
        auto road = std::make_unique<Road>(site, site.maker, reason == 2 ? QString("/proc") : QString());
        // Clearing the trusted key gives a build with no key to verify against.
        if (reason == 1) road->command.trustedKey.reset();
        QVERIFY(road->run());
        const QString expected[] = {UpdateCommand::settingsMissingText(updateSettingsPath()),
                                    QString::fromStdString(verdictMessage(Verdict::NoKey)),
                                    UpdateCommand::folderNotWritableText("/proc")};
        QCOMPARE(road->messages.last(), expected[reason]);
        // An update that cannot be installed is not offered.
        QCOMPARE(road->questions, reason == 1 ? 1 : 0);
        QVERIFY(!road->window());
        QVERIFY(!road->command.running());
        QCOMPARE(QDir(site.folder.path()).entryList(QDir::Files), QStringList{"rename"});
    }

    void whenRenameCannotStartHarvelSaysSoAndEndsAllTheSame() {
        Site site;
        // Without the rename program the hand-over cannot start. The new program is still saved,
        // the message says so, and Harvel still ends once.
        QFile::remove(site.path("rename"));
        Road road(site, site.maker);
        QVERIFY(road.run());
        passwordBox(road.window())->setText(site.password);
        downloadButton(road.window())->click();
        QVERIFY(QTest::qWaitFor([&] { return road.ends > 0 || road.messages.size() > 1; }, kEventWaitMs));
        QCOMPARE(road.messages.last(), UpdateCommand::renameNotStartedText());
        QCOMPARE(road.ends, 1);
        QCOMPARE(readFile(site.path("HarvelX")), site.program);
    }
};

// The test class lives in a .cpp file, so its moc output must be included here for Q_OBJECT and
// the slots to build.
QTEST_MAIN(UpdateRoadTest)
#include "update_road_test.moc"
