// Tutorel, the help-book viewer: it shows the book packed into its own
// program file. It reads no command line. When start-up fails, the error's
// text goes to standard error (and into a message box where a screen can
// show one) and the program ends with status 1.
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <unistd.h>

#include "dialogs/dialogs.h"
#include "dialogs/printdialog.h"
#include "protocol/schemehandler.h"
#include "ui/applicationtitle.h"
#include "ui/mainwindow.h"

namespace {

// The browser engine cannot sandbox a process of root and refuses to start
// in one. For root alone the viewer turns the sandbox off itself, before the
// engine starts, and says so; a sandbox the user turned off already is left
// as it is.
void allowTheEngineToRunAsRoot() {
    static const char kNoSandbox[] = "QTWEBENGINE_DISABLE_SANDBOX";
    if (::geteuid() != 0 || qEnvironmentVariableIsSet(kNoSandbox)) return;
    qputenv(kNoSandbox, "1");
    std::fputs("Tutorel runs as root: the browser engine's sandbox is turned off.\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    allowTheEngineToRunAsRoot();
    tutorel::registerViewerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The application object has set the C library's locale from the
    // desktop's language; the viewer's numbers keep their point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Tutorel"));
    harvel::setPrintDialogRunner(&harvel::runQtPrintDialog);
    tutorel::MainWindow window;
    if (!window.created()) {
        std::fprintf(stderr, "%s\n", window.startupError().toUtf8().constData());
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            tutorel::showError(nullptr, window.startupError());
        return 1;
    }
    QObject::connect(&window, &tutorel::MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
