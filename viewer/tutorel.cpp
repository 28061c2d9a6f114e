// Tutorel, the help-book viewer: it shows the book packed into its own
// program file. It reads no command line. When start-up fails, the error's
// text goes to standard error (and into a message box where a screen can
// show one) and the program ends with status 1.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "dialogs/dialogs.h"
#include "dialogs/printdialog.h"
#include "protocol/schemehandler.h"
#include "ui/mainwindow.h"

int main(int argc, char** argv) {
    tutorel::registerViewerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tutorel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pagewick Viewer"));
    harvel::setPrintDialogRunner(&harvel::runQtPrintDialog);
    tutorel::MainWindow window;
    if (!window.created()) {
        std::fprintf(stderr, "%s\n", window.startupError().toUtf8().constData());
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), window.startupError());
        return 1;
    }
    QObject::connect(&window, &tutorel::MainWindow::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
