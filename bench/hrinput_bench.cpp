// A day-long recording at one sample a second (86,400 sample lines, six
// steps): reading it, showing it in the import window's sample list (the
// click to the list painted at its last line), and the cut into steps.
//   hrinput_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "median.h"
#include "hrinput/polarwindow.h"
#include "hrinput/steps.h"
#include "main/hrinput/hrmgen.h"

namespace {

// Runs f once and returns the wall time in milliseconds, from the timer's nanoseconds.
template <class F>
double millis(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<harvel::test::StepPlan> steps;
    // Step i starts at 3600·(3i+1) seconds (3600, 14400, … 57600) and lasts 600 seconds, so all
    // six steps fall well within one day.
    for (int i = 0; i < 6; ++i)
        steps.push_back({3600 * (3 * i + 1), 3600 * (3 * i + 1) + 600, {"300", "310"}, "160", "20"});
    harvel::test::RecordingPlan plan = harvel::test::stepRecording(steps, 1);
    // resize adds copies of the filler line or drops extra lines, so the recording has exactly
    // 86,400 samples.
    plan.samples.resize(86400, "120\t100\t30");
    const std::string bytes = harvel::test::makeHrm(plan);
    std::printf("recording: %zu sample lines, %.1f MB\n", plan.samples.size(), bytes.size() / 1e6);

    QTemporaryDir dir;
    QFile f(dir.filePath("day1.hrm"));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), qint64(bytes.size()));
    f.close();

    std::vector<double> read, shown, extract;
    harvel::hrinput::HrmRecording rec;
    for (int r = 0; r < rounds; ++r) {
        // rec is replaced in each round, and the cut below works on the recording just read.
        read.push_back(millis([&] { rec = harvel::hrinput::readHrm(bytes); }));
        extract.push_back(millis([&] {
            const auto h = harvel::hrinput::extractionHandOver(&rec, rec.marks);
            // One row is expected for each planned step; a different count is only reported, and
            // the timing still goes on.
            if (h.rows.size() != 6) std::fprintf(stderr, "expected six steps, got %zu\n", h.rows.size());
        }));
        // A fresh store and window in each round, so every timed read starts from an empty list.
        harvel::hrinput::SampleStore samples;
        QString last = dir.path() + "/";
        harvel::hrinput::PolarWindow window(samples, last, [](QWidget*, const QString& text) {
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        });
        window.show();
        window.activate();
        auto* list = window.findChild<QListView*>("List1");
        // The clock stops only after the list has been scrolled to its end and repainted, so the
        // paint of the last lines counts.
        shown.push_back(millis([&] {
            window.readFile("day1.hrm");
            list->scrollToBottom();
            list->repaint();
        }));
        if (list->model()->rowCount() != 86400) std::fprintf(stderr, "list holds %d lines\n", list->model()->rowCount());
    }
    // All three lines print medians over the same number of rounds.
    std::printf("read the recording:           %8.1f ms (median of %d)\n", median(read), rounds);
    std::printf("click to list shown at end:   %8.1f ms\n", median(shown));
    std::printf("cut into six steps:           %8.1f ms\n", median(extract));
    return 0;
}
