// Calculate to the chart painted: one test, and the sixth of six frozen
// curves (the common-scale redraw of all six).
//   calculate_bench [rounds]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chart/chartbox.h"
#include "window/mainwindow.h"
#include "support/controls.h"

using namespace harvel;
using namespace harvel::test;

namespace {

void typeTest(harvel::MainWindow& w, int variant) {
    const char* pace[] = {"2.30", "2.10", "1.55", "1.45", "1.40", "1.35"};
    const char* la[] = {"1.2", "1.9", "3.6", "6.8", "9.1", "12.5"};
    const int hr[] = {150, 172, 190, 205, 212, 218};
    for (int i = 0; i < 6; ++i) {
        speedBox(&w, i)->setText(pace[i]);
        lactateBox(&w, i)->setText(QString::number(QString(la[i]).toDouble() + 0.1 * variant));
        heartRateBox(&w, i)->setText(QString::number(hr[i] - variant));
    }
}

double timeCalculate(harvel::MainWindow& w) {
    QElapsedTimer t;
    t.start();
    control<Button>(&w, "Command9")->click();
    control<chart::ChartBox>(&w, "lakta")->repaint();
    return t.nsecsElapsed() / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QTemporaryDir dir;
    QFile::copy(QString(HARVEL_SOURCE_DIR) + "/assets/def4.txt", dir.filePath("def4.txt"));
    harvel::MainWindow w(dir.path());
    w.setProgramEnd([] {});
    if (!w.load()) return 1;
    w.show();
    QCoreApplication::processEvents();

    std::vector<double> single, frozen;
    for (int r = 0; r < rounds; ++r) {
        typeTest(w, 0);
        single.push_back(timeCalculate(w));
    }
    for (int r = 0; r < rounds; ++r) {
        control<CheckBox>(&w, "SSCheck2")->setValue(0);
        control<CheckBox>(&w, "SSCheck2")->setValue(1);
        for (int c = 0; c < 5; ++c) {
            typeTest(w, c);
            control<Button>(&w, "Command9")->click();
        }
        typeTest(w, 5);
        frozen.push_back(timeCalculate(w));
    }
    std::printf("rounds %d\nCalculate to painted, one test: median %.2f ms (min %.2f)\n"
                "Calculate to painted, sixth frozen curve: median %.2f ms (min %.2f)\n",
                rounds, median(single), *std::min_element(single.begin(), single.end()), median(frozen),
                *std::min_element(frozen.begin(), frozen.end()));
    return 0;
}
