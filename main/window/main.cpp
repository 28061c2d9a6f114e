/*
 * Prepares and styles the application, then shows the main window; a failed load, such as missing
 * settings, exits with code 1.
 */
#include <QApplication>

#include "window/mainwindow.h"
#include "window/programstyle.h"

int main(int argc, char** argv) {
    harvel::prepareApplication(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Harvel");
    harvel::setUpApplication();
    harvel::MainWindow window(QCoreApplication::applicationDirPath());
    if (!window.load()) return 1;
    window.show();
    return app.exec();
}
