// What the program sets up before and after the application is made: the
// event loop it asks Qt for, one font for the whole program (and a hidden
// box's own font loaded only when it shows), the C library's numbers in the
// C locale.
#include <QApplication>
#include <QMenuBar>
#include <QtTest>
#include <clocale>
#include <cstdio>

#include "support/desktoplocale.h"
#include "support/eventwait.h"
#include "support/started.h"
#include "window/layout.h"
#include "window/programstyle.h"

using namespace harvel;
using namespace harvel::test;

class ProgramSetupTest : public QObject {
    Q_OBJECT
private slots:
    void gtkThemeMayLoad_data();
    void gtkThemeMayLoad();
    void themeAskedForOnTheCommandLine();
    void ownEventLoopOnlyForTheApplication();
    void aLoopChosenByTheUserStays();
    void theProgramHasOneFont();
    void numbersKeepThePointOnADecimalCommaDesktop();
};

void ProgramSetupTest::gtkThemeMayLoad_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("gnomeSession");
    QTest::addColumn<bool>("mayLoad");
    QTest::newRow("nothing known") << "" << "" << "" << false << false;
    QTest::newRow("GTK theme asked for") << "gtk3" << "" << "" << false << true;
    QTest::newRow("another theme asked for") << "qt6ct" << "" << "" << false << false;
    QTest::newRow("GNOME") << "" << "GNOME" << "" << false << true;
    QTest::newRow("desktop list") << "" << "ubuntu:GNOME" << "" << false << true;
    QTest::newRow("x- prefix") << "" << "X-Cinnamon" << "" << false << true;
    QTest::newRow("XFCE") << "" << "XFCE" << "" << false << true;
    QTest::newRow("KDE") << "" << "KDE" << "plasma" << false << false;
    QTest::newRow("LXQt") << "" << "LXQt" << "" << false << false;
    QTest::newRow("session only") << "" << "" << "mate" << false << true;
    QTest::newRow("GNOME session id") << "" << "" << "" << true << true;
    QTest::newRow("other theme on GNOME") << "qt6ct" << "GNOME" << "" << false << true;
}

void ProgramSetupTest::gtkThemeMayLoad() {
    QFETCH(QString, theme);
    QFETCH(QString, desktop);
    QFETCH(QString, session);
    QFETCH(bool, gnomeSession);
    QFETCH(bool, mayLoad);
    QCOMPARE(harvel::gtkThemeMayLoad(DesktopHints{theme, desktop, session, gnomeSession}), mayLoad);
}

void ProgramSetupTest::themeAskedForOnTheCommandLine() {
    qunsetenv("QT_QPA_PLATFORMTHEME");
    char program[] = "Harvel", option[] = "-platformtheme", theme[] = "gtk3";
    char* argv[] = {program, option, theme, nullptr};
    QVERIFY(harvel::gtkThemeMayLoad(desktopHints(3, argv)));
    QVERIFY(!desktopHints(1, argv).platformTheme.contains("gtk"));
}

void ProgramSetupTest::ownEventLoopOnlyForTheApplication() {
    qunsetenv("QT_NO_GLIB");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("GNOME_DESKTOP_SESSION_ID");
    qunsetenv("DESKTOP_SESSION");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    char program[] = "Harvel";
    char* argv[] = {program, nullptr};
    prepareApplication(1, argv);
    QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("1"));
    // The programs Harvel starts (the manual, the update) get the
    // environment it was given.
    setUpApplication();
    QVERIFY(!qEnvironmentVariableIsSet("QT_NO_GLIB"));
    // On a GTK desktop the GLib loop stays.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    prepareApplication(1, argv);
    QVERIFY(!qEnvironmentVariableIsSet("QT_NO_GLIB"));
}

void ProgramSetupTest::aLoopChosenByTheUserStays() {
    qputenv("QT_NO_GLIB", "0");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    char program[] = "Harvel";
    char* argv[] = {program, nullptr};
    prepareApplication(1, argv);
    setUpApplication();
    QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("0"));
    qunsetenv("QT_NO_GLIB");
}

void ProgramSetupTest::theProgramHasOneFont() {
    setUpApplication();
    QCOMPARE(QApplication::font(), layout::fontOf(8.25));
    Started s;
    const QFont windowFont = control(s.window.get(), "laktatClient")->font();
    QCOMPARE(s.window->menuBar()->font(), windowFont);
    QCOMPARE(nameBox(s)->font(), windowFont);
    // The hidden resting-pulse box, bold 12 pt as designed, loads that font
    // only when it is shown.
    QWidget* resting = restHeartRateBox(s);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), harvel::test::kEventWaitMs));
    QCOMPARE(resting->font(), windowFont);
    resting->show();
    QCOMPARE(resting->font(), layout::fontOf(12, true));
}

// The application object sets the C library's locale from the desktop's
// language; the set-up takes its numbers back to the C locale and leaves the
// rest of it.
void ProgramSetupTest::numbersKeepThePointOnADecimalCommaDesktop() {
    for (const char* name : kDecimalCommaLocales) {
        const DesktopLocale desktop(name);
        QVERIFY2(desktop.inForce(), desktop.whyNot().c_str());
        setUpApplication();
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray("."));
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 0.25);
        QCOMPARE(QByteArray(text), QByteArray("0.25"));
        QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), QByteArray(name));
    }
}

QTEST_MAIN(ProgramSetupTest)
#include "program_setup_test.moc"
