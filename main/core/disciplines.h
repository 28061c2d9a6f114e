// The five disciplines and the conversion of typed speeds into step x values.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace harvel {

struct DisciplineInfo {
    const char* option;   // unit option button
    const char* caption;  // its caption
    const char* word;     // discipline word, stored with a saved test
    const char* label3;   // header of the typed-speed column
    const char* label21;  // unit caption of the probe's pace read-out
    bool recovery;
};

// In the order of the unit options: min/km, km/hour, met/min, sec/200m, Recovery.
const std::array<DisciplineInfo, 5>& disciplines();

// The discipline with this exact word (letter case counts), or nullptr.
const DisciplineInfo* disciplineByWord(const std::string& word);
const DisciplineInfo* disciplineByOption(const std::string& option);

// The typed-speed column's header while no unit is chosen: its designed
// caption "   Tempo  (met/min)" without the unit, since no unit applies.
extern const char* const kNoUnitLabel3;

// Column headings of the history table.
extern const char* const kSpeedHeader;
extern const char* const kRecoveryHeader;

// What one tick writes, in order: the x box texts of steps 1..k (k <= 6) and,
// for "Trav", the metres per minute of those steps. A tick stops at the first
// step that is empty or fails, so later boxes keep their text.
struct TickWrites {
    std::vector<std::string> xTexts;
    std::vector<std::string> metersPerMin;  // "Trav" only, one per converted step
};

// Converts the typed speeds `temp` (steps 1..6) for the discipline `word`;
// an unknown or empty word converts nothing.
TickWrites convertSteps(const std::string& word, const std::array<std::string, 6>& temp);

// One step's x value; nullopt where the tick ends at that step (an empty box,
// a division by zero, an overflow).
std::optional<double> convertStep(const std::string& word, const std::string& typed, double* metersPerMin = nullptr);

}  // namespace harvel
