// The floor of startup_bench: a bare QMainWindow program that links Qt
// Widgets and nothing else, sized to the screen like Harvel's window.
//   bare_window STAMPS [--label]
// Shows the window (with one label when asked: any window with text loads
// the fonts), writes its start-up moments to STAMPS and ends.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <cstring>

#include "firstpaint.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* stampFile = argv[1];
    const bool withText = argc > 2 && std::strcmp(argv[2], "--label") == 0;
    startup::Phases phases;
    QApplication app(argc, argv);
    phases.application = startup::nowNs();
    QMainWindow window;
    window.setWindowTitle("Harvel");
    if (withText) window.setCentralWidget(new QLabel("Harvel"));
    if (QScreen* screen = window.screen()) window.resize(screen->geometry().size());
    phases.built = phases.loaded = startup::nowNs();
    phases.painted = startup::showAndWaitForPaint(window);
    phases.processor = startup::processorNs();
    startup::writeStamps(stampFile, phases, startup::nowNs());
    return 0;
}
