// A known test as the report prints it: five steps of an "Endur" test run
// through the real calculation, with identity, comments, a probe read-out and
// the zones filled in. Tests, the benchmark and the sample-page program use it.
#pragma once

#include <string>
#include <vector>

#include "chart/recording.h"
#include "chart/surface.h"
#include "evaluation/evaluation.h"
#include "evaluation/comparison.h"
#include "evaluation/probe.h"
#include "evaluation/zones.h"
#include "report/page.h"
#include "support/gridsteps.h"
#include "support/numbertext.h"

namespace harvel::test {

struct SampleStep {
    const char* lactate;
    const char* heartRate;
    const char* kmPerHour;
    const char* metresPerSecond;
};

inline const std::vector<SampleStep>& sampleSteps() {
    static const std::vector<SampleStep> steps = {
        {"1.1", "148", "21.6", "6"}, {"1.6", "163", "25.2", "7"},  {"2.4", "179", "28.8", "8"},
        {"4.3", "196", "32.4", "9"}, {"7.9", "212", "36", "10"},
    };
    return steps;
}

// The calculation's inputs of a test whose lactates are scaled by `factor`
// and whose heart rates fall with it (so that frozen tests differ).
inline evaluation::CalcInputs sampleInputs(double factor = 1.0, int freezeValue = 0) {
    evaluation::CalcInputs in;
    const auto& steps = sampleSteps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        in.steps[i].lactate = factor == 1.0 ? steps[i].lactate : fixedText(pointNumber(steps[i].lactate) * factor);
        in.steps[i].heartRate = std::to_string(std::stoi(steps[i].heartRate) - static_cast<int>((factor - 1.0) * 40));
        in.steps[i].speed = steps[i].kmPerHour;
        in.speedsInMs[i] = steps[i].metresPerSecond;
    }
    in.discipline = "Endur";
    in.freezeValue = freezeValue;
    return in;
}

// Runs `tests` calculations (frozen when more than one) and returns the
// content of the report that follows them.
inline report::ReportContent sampleContent(int tests = 1) {
    evaluation::Evaluation ev;
    ev.setUnitMapping(false);
    chart::RecordingBackend screen;
    chart::Surface surface(screen);
    const int freeze = tests > 1 ? 1 : 0;
    for (int t = 0; t < tests; ++t) ev.calculate(sampleInputs(1.0 + 0.15 * t, freeze), surface);
    evaluation::compareTests(ev, false, surface);

    report::ReportContent c;
    c.identity = {"Blue Horizon Star", "Standardbred", "5", "Gelding", "Solvalla", "Anna Berg"};
    c.comments = "FIRST TEST OF THE SEASON\nTRACK WET";
    const evaluation::CalcInputs in = sampleInputs();
    c.steps = in.steps;
    c.speedHeading = "Speed (km/hour)";
    c.freezeTicked = freeze == 1;
    c.probe = {"2.51", "181", "8.05", evaluation::paceText(8.05)};
    c.history = ev.history();
    c.maxHeartRate = "220";
    c.zones = evaluation::zoneTexts(220);
    c.chart = report::chartOf(ev);
    return c;
}

}  // namespace harvel::test
