// Print to the PDF file written, for one test and for six frozen tests,
// against the same drawings on the screen form of the drawing surface (the
// page drawn into an image of the chart's size on the screen, and the
// screen chart's own drawing of the same tests).
//   report_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "median.h"
#include "chart/screen.h"
#include "chart/surface.h"
#include "report/print.h"
#include "support/pdfpage.h"
#include "support/reportsample.h"

namespace {

template <class F>
std::vector<double> timed(int rounds, F&& f) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

void report(const char* what, const std::vector<double>& ms) {
    std::printf("%-58s median %8.2f ms  (min %.2f)\n", what, median(ms), *std::min_element(ms.begin(), ms.end()));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    std::printf("rounds %d\n", rounds);

    for (int tests : {1, 6}) {
        const harvel::report::ReportContent content = harvel::test::sampleContent(tests);
        const QString pdf = dir.filePath(QString("report%1.pdf").arg(tests));
        const auto printed = timed(rounds, [&] {
            QPrinter printer(QPrinter::HighResolution);
            harvel::test::setUpTestPrinter(printer, pdf);
            if (!harvel::report::printReport(printer, content).printed) std::exit(1);
        });
        const auto onScreen = timed(rounds, [&] {
            harvel::chart::ScreenBackend screen;
            harvel::chart::Surface surface(screen);
            harvel::report::drawReport(surface, content);
        });
        const auto screenChart = timed(rounds, [&] {
            harvel::evaluation::Evaluation ev;
            ev.setUnitMapping(false);
            harvel::chart::ScreenBackend screen;
            harvel::chart::Surface lakta(screen);
            for (int t = 0; t < tests; ++t)
                ev.calculate(harvel::test::sampleInputs(1.0 + 0.15 * t, tests > 1 ? 1 : 0), lakta);
        });
        char line[120];
        std::snprintf(line, sizeof line, "%d test(s): Print to PDF file written", tests);
        report(line, printed);
        std::snprintf(line, sizeof line, "%d test(s): the page on the screen form", tests);
        report(line, onScreen);
        std::snprintf(line, sizeof line, "%d test(s): the screen chart's calculation runs", tests);
        report(line, screenChart);
    }
    return 0;
}
