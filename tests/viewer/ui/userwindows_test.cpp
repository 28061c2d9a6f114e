// User windows over a long session and whatever their pages set, in the
// real browser engine: the 200th user window of a session works as the
// first, and a user window keeps a size at which it can be seen and closed.
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <memory>

#include "browsertest.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/shownwindow.h"
#include "ui/userformwindow.h"
#include "waits.h"

using namespace tutorel;
using namespace tutorel::test;

namespace {

// A user window without a system menu, so only its page closes it: once it
// has loaded, through window.external; a page without the scripting object
// says so in its title.
const Files kBook = {
    {"p1.htm", bookPage("one", "")},
    {"self.htm", bookPage("self", "<script>window.onload = function () {"
                              "  if (typeof window.external.UserForm === 'undefined') document.title = 'no external';"
                              "  else window.external.UserForm.Close(); };</script>")},
    {"tiny.htm", bookPage("tiny", "")},
};

const Files kSystem = {
    {"System.xml", "<System Forms=\"Forms.xml\"/>"},
    {"Story.xml", "<Book><A Page=\"\\p1.htm\"/></Book>"},
    {"Forms.xml", "<Forms><Form Name=\"Self\" Path=\"\\self.htm\" Width=300 Height=200/>"
                  "<Form Name=\"Tiny\" Path=\"\\tiny.htm\" Width=0 Height=0 SystemMenu=True/>"
                  "<Form Name=\"TinySizable\" Path=\"\\tiny.htm\" Width=0 Height=0 SystemMenu=True Sizable=True/>"
                  "</Forms>"},
};

// User windows opened one after another in a session: more than ever
// worked before (84).
constexpr int kSessionForms = 200;

}  // namespace

class UserWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> viewer_;

private slots:
    void initTestCase() {
        const QString program = packViewer(dir_, kBook, kSystem);
        QVERIFY(!program.isEmpty());
        viewer_ = startViewer(program);
        QVERIFY(viewer_);
    }

    void cleanupTestCase() { viewer_.reset(); }

    // Each user window's page has the scripting object, closes its window
    // through it, and its caller gets the answer, the last as the first.
    void theTwoHundredthUserWindowWorksAsTheFirst() {
        QVERIFY(viewer_);
        QWebEnginePage& caller = *viewer_->browser()->page();
        // A window that does not close holds its modal loop, so it is
        // watched from inside that loop: one whose page says it has no
        // scripting object, or that is still shown after the tests' bound,
        // is closed and noted.
        QString failed;
        QPointer<UserFormWindow> watched;
        QElapsedTimer shownFor;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            UserFormWindow* shown = shownWindow<UserFormWindow>();
            if (!shown) return;
            if (shown != watched) {
                watched = shown;
                shownFor.start();
            }
            if (shown->browser()->title() == "no external") failed = QStringLiteral("has no scripting object");
            else if (shownFor.elapsed() > kWaitMs) failed = QStringLiteral("did not close");
            else return;
            shown->reject();
        });
        watch.start(20);
        for (int n = 1; n <= kSessionForms; ++n) {
            const ScriptAnswer answer = startScript(caller, "window.external.ShowUserForm('Self'), 'answered'");
            const bool answered = waitUntil([&] { return answer->has_value(); });
            QVERIFY2(failed.isEmpty(), qPrintable(QString("user window %1 %2").arg(n).arg(failed)));
            QVERIFY2(answered, qPrintable(QString("user window %1 did not answer its caller").arg(n)));
            QCOMPARE((*answer)->toString(), QStringLiteral("answered"));
        }
        QVERIFY(!shownWindow<UserFormWindow>());
    }

    // Neither the definition nor the page makes a window smaller than one
    // that can be seen and closed: a modal window of no size would block
    // the viewer with nothing to close.
    void aUserWindowKeepsASizeItCanBeSeenAndClosedAt_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("fixed frame") << "Tiny";
        QTest::newRow("sizeable frame") << "TinySizable";
    }
    void aUserWindowKeepsASizeItCanBeSeenAndClosedAt() {
        QFETCH(QString, form);
        QVERIFY(viewer_);
        const QSize least(kMinUserFormWidth, kMinUserFormHeight);
        QSize defined, set;
        QString answer;
        bool closeButton = false;
        whileShown<UserFormWindow>([&](UserFormWindow* window) {
            QVERIFY(waitUntil([&] { return window->browser()->title() == "tiny"; }));
            defined = window->size();
            answer = callScript(*window->browser()->page(),
                                "window.external.UserForm.Width = 0, window.external.UserForm.Height = 0, "
                                "window.external.UserForm.Width + 'x' + window.external.UserForm.Height");
            set = window->size();
            closeButton = window->windowFlags().testFlag(Qt::WindowCloseButtonHint) && window->isVisible();
            // Its close button closes it, as the reader would.
            window->close();
        });
        const auto closed = runScript(*viewer_->browser()->page(),
                                      QString("window.external.ShowUserForm('%1'), 'closed'").arg(form));
        QVERIFY(closed);
        QCOMPARE(closed->toString(), QStringLiteral("closed"));
        QCOMPARE(defined, least);
        QCOMPARE(answer, QString("%1x%2").arg(least.width()).arg(least.height()));
        QCOMPARE(set, least);
        QVERIFY(closeButton);
    }
};

int main(int argc, char** argv) { return runBrowserTest<UserWindowsTest>(argc, argv); }

#include "userwindows_test.moc"
