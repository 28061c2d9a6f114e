// The tests' way into an evaluation's state, for the cases no run of the
// calculation reaches in a few steps: a fit of chosen coefficients, frozen
// curves of chosen shapes, a chosen chart scale, a counter set to a value
// of a long series, a cell planted to see it overwritten.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "evaluation/evaluation.h"

namespace harvel::evaluation {

struct EvaluationTestAccess {
    Evaluation& ev;

    CurrentFit& currentFit() { return ev.fit_; }
    std::array<std::string, 6>& stepX() { return ev.stepX_; }
    std::int16_t& frozenCount() { return ev.frozenCount_; }
    FrozenStore& frozen() { return ev.frozen_; }
    FrozenPoints& frozenPoints() { return ev.frozenPoints_; }
    std::int16_t& historyRowCount() { return ev.historyRowCount_; }
    HistoryTable& history() { return ev.history_; }
    HistorySpeeds& historySpeeds() { return ev.historySpeeds_; }
    TestResults& testResults() { return ev.testResults_; }
    chart::ChartScale& scale() { return ev.scale_; }
};

}  // namespace harvel::evaluation
