// Writes pictures of the main window as a user sees it: just started, with
// each style panel open, and after a calculation of a sample test. scripts/pictures.sh runs it.
//
//     window_pictures <folder>
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <tuple>

#include "window/programstyle.h"
#include "support/started.h"

using namespace harvel;
using namespace harvel::test;

namespace {

bool save(QWidget* window, const QString& path) {
    QApplication::processEvents();
    const bool ok = window->grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    harvel::setUpApplication();  // as the program does
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_pictures <folder>\n");
        return 2;
    }
    // Absolute now: the window makes its program folder the working folder.
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    Started s;
    if (!s.loaded) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    MainWindow& w = *s.window;
    w.showNormal();
    // The designed client area under the menu bar, as on a large screen.
    w.resize(px(15135), px(10800) + w.menuBar()->sizeHint().height());
    bool ok = save(&w, out.filePath("window-started.png"));
    // The two style panels, each opened over the window.
    for (const auto& [menu, panel, file] : {std::tuple{&screenStyleAction, &screenPanel, "window-screen-panel.png"},
                                            {&printerStyleAction, &printerPanel, "window-printer-panel.png"}}) {
        menu(&w)->trigger();
        ok = save(&w, out.filePath(file)) && ok;
        panel(&w)->hide();
    }

    // A trotting test: pace in min/km, lactate and heart rate of five steps.
    minPerKmOption(s)->click();
    nameBox(s)->setText("BLIXT");
    breedBox(s)->setText("Standardbred");
    ageBox(s)->setText("5");
    sexBox(s)->setText("Mare");
    maxHeartRateBox(s)->setText("220");
    const char* steps[][3] = {{"1.2", "150", "2.30"}, {"1.9", "172", "2.10"}, {"3.6", "190", "1.55"},
                              {"6.8", "205", "1.45"}, {"9.5", "214", "1.38"}};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClicks(lactateBox(&w, i), steps[i][0]);
        QTest::keyClicks(heartRateBox(&w, i), steps[i][1]);
        QTest::keyClicks(speedBox(&w, i), steps[i][2]);
    }
    calculateButton(s)->click();
    ok = save(&w, out.filePath("window-calculated.png")) && ok;
    return ok ? 0 : 1;
}
