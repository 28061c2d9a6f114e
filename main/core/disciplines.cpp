/*
 * Keeps the fixed table of five disciplines and turns typed step speeds into x values. convertStep
 * runs the discipline's formula and turns any StepFailure from the checked arithmetic into
 * nullopt. convertSteps applies it to up to six typed boxes, stops at the first failure and, for
 * "Trav", also collects metres per minute.
 */
#include "core/disciplines.h"

#include "core/numbers.h"

namespace harvel {

const char* const kNoUnitLabel3 = "   Tempo";

const char* const kSpeedHeader =
    "       Date           V200       %        V2        %        V4        %       Hr2       %        Hr4       %";
const char* const kRecoveryHeader =
    "     Date             La(0)      %       La(5)      %      La(10)     %     La(20)     %      Hr(0)       %      Hr(5)       %     Hr(10 )     %      Hr(20)     %";

const std::array<DisciplineInfo, 5>& disciplines() {
    // A function-local static, so the pointers returned by the lookups stay valid for the whole
    // program.
    static const std::array<DisciplineInfo, 5> table{{
        {"SSOption5", "min/km", "Trav", "Speed (min/km)", "min/km", false},
        {"SSOption4", "km/hour", "Endur", "Speed (km/hour)", "km/hour", false},
        {"SSOption6", "met/min", "Rid", "Speed (met/min)", "met/min", false},
        {"SSOption7", "sec/200m", "Galopp", "  Speed (sek/200m)", "sek/200m", false},
        {"Option8", "Recovery", "Recovery", "      Time     (min)", "Time (min)", true},
    }};
    return table;
}

const DisciplineInfo* disciplineByWord(const std::string& word) {
    for (const auto& d : disciplines())
        if (word == d.word) return &d;
    return nullptr;
}

const DisciplineInfo* disciplineByOption(const std::string& option) {
    for (const auto& d : disciplines())
        if (option == d.option) return &d;
    return nullptr;
}

namespace {

// The text is read leniently, so "abc" gives 0. Only Endur and Recovery reject an empty text
// outright. An unknown word throws.
double convertOrFail(const std::string& word, const std::string& typed, double* mpm) {
    const double x = lenientNumber(typed);
    if (word == "Endur") {
        if (typed.empty()) throw StepFailure("empty");
        // x / 3.6 truncated to two decimals: 36 gives 10.
        return floorValue(100 * x / 3.6) / 100;
    }
    if (word == "Trav") {
        // The digits after the point count as seconds. For 4.30, f = 0.5 and minutes = 4.5, so m =
        // floor(3600 / 16.2) = 222 and the result is floor(370) / 100 = 3.7.
        const double f = roundToSingle((x - floorValue(x)) * 100 / 60);
        const double minutes = floorValue(x) + f;
        // A pace so large that minutes x 3.6 overflows ends the tick, like a
        // pace of 0 does.
        const double m = floorValue(checkedDiv(3600, requireFinite(minutes * 3.6)));
        if (mpm) *mpm = m;
        return floorValue(m * 100 / 60) / 100;
    }
    if (word == "Rid") {
        // Zero is rejected. Otherwise x / 60 is truncated to two decimals.
        if (x == 0) throw StepFailure("zero");
        return floorValue(x * 100 / 60) / 100;
    }
    // A zero divides fail. 15 gives 200 / 15 = 13.33.
    if (word == "Galopp") return floorValue(requireFinite(checkedDiv(200, x) * 100)) / 100;
    if (word == "Recovery") {
        if (typed.empty()) throw StepFailure("empty");
        // For 5.30, s = 5.3 and n = 5, t = 5 + 0.3 / 0.6 = 5.5, and the result is 550 / 100 = 5.5.
        // A t * 100 beyond 32767 fails in toInt16.
        const double s = roundToSingle(x);
        const double n = toInt16(floorValue(s));  // 16-bit whole minutes
        const double t = roundToSingle(n + (s - n) / 0.6);
        return toInt16(t * 100) / 100.0;
    }
    throw StepFailure("no discipline");
}

}  // namespace

std::optional<double> convertStep(const std::string& word, const std::string& typed, double* metersPerMin) {
    try {
        // Any StepFailure, including a non-finite final value, becomes nullopt.
        return requireFinite(convertOrFail(word, typed, metersPerMin));
    } catch (const StepFailure&) {
        return std::nullopt;
    }
}

TickWrites convertSteps(const std::string& word, const std::array<std::string, 6>& temp) {
    TickWrites out;
    if (!disciplineByWord(word)) return out;
    for (const auto& typed : temp) {
        double mpm = 0;
        auto x = convertStep(word, typed, &mpm);
        // break, not continue: the boxes after the failing step get no writes.
        if (!x) break;
        out.xTexts.push_back(defaultText(*x));
        if (word == "Trav") out.metersPerMin.push_back(defaultText(mpm));
    }
    return out;
}

}  // namespace harvel
