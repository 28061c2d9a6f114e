#include "hrinput/steps.h"

#include <cmath>

#include "core/numbers.h"

namespace harvel::hrinput {
namespace {

// The TAB-separated field `index` (0-based) of a line; nullopt when the line
// has fewer fields.
std::optional<std::string_view> tabField(std::string_view line, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return std::nullopt;
        start = tab + 1;
    }
    const std::size_t end = line.find('\t', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::optional<double> wholeNumber(std::optional<std::string_view> field) {
    if (!field) return std::nullopt;
    const auto v = parseNumber(*field);
    if (!v) return std::nullopt;
    const double r = std::nearbyint(*v);
    if (!(std::fabs(r) <= 32767)) return std::nullopt;
    return r;
}

// Sums above this lose whole numbers in a double.
constexpr double kMaxExactSum = 9007199254740992.0;

// The average speed field over the window of one step; nullopt when the
// window is empty, runs past the last sample or holds a field that is not a
// number. A line without a speed field (only a heart rate: the speed sensor
// dropped out) counts 0, as its blank column in the sample list reads.
std::optional<double> windowAverage(const HrmRecording& rec, std::int64_t start, std::int64_t end) {
    const std::size_t n = rec.samples.size();
    std::size_t i = 0;
    while (i < n && start - rec.elapsedOf(i) >= 5) ++i;
    double sum = 0;
    std::int64_t count = 0;
    for (; i < n; ++i) {
        const auto field = tabField(rec.text(rec.samples[i].line), 1);
        const auto speed = field ? parseNumber(*field) : std::optional<double>(0);
        if (!speed) return std::nullopt;
        sum = std::nearbyint(sum + *speed);
        if (!(std::fabs(sum) < kMaxExactSum)) return std::nullopt;
        ++count;
        if (end - rec.elapsedOf(i) < 5) return std::nearbyint(sum / static_cast<double>(count));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> markSeconds(std::string_view mark) {
    if (mark.size() != 8 || mark[2] != ':' || mark[5] != ':') return std::nullopt;
    std::int64_t parts[3];
    for (int p = 0; p < 3; ++p) {
        const char a = mark[p * 3], b = mark[p * 3 + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
        parts[p] = (a - '0') * 10 + (b - '0');
    }
    if (parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

std::vector<ExtractedStep> extractSteps(const HrmRecording& rec, const std::array<std::string, kMarkBoxes>& marks) {
    std::vector<ExtractedStep> steps;
    std::size_t nextLap = 0;
    for (std::size_t k = 0; k + 1 < kMarkBoxes; k += 2) {
        if (marks[k].empty() || marks[k + 1].empty()) break;
        const auto start = markSeconds(marks[k]), end = markSeconds(marks[k + 1]);
        if (!start || !end) break;
        std::size_t lap = nextLap;
        while (lap < rec.laps.size() && cp1252ToUtf8(rec.text(rec.laps[lap].lines[0])).find(marks[k + 1]) == std::string::npos)
            ++lap;
        if (lap == rec.laps.size()) break;
        nextLap = lap + 1;
        const HrmLap& endLap = rec.laps[lap];
        const auto heartRate = wholeNumber(tabField(rec.text(endLap.lines[0]), 3));
        const auto lactate = wholeNumber(tabField(rec.text(endLap.lines[2]), 0));
        if (!heartRate || !lactate) break;
        const auto average = windowAverage(rec, *start, *end);
        if (!average) break;
        steps.push_back({static_cast<float>(*lactate / 10), static_cast<float>(*heartRate),
                         static_cast<float>(*average / 36)});
    }
    return steps;
}

float speedToPace(float v) {
    if (v == 0) return 0;
    const float t = static_cast<float>(60.0 / (static_cast<double>(v) * 3.6));
    if (!std::isfinite(t)) return 0;
    const double whole = std::floor(t);
    return static_cast<float>(whole + (t - whole) * 0.6);
}

std::optional<TestStep> gridRow(float lactate, float heartRate, float speed) {
    double p = std::nearbyint(static_cast<double>(speedToPace(speed)) * 100);
    if (!(std::fabs(p) <= 2147483647.0)) return std::nullopt;
    // Seconds that round up to 60 are the next minute: 1:59.9 is written 2,
    // not 1.6 (which the grid reads as 1:60, the same speed).
    if (p >= 0 && std::fmod(p, 100) >= 60) p += 40;
    return TestStep{defaultTextSingle(lactate), defaultTextSingle(heartRate), defaultText(p / 100)};
}

ImportHandOver extractionHandOver(const HrmRecording* shown, const std::array<std::string, kMarkBoxes>& marks) {
    ImportHandOver h;
    if (!shown) return h;
    h.recordingRead = !shown->samples.empty();
    if (const auto date = recordingDate(shown->dateLine)) {
        h.importDate = *date;
        h.dateLabel = *date;
        if (const auto time = recordingStartTime(shown->startTimeLine)) h.dateLabel += "  " + *time;
    }
    h.maxHeartRate = headerValue(shown->maxHrLine);
    h.restHeartRate = headerValue(shown->restHrLine);
    h.hasNote = shown->hasNote;
    h.note = shown->note;
    const std::vector<ExtractedStep> steps = extractSteps(*shown, marks);
    h.stepCount = steps.size();
    if (steps.size() >= 3 && steps.size() <= 6) {
        for (const ExtractedStep& s : steps) {
            auto row = gridRow(s.lactate, s.heartRate, s.speed);
            if (!row) {
                h.rowsComplete = false;
                break;
            }
            h.rows.push_back(*row);
        }
    }
    return h;
}

}  // namespace harvel::hrinput
