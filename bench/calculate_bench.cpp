// Calculate to the chart painted: one test, and the sixth of six frozen
// curves (the common-scale redraw of all six). Before each timed Calculate the
// events still pending (the repaint the untimed calculations left) are run,
// so the clock sees only the timed one. The floor, measured in the same run,
// is the repaint of a bare window of the chart's size built here (Qt's own
// cost of putting that many pixels on the screen, averaged over ten); the
// ratios against it depend much less on the machine's load than the times.
//   calculate_bench [rounds]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "median.h"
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
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    control<Button>(&w, "Command9")->click();
    control<chart::ChartBox>(&w, "lakta")->repaint();
    return t.nsecsElapsed() / 1e6;
}

// The floor: a bare window that fills itself.
class BareChart : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 128, 128));
    }
};

double timeRepaint(QWidget& bare) {
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10; ++i) bare.repaint();
    return t.nsecsElapsed() / 1e7;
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
    BareChart bare;
    bare.setAttribute(Qt::WA_OpaquePaintEvent);
    bare.resize(harvel::chart::ChartBox::kDefaultSize);
    bare.show();
    w.show();
    QCoreApplication::processEvents();

    std::vector<double> single, frozen, floor;
    for (int r = 0; r < rounds; ++r) {
        control<CheckBox>(&w, "SSCheck2")->setValue(0);
        typeTest(w, 0);
        single.push_back(timeCalculate(w));
        floor.push_back(timeRepaint(bare));

        control<CheckBox>(&w, "SSCheck2")->setValue(1);
        for (int c = 0; c < 5; ++c) {
            typeTest(w, c);
            control<Button>(&w, "Command9")->click();
        }
        typeTest(w, 5);
        frozen.push_back(timeCalculate(w));
        floor.push_back(timeRepaint(bare));
    }
    const double one = median(single), six = median(frozen), least = median(floor);
    std::printf("rounds %d\n", rounds);
    std::printf("Calculate to painted, one test: median %.2f ms (min %.2f), %.1f times the floor\n", one,
                *std::min_element(single.begin(), single.end()), one / least);
    std::printf("Calculate to painted, sixth frozen curve: median %.2f ms (min %.2f), %.1f times the floor; "
                "goal under 2 ms: %s\n",
                six, *std::min_element(frozen.begin(), frozen.end()), six / least, six < 2 ? "met" : "not met");
    std::printf("floor, a bare window of the chart's size repainted: median %.3f ms\n", least);
    return 0;
}
