// The viewer's main window and the pages' scripting object, in the real
// browser engine: start-up from a packed program file, the page sequence
// driven from page scripts, user windows, closing, and pages from outside.
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <unistd.h>

#include "browsertest.h"
#include "support/enginepages.h"
#include "support/waits.h"
#include "waits.h"
#include "config/story.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/shownwindow.h"
#include "ui/userformwindow.h"

using namespace tutorel;
using namespace tutorel::test;

namespace {

// A small book whose pages are named after their place in the sequence.
const Files kBook = {
    {"p1.htm", bookPage("one", "<a id=link href='sub/p2.htm'>two</a>")},
    {"sub/p2.htm", bookPage("two")},
    {"p3.htm", bookPage("three")},
    {"form.htm", bookPage("form %{Name}")},
    {"self.htm", bookPage("self")},
};
const Files kSystem = {
    {"System.xml", "<System Forms=\"forms\\Forms.xml\" Variables=\"Variables.xml\" MainFormCaption=\"%{Name} book\"/>"},
    {"Variables.xml", "<V><Variable Name=\"Name\">Probe</Variable></V>"},
    {"Story.xml", "<Book><A Page=\"\\p1.htm\"/><B><C Page=\"\\sub\\p2.htm\"/></B><D Page=\"\\p3.htm\"/></Book>"},
    {"forms/Forms.xml", "<Forms><Form Name=\"Probe\" Path=\"..\\form.htm\" Width=300 Height=200 Caption=\"Probe window\"/>"
                        "<Form Name=\"Self\" Path=\"\\self.htm\"/><Other Name=\"Ignored\"/></Forms>"},
};

UserFormWindow* shownUserForm() { return shownWindow<UserFormWindow>(); }

// A user window runs its own modal loop, so what a test does with it runs
// from inside that loop: checks(form) runs once the window is shown, and the
// window is closed afterwards if checks left it open.
void whileUserFormShown(std::function<void(UserFormWindow*)> checks) { whileShown<UserFormWindow>(std::move(checks)); }

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_;

    // A viewer on the small book, shown on its first page.
    QString call(MainWindow& w, const QString& script) { return callScript(*w.browser()->page(), script); }

    // Runs a page move and waits for the page it shows.
    QString moveAndWait(MainWindow& w, const QString& move) {
        QSignalSpy loaded(w.browser(), &QWebEngineView::loadFinished);
        const QString answer = call(w, move);
        if (answer.startsWith("error")) return answer;
        if (!caughtOrWait(loaded)) return "<no page>";
        return w.browser()->title();
    }

private slots:
    void initTestCase() {
        program_ = packViewer(dir_, kBook, kSystem);
        QVERIFY(!program_.isEmpty());
    }

    void startsFromTheBuiltProgramOnTheFirstPage() {
        MainWindow window(QStringLiteral(TUTOREL_PROGRAM));
        QVERIFY2(window.created(), qPrintable(window.startupError()));
        QCOMPARE(window.windowTitle(), "Harvel - the user's book");
        QCOMPARE(window.size(), QSize(1320, 700));
        window.show();
        QVERIFY(waitForLoad(*window.browser()));
        QCOMPARE(window.browser()->url(), QUrl("mfs:/cover.htm"));
        QCOMPARE(window.browser()->title(), "Harvel");
        QCOMPARE(window.browserPage(), "\\cover.htm");
        QVERIFY(window.findChild<QWidget*>("pnlLogo")->isVisible());
        QVERIFY(!window.findChild<QLabel*>("imgLogo")->pixmap().isNull());
    }

