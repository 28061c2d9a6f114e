#include "evaluation/comparison.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "evaluation/evaluation.h"
#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {

using Cells = std::array<std::string, 6>;
using PerCents = std::array<std::string, 5>;

// The number a history cell shows; empty for an empty cell.
std::optional<double> cellValue(const Cells& cells, int row) {
    const std::string& text = cells[static_cast<std::size_t>(row)];
    if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    return lenientNumber(text);
}

// Per cent of two kept speeds, each operation in single precision.
std::optional<std::string> perCentSingle(const std::optional<float>& first, const std::optional<float>& later) {
    if (!first || !later || *first == 0) return std::nullopt;
    const float change = *later - *first;
    const float quotient = change / *first;
    const float thousandths = quotient * 1000.0f;
    if (!std::isfinite(thousandths)) return std::nullopt;
    const float perCent = std::floor(thousandths) / 10.0f;
    return defaultTextSingle(perCent);
}

// Per cent of two cell values in double precision; `reversed` changes the
// sign after the floor.
std::optional<std::string> perCentDouble(const std::optional<double>& first, const std::optional<double>& later,
                                         bool reversed) {
    if (!first || !later || *first == 0) return std::nullopt;
    const double thousandths = (*later - *first) / *first * 1000;
    if (!std::isfinite(thousandths)) return std::nullopt;
    const double perCent = floorValue(thousandths) / 10;
    return defaultText(reversed ? -perCent : perCent);
}

void write(PerCents& cells, int index, const std::optional<std::string>& text) {
    if (index < 0 || index >= static_cast<int>(cells.size())) return;
    cells[static_cast<std::size_t>(index)] = text.value_or(std::string());
}

}  // namespace

void compareTests(Evaluation& ev, bool recovery, chart::Surface& surface) {
    HistoryTable& h = ev.history_;
    // Tests beyond the sixth have no row of their own.
    const int count = std::min<int>(ev.frozenCount(), static_cast<int>(h.speedAt200.size()));
    if (!recovery) {
        auto speeds = [&](PerCents& cells, const std::array<std::optional<float>, 7>& kept) {
            for (int i = 1; i < count; ++i) write(cells, i - 1, perCentSingle(kept[0], kept[static_cast<std::size_t>(i)]));
        };
        speeds(h.speedAt200Percent, ev.historySpeeds().v200);
        speeds(h.speedAt4Percent, ev.historySpeeds().v4);
        speeds(h.speedAt2Percent, ev.historySpeeds().v2);
        for (int i = 1; i < count; ++i) {
            write(h.heartRateAt2Percent, i - 1,
                  perCentDouble(cellValue(h.heartRateAt2, 0), cellValue(h.heartRateAt2, i), false));
            write(h.heartRateAt4Percent, i - 1,
                  perCentDouble(cellValue(h.heartRateAt4, 0), cellValue(h.heartRateAt4, i), false));
        }
        // A speed test has no values at 5, 10 and 20 minutes: the per cents
        // beside its own row go, those of earlier (recovery) tests stay.
        if (count > 1)
            for (PerCents* recoveryOnly : {&h.heartRateAt5Percent, &h.heartRateAt10Percent, &h.heartRateAt20Percent})
                write(*recoveryOnly, count - 2, std::nullopt);
    } else {
        const std::pair<const Cells*, PerCents*> columns[] = {
            {&h.speedAt200, &h.speedAt200Percent},     {&h.speedAt2, &h.speedAt2Percent},
            {&h.speedAt4, &h.speedAt4Percent},         {&h.heartRateAt2, &h.heartRateAt2Percent},
            {&h.heartRateAt4, &h.heartRateAt4Percent}, {&h.heartRateAt5, &h.heartRateAt5Percent},
            {&h.heartRateAt10, &h.heartRateAt10Percent}, {&h.heartRateAt20, &h.heartRateAt20Percent}};
        for (const auto& [values, perCents] : columns)
            for (int i = 1; i < count; ++i)
                write(*perCents, i - 1, perCentDouble(cellValue(*values, 0), cellValue(*values, i), true));
    }
    skipStep([&] { surface.setDrawWidth(1); });
    skipStep([&] { surface.setDrawStyle(0); });
}

}  // namespace harvel::evaluation
