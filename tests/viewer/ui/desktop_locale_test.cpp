// The desktop's language never changes what the viewer writes: a book whose
// system files give numbers (the window's caption, variables named by a
// number, a user window's name and caption) shows the same texts and
// answers the pages' calls alike in the C locale and with the C library's
// locale set as the Qt application sets it on a Swedish or a German desktop
// (both write "0,25").
#include <QTest>

#include "browsertest.h"
#include "shownwindow.h"
#include "support/desktoplocale.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/userformwindow.h"
#include "waits.h"

using namespace tutorel;
using namespace tutorel::test;

namespace {

const Files kBook = {
    {"p1.htm", bookPage("%{0.5}", "<p>%{0.5} %{1e20} %{-2.5e-7}</p>")},
    {"form.htm", bookPage("form", "<p>%{1e20}</p>")},
};
const Files kSystem = {
    {"System.xml", "<System Forms=\"Forms.xml\" Variables=\"Variables.xml\" MainFormCaption=2.5e-7/>"},
    {"Variables.xml", "<V><Variable Name=0.5>half</Variable><Variable Name=1e20>big</Variable>"
                      "<Variable Name=-2.5e-7>small</Variable></V>"},
    {"Story.xml", "<Book><A Page=\"\\p1.htm\"/></Book>"},
    {"Forms.xml", "<Forms><Form Name=0.25 Path=\"\\form.htm\" Width=300.4 Height=199.5 Caption=-1.5/></Forms>"},
};

}  // namespace

class DesktopLocaleTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString program_;

    // What the viewer shows and answers, with the C library's locale `name`.
    void session(const char* name, QStringList& out) {
        const harvel::test::DesktopLocale locale(name);
        QVERIFY2(locale.inForce(), locale.whyNot().c_str());
        auto w = startViewer(program_);
        QVERIFY(w);
        QWebEnginePage& main = *w->browser()->page();
        out << w->windowTitle() << callScript(main, "document.body.innerText")
            << callScript(main, "window.external.WebBrowser.LocationName");
        bool shown = false;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            QWebEnginePage& inForm = *form->browser()->page();
            QTRY_COMPARE_WITH_TIMEOUT(form->browser()->title(), "form", kWaitMs);
            out << form->windowTitle() << QString("%1x%2").arg(form->width()).arg(form->height())
                << callScript(inForm, "document.body.innerText") << callScript(inForm, "window.external.UserForm.Caption")
                << callScript(inForm, "window.external.UserForm.Width");
            shown = true;
        });
        const ScriptAnswer answer = startScript(
            main, "(function(){try{window.external.ShowUserForm('0.25');return 'closed';}catch(e){return e.message;}})()");
        QTRY_VERIFY_WITH_TIMEOUT(answer->has_value(), kWaitMs);
        QVERIFY2(shown, qPrintable(QString("%1: %2").arg(name, (*answer)->toString())));
    }

private slots:
    void initTestCase() {
        program_ = packViewer(dir_, kBook, kSystem);
        QVERIFY(!program_.isEmpty());
    }

    void numberTextsKeepThePoint() {
        QStringList inC;
        session("C", inC);
        if (QTest::currentTestFailed()) return;
        const QStringList expected{"2.5E-7", "half big small", "half", "-1.5", "300x200", "big", "-1.5", "300"};
        QCOMPARE(inC, expected);
        for (const char* name : harvel::test::kDecimalCommaLocales) {
            QStringList lines;
            session(name, lines);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(lines, expected);
        }
    }
};

int main(int argc, char** argv) { return runBrowserTest<DesktopLocaleTest>(argc, argv); }
#include "desktop_locale_test.moc"