    // Every page of the shipped book: served (no error page), its style
    // sheet and script loaded, its pictures shown, window.external present,
    // and Next leads to the following page of the sequence.
    void theShippedBookShowsEveryPage() {
        MainWindow window(QStringLiteral(TUTOREL_PROGRAM));
        QVERIFY2(window.created(), qPrintable(window.startupError()));
        window.show();
        QVERIFY(waitForLoad(*window.browser()));
        QStringList seen;
        for (int n = 0; n < 40; ++n) {
            QWebEnginePage& page = *window.browser()->page();
            const QString where = window.browserPage();
            seen << where;
            QCOMPARE(callScript(page, "document.body.innerText.indexOf('An exception occured') < 0"), "true");
            QCOMPARE(callScript(page, "typeof turn + ' ' + document.styleSheets.length"), "function 1");
            QCOMPARE(callScript(page, "Array.prototype.every.call(document.images, function(i){return i.complete && i.naturalWidth > 0;})"), "true");
            QCOMPARE(callScript(page, "document.body.innerHTML.indexOf('%{') < 0"), "true");
            if (qEnvironmentVariableIsSet("TUTOREL_GRAB") && (QTest::qWait(700), true))
                window.grab().save(QString("%1/%2.png").arg(qEnvironmentVariable("TUTOREL_GRAB")).arg(n, 2, 10, QChar('0')));
            if (callScript(page, "window.external.Story.Eof") == "true") break;
            QSignalSpy loaded(window.browser(), &QWebEngineView::loadFinished);
            QCOMPARE(callScript(page, "window.external.Story.Next()"), "undefined");
            QVERIFY(caughtOrWait(loaded));
            if (window.browserPage() == where) break;
        }
        QCOMPARE(seen.first(), "\\cover.htm");
        QCOMPARE(seen.last(), "\\back.htm");
        QCOMPARE(seen.size(), 18);
    }

    void aProgramWithoutItsSectionsIsNotCreated() {
        const QString copy = dir_.filePath("stripped");
        QProcess strip;
        strip.start("objcopy", {"--remove-section=FILES_MFS", "--remove-section=SYSTEM_MFS", program_, copy});
        QVERIFY(strip.waitForFinished(kWaitMs) && strip.exitCode() == 0);
        MainWindow window(copy);
        QVERIFY(!window.created());
        QCOMPARE(window.startupError(), "File \"\\info.cab\" is not a cabinet");
        QVERIFY(!window.browser());
    }

    // Root runs the viewer as the README's commands do. Without a sandbox
    // setting of the user's the program turns the engine's sandbox off
    // itself, says so once and shows the first page of its book; a sandbox
    // the user turned off already gets no word.
    void theBuiltProgramRunsForRoot_data() {
        QTest::addColumn<bool>("sandboxOffAlready");
        QTest::addColumn<int>("notes");
        QTest::newRow("no sandbox setting") << false << 1;
        QTest::newRow("sandbox off already") << true << 0;
    }
    void theBuiltProgramRunsForRoot() {
        if (::geteuid() != 0) QSKIP("the viewer turns the engine's sandbox off for root alone");
        QFETCH(bool, sandboxOffAlready);
        QFETCH(int, notes);
        const quint16 port = harvel::test::freeLoopbackPort();
        QVERIFY(port != 0);
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        if (sandboxOffAlready) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("QTWEBENGINE_REMOTE_DEBUGGING", harvel::test::engineDebugAddress(port));
        QProcess viewer;
        viewer.setProcessEnvironment(environment);
        viewer.start(QStringLiteral(TUTOREL_PROGRAM), {});
        QVERIFY(viewer.waitForStarted(kWaitMs));
        const bool shown = harvel::test::waitForEnginePage(port, QUrl("mfs:/cover.htm"), "Harvel",
                                                           [&] { return viewer.state() == QProcess::Running; });
        if (viewer.state() != QProcess::NotRunning) {
            viewer.kill();
            QVERIFY(viewer.waitForFinished(kWaitMs));
        }
        const QString errors = QString::fromLocal8Bit(viewer.readAllStandardError());
        QVERIFY2(shown, qPrintable(errors));
        QCOMPARE(errors.count("Tutorel runs as root: the browser engine's sandbox is turned off.\n"), notes);
    }

    void pagesWalkTheSequenceThroughTheScriptingObject() {
        auto w = startViewer(program_);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), "Probe book");
        QCOMPARE(call(*w, "window.external.Story.Current"), "\\p1.htm");
        QCOMPARE(call(*w, "window.external.Story.Bof"), "false");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Next()"), "two");
        QCOMPARE(call(*w, "window.external.Story.Current"), "\\sub\\p2.htm");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Next()"), "three");
        QCOMPARE(call(*w, "window.external.Story.Eof"), "false");
        // Past the end once (the last page again), then a failure.
        QCOMPARE(moveAndWait(*w, "window.external.Story.Next()"), "three");
        QCOMPARE(call(*w, "window.external.Story.Eof"), "true");
        QCOMPARE(call(*w, "window.external.Story.Next()"), "error -2147418113: OLE error 8000FFFF");
        QCOMPARE(moveAndWait(*w, "window.external.Story.First()"), "one");
        QCOMPARE(moveAndWait(*w, "window.external.Story.NextChapter(1)"), "two");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Prior()"), "one");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Last()"), "three");
    }

    void theSequenceFollowsLinksFollowedInPages() {
        auto w = startViewer(program_);
        QVERIFY(w);
        QSignalSpy loaded(w->browser(), &QWebEngineView::loadFinished);
        QVERIFY(runScript(*w->browser()->page(), "document.getElementById('link').click()"));
        QVERIFY(caughtOrWait(loaded));
        QCOMPARE(w->browser()->url(), QUrl("mfs:/sub/p2.htm"));
        QCOMPARE(w->story().page(), "\\sub\\p2.htm");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Next()"), "three");
    }

    void membersAnswerWrongCallsWithFailures_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answer");
        QTest::newRow("level that is no number") << "window.external.Story.NextChapter('abc')" << "error -2147352571: Type mismatch.";
        QTest::newRow("level missing") << "window.external.Story.NextChapter()" << "error -2147352561: Parameter not optional.";
        QTest::newRow("level an object") << "window.external.Story.PriorChapter({})" << "error -2147352571: Type mismatch.";
        QTest::newRow("level below 1") << "window.external.Story.NextChapter(0)" << "error -2147418113: OLE error 8000FFFF";
        QTest::newRow("too many arguments") << "window.external.Story.Next(1)" << "error -2147352562: Invalid number of parameters.";
        QTest::newRow("unknown form") << "window.external.ShowUserForm('Nope')" << "error -2147418113: Form \"Nope\" not found";
        QTest::newRow("form name a number") << "window.external.ShowUserForm(12)" << "error -2147418113: Form \"12\" not found";
        QTest::newRow("no active form") << "window.external.UserForm" << "error -2147418113: There is no active form";
        QTest::newRow("no active form's caption") << "window.external.UserForm.Caption" << "error -2147418113: There is no active form";
        QTest::newRow("the browser's address") << "window.external.WebBrowser.LocationURL" << "mfs:\\p1.htm";
        QTest::newRow("64 KiB of arguments") << "window.external.ShowUserForm('x'.repeat(65536))" << "error -2147418113: Catastrophic failure";
        QTest::newRow("members cannot be replaced") << "(window.external.Story = 1, typeof window.external.Story)" << "object";
    }
    void membersAnswerWrongCallsWithFailures() {
        QFETCH(QString, script);
        QFETCH(QString, answer);
        auto w = startViewer(program_);
        QVERIFY(w);
        QCOMPARE(call(*w, script), answer);
    }

    // A page that calls the viewer in a tight loop, half the calls wrong:
    // every call answers, and the viewer goes on serving afterwards. (Each
    // call is a synchronous request of a few milliseconds, so the loop is
    // kept to a few thousand calls; the benchmark measures the rate.)
    void manyCallsInALoop() {
        auto w = startViewer(program_);
        QVERIFY(w);
        const auto counts = runScript(*w->browser()->page(),
                                      "(function(){var ok=0,refused=0;for(var i=0;i<4000;i++){try{"
                                      "if(i%2){window.external.Story.NextChapter('x');}"
                                      "else if(window.external.Story.Current==='\\\\p1.htm'){ok++;}"
                                      "}catch(e){if(e.message==='Type mismatch.'){refused++;}}}"
                                      "return ok+' '+refused;})()",
                                      10 * 60 * 1000);
        QVERIFY(counts);
        QCOMPARE(counts->toString(), "2000 2000");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Next()"), "two");
    }

    void showUserFormWaitsForTheModalWindow() {
        auto w = startViewer(program_);
        QVERIFY(w);
        bool checked = false;
        std::optional<QVariant> answerWhileShown;
        ScriptAnswer answer;
        whileUserFormShown([&](UserFormWindow* form) {
            QVERIFY(form->isModal());
            QCOMPARE(form->windowTitle(), "Probe window");
            QCOMPARE(form->size(), QSize(300, 200));
            HostBrowser* formBrowser = form->findChild<HostBrowser*>("webUserForm");
            QVERIFY(formBrowser);
            QTRY_COMPARE_WITH_TIMEOUT(formBrowser->title(), "form Probe", kWaitMs);
            if (answer) answerWhileShown = *answer;
            // The page inside the user window reaches it as the active form.
            QCOMPARE(callScript(*formBrowser->page(), "window.external.UserForm.Caption = 'Renamed'"), "Renamed");
            QCOMPARE(form->windowTitle(), "Renamed");
            QCOMPARE(callScript(*formBrowser->page(), "window.external.UserForm.Width"), "300");
            QCOMPARE(callScript(*formBrowser->page(), "window.external.ShowUserForm('Probe')"),
                     "error -2147418113: Form \"Probe\" is already shown");
            QCOMPARE(callScript(*formBrowser->page(), "window.external.Story.Current"), "\\p1.htm");
            // Close() from the page closes its window.
            QPointer<UserFormWindow> watched(form);
            QCOMPARE(callScript(*formBrowser->page(), "window.external.UserForm.Close()"), "undefined");
            QVERIFY(waitUntil([&] { return !watched || !watched->isVisible(); }));
            checked = true;
        });
        answer = startScript(*w->browser()->page(), "(function(){ try { window.external.ShowUserForm('probe'); return 'returned'; }"
            " catch (e) { return 'error ' + e.message; } })()");
        QTRY_VERIFY_WITH_TIMEOUT(answer->has_value(), kWaitMs);
        QVERIFY(checked);
        QVERIFY(!answerWhileShown);
        QCOMPARE((*answer)->toString(), "returned");
        QVERIFY(!shownUserForm());
        QCOMPARE(call(*w, "window.external.UserForm"), "error -2147418113: There is no active form");
    }

    void aUserFormThatOpensItselfIsRefused() {
        auto w = startViewer(program_);
        QVERIFY(w);
        bool checked = false;
        whileUserFormShown([&](UserFormWindow* form) {
            HostBrowser* formBrowser = form->browser();
            QTRY_COMPARE_WITH_TIMEOUT(formBrowser->title(), "self", kWaitMs);
            QCOMPARE(callScript(*formBrowser->page(), "window.external.ShowUserForm('SELF')"),
                     "error -2147418113: Form \"SELF\" is already shown");
            // window.close() of the page closes its user window.
            QPointer<UserFormWindow> watched(form);
            QVERIFY(runScript(*formBrowser->page(), "window.close()"));
            QTRY_VERIFY_WITH_TIMEOUT(!watched || !watched->isVisible(), kWaitMs);
            checked = true;
        });
        const auto answer = runScript(*w->browser()->page(), "(function(){ window.external.ShowUserForm('Self'); return 'closed'; })()");
        QVERIFY(answer);
        QVERIFY(checked);
        QCOMPARE(answer->toString(), "closed");
    }

    void terminateAnswersAndThenClosesTheViewer() {
        auto w = startViewer(program_);
        QVERIFY(w);
        QSignalSpy closed(w.get(), &MainWindow::closed);
        QCOMPARE(call(*w, "(window.external.Terminate(), 'answered')"), "answered");
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, kWaitMs);
        QVERIFY(!w->isVisible());
    }

    void escapeClosesTheMainWindowButNotFromAUserWindow() {
        auto w = startViewer(program_);
        QVERIFY(w);
        QSignalSpy closed(w.get(), &MainWindow::closed);
        bool formStayed = false;
        whileUserFormShown([&](UserFormWindow* form) {
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == form, kWaitMs);
            QTest::keyClick(form, Qt::Key_Escape);
            // The key reaches both windows' handlers at once; a window they
            // closed would go at once or in a call they posted, which has run
            // once the calls posted after the key have.
            QVERIFY(harvel::test::runPostedCalls());
            formStayed = form->isVisible() && closed.isEmpty();
        });
        QVERIFY(runScript(*w->browser()->page(), "window.external.ShowUserForm('Probe'), 1"));
        QVERIFY(formStayed);
        QVERIFY(closed.isEmpty());
        w->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == w.get(), kWaitMs);
        QTest::keyClick(w->browser()->focusProxy() ? w->browser()->focusProxy() : w->browser(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, kWaitMs);
    }

    void pagesFromOutsideHaveNoScriptingObject_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("data") << "data:text/html,<title>outside</title>";
        QTest::newRow("about") << "about:blank";
    }
    void pagesFromOutsideHaveNoScriptingObject() {
        QFETCH(QString, address);
        auto w = startViewer(program_);
        QVERIFY(w);
        w->browser()->navigateTo(address);
        QVERIFY(waitForLoad(*w->browser()));
        QCOMPARE(call(*w, "typeof (window.external && window.external.Story)"), "undefined");
        QCOMPARE(call(*w, "typeof (window.external && window.external.ShowUserForm)"), "undefined");
        // Nor can such a page call the viewer's scheme itself.
        QCOMPARE(call(*w, "(function(){var r=new XMLHttpRequest();"
                          "r.open('GET','mfs:/?tutorel-external=Terminate&arguments=%5B%5D',false);"
                          "r.setRequestHeader('X-Tutorel-External','1');r.send();return r.status;})()"),
                 "error undefined: Failed to execute 'send' on 'XMLHttpRequest': Failed to load 'mfs:/?tutorel-external=Terminate&arguments=%5B%5D'.");
        QVERIFY(w->isVisible());
    }

    // An empty address names no page: Navigate('') leaves the page where it
    // is, in the main window as in a user window. (The browser takes an
    // address it is sent at once, before loading it.)
    void anEmptyAddressLeavesThePageWhereItIs() {
        auto w = startViewer(program_);
        QVERIFY(w);
        const int entries = w->browser()->history()->count();
        QCOMPARE(call(*w, "window.external.WebBrowser.Navigate('')"), "undefined");
        QVERIFY(harvel::test::runPostedCalls());
        QCOMPARE(w->browser()->url(), QUrl("mfs:/p1.htm"));
        QCOMPARE(w->browser()->readyState(), 4);
        QCOMPARE(call(*w, "window.external.Story.Current"), "\\p1.htm");
        QString formAddress;
        whileUserFormShown([&](UserFormWindow* form) {
            auto* view = form->findChild<HostBrowser*>("webUserForm");
            if (!view || !waitUntil([&] { return view->readyState() == 4; })) return;
            callScript(*view->page(), "window.external.UserForm.WebBrowser.Navigate('')");
            if (harvel::test::runPostedCalls()) formAddress = view->url().toString();
        });
        QCOMPARE(call(*w, "window.external.ShowUserForm('Probe')"), "undefined");
        QCOMPARE(formAddress, "mfs:/form.htm");
        QCOMPARE(w->browser()->url(), QUrl("mfs:/p1.htm"));
        QCOMPARE(w->browser()->history()->count(), entries);
    }

    // The viewer's error page for the empty path (what a story without a
    // page shows first) has the scripting object as every page of the book:
    // Current is the address shown without "mfs:", and the story moves on.
    void theErrorPageOfTheEmptyPathReachesTheViewer() {
        auto w = startViewer(program_);
        QVERIFY(w);
        w->browser()->navigateTo("mfs:");
        QVERIFY(waitForLoad(*w->browser()));
        QCOMPARE(w->browser()->url(), QUrl("mfs:"));
        QCOMPARE(call(*w, "document.body.innerText.indexOf('File \"\" not found') >= 0"), "true");
        QCOMPARE(call(*w, "window.external.Story.Current"), "");
        QCOMPARE(call(*w, "window.external.Story.Bof"), "false");
        QCOMPARE(moveAndWait(*w, "window.external.Story.Next()"), "two");

        Files system = kSystem;
        system["Story.xml"] = "<Book><Chapter/></Book>";
        QTemporaryDir dir;
        const QString program = packViewer(dir, kBook, system);
        QVERIFY(!program.isEmpty());
        auto empty = startViewer(program);
        QVERIFY(empty);
        QCOMPARE(empty->browser()->url(), QUrl("mfs:"));
        QCOMPARE(call(*empty, "window.external.Story.Current"), "");
        QCOMPARE(call(*empty, "window.external.Story.Eof"), "true");
        QCOMPARE(call(*empty, "window.external.Story.Next()"), "error -2147418113: OLE error 8000FFFF");
    }

    // Links the user clicks: the web and mail go to the desktop, anything
    // else nowhere; the same links clicked by a script go nowhere at all.
    void linksToOtherSchemesLeaveTheViewerOnlyForTheWeb() {
        ActionClock actions;  // no click made before counts, and none lapses
        auto w = startViewer(program_);
        QVERIFY(w);
        QList<QUrl> opened;
        w->setExternalOpener([&](const QUrl& url) { opened << url; });
        int decided = 0;
        connect(w->browser()->hostPage(), &HostPage::linkDecided, this, [&] { ++decided; });
        QWidget* pageWidget = w->browser()->focusProxy() ? w->browser()->focusProxy() : w->browser();
        // Every load the links start, and every address the view shows.
        int started = 0;
        int ended = 0;
        QList<QUrl> shown;
        QObject watch;
        connect(w->browser(), &QWebEngineView::loadStarted, &watch, [&] { ++started; });
        connect(w->browser(), &QWebEngineView::loadFinished, &watch, [&] { ++ended; });
        connect(w->browser(), &QWebEngineView::urlChanged, &watch, [&](const QUrl& url) { shown << url; });
        const char* links[] = {"https://example.org/a", "mailto:vet@example.org", "ftp://example.org/", "file:///etc/passwd"};
        for (const char* link : links) {
            const int before = decided;
            QVERIFY(runScript(*w->browser()->page(),
                              QString("var a=document.createElement('a');a.href='%1';a.click();").arg(link)));
            QVERIFY(runScript(*w->browser()->page(),
                              QString("var a=document.getElementById('user')||document.createElement('a');a.id='user';"
                                      "a.href='%1';a.textContent='link';a.style.cssText='position:absolute;left:0;top:0;"
                                      "width:200px;height:60px;display:block';document.body.appendChild(a);").arg(link)));
            QTest::mouseClick(pageWidget, Qt::LeftButton, {}, QPoint(20, 20));
            // The engine itself stops a file address before the viewer is asked.
            if (QUrl(link).scheme() != "file") QTRY_VERIFY_WITH_TIMEOUT(decided >= before + 2, kWaitMs);
        }
        QCOMPARE(opened, (QList<QUrl>{QUrl("https://example.org/a"), QUrl("mailto:vet@example.org")}));
        // A link the view followed would load in the engine once the viewer
        // had let it (each asked link starts a load), or from a call the page
        // posted; and the engine takes clicks in order. So: the posted calls
        // have run, every load started has ended, the address is unchanged,
        // and a later click on a link into the book gives the first address
        // the view shows.
        QVERIFY(harvel::test::runPostedCalls());
        QTRY_COMPARE_WITH_TIMEOUT(ended, started, kWaitMs);
        QCOMPARE(w->browser()->url(), QUrl("mfs:/p1.htm"));
        QVERIFY(runScript(*w->browser()->page(),
                          "var a=document.createElement('a');a.href='sub/p2.htm';a.textContent='book';"
                          "a.style.cssText='position:absolute;left:0;top:100px;width:200px;height:60px;display:block';"
                          "document.body.appendChild(a);"));
        QTest::mouseClick(pageWidget, Qt::LeftButton, {}, QPoint(20, 120));
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        QCOMPARE(shown, (QList<QUrl>{QUrl("mfs:/sub/p2.htm")}));
    }
};

int main(int argc, char** argv) { return runBrowserTest<MainWindowTest>(argc, argv); }

#include "mainwindow_test.moc"
