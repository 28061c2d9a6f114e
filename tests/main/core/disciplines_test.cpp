/*
 * Checks how a typed step value becomes an x value for each discipline word, through convertStep
 * for one step and convertSteps for a tick of steps, and how disciplines are found by option name
 * or by word. convertStep gives an empty result where the step cannot be converted, which ends the
 * tick, and convertSteps stops collecting at that step.
 */
#include <gtest/gtest.h>

#include "core/disciplines.h"
#include "core/numbers.h"

using namespace harvel;

namespace {
// An empty result becomes the marker "(ends tick)", so one table of strings can hold both
// outcomes.
std::string converted(const std::string& word, const std::string& typed) {
    auto x = convertStep(word, typed);
    return x ? defaultText(*x) : "(ends tick)";
}
}  // namespace

TEST(Disciplines, ConversionTable) {
    struct Case { const char* word; const char* typed; const char* x; };
    // The rows fit simple rules, e.g. "Recovery" reads minutes and seconds: "1.30" is 1 + 30/60 =
    // 1.5, "1.75" is 1 + 75/60 = 2.25. Words are matched exactly, so "trav" and "" end the tick.
    const Case cases[] = {
        {"Trav", "2.30", "6.66"},   {"Trav", "2.3", "6.66"},     {"Trav", "2.03", "8.11"},
        {"Trav", "1.40", "9.98"},   {"Trav", "2.6", "5.55"},     {"Trav", "1:30", "16.66"},
        {"Trav", "0", "(ends tick)"}, {"Trav", "", "(ends tick)"},
        {"Trav", "5e307", "(ends tick)"}, {"Trav", "4.9e307", "0"},
        {"Endur", "30", "8.33"},    {"Endur", "36", "10"},       {"Endur", "45", "12.5"},
        {"Endur", "0.5", "0.13"},   {"Endur", "0", "0"},         {"Endur", "", "(ends tick)"},
        {"Rid", "400", "6.66"},     {"Rid", "450", "7.5"},       {"Rid", "600", "10"},
        {"Rid", "0", "(ends tick)"}, {"Rid", "", "(ends tick)"},
        {"Galopp", "15", "13.33"},  {"Galopp", "16", "12.5"},    {"Galopp", "", "(ends tick)"},
        {"Recovery", "1.30", "1.5"}, {"Recovery", "0.45", "0.75"}, {"Recovery", "2.59", "2.98"},
        {"Recovery", "10.15", "10.25"}, {"Recovery", "1.75", "2.25"}, {"Recovery", "0", "0"},
        {"Recovery", "", "(ends tick)"}, {"Recovery", "327.675", "(ends tick)"},
        {"Endur", "1e308", "(ends tick)"}, {"trav", "2.30", "(ends tick)"}, {"", "2.30", "(ends tick)"},
    };
    for (const auto& c : cases) EXPECT_EQ(converted(c.word, c.typed), c.x) << c.word << " " << c.typed;
}

TEST(Disciplines, TravKeepsMetresPerMinute) {
    double m = 0;
    // The third argument receives metres per minute; 400 here agrees with the table's 6.66 as
    // 400/60 cut to two decimals.
    convertStep("Trav", "2.30", &m);
    EXPECT_EQ(m, 400);
    convertStep("Trav", "2.03", &m);
    EXPECT_EQ(m, 487);
    convertStep("Trav", "1.40", &m);
    EXPECT_EQ(m, 599);
}

TEST(Disciplines, TickStopsAtTheFirstStepThatCannotBeConverted) {
    // The empty third step stops the tick, so the three later steps are never read.
    auto w = convertSteps("Rid", {"400", "450", "", "600", "600", "600"});
    EXPECT_EQ(w.xTexts, (std::vector<std::string>{"6.66", "7.5"}));
    EXPECT_TRUE(w.metersPerMin.empty());
    EXPECT_TRUE(convertSteps("", {"400", "450", "500", "600", "600", "600"}).xTexts.empty());
    // Metres per minute are collected for "Trav" only up to the stopping step.
    EXPECT_EQ(convertSteps("Trav", {"2.30", "2.03", "", "", "", ""}).metersPerMin,
              (std::vector<std::string>{"400", "487"}));
}

TEST(Disciplines, WordsCaptionsAndHeaders) {
    // Captions are compared with their leading spaces, and the word lookup is case-sensitive.
    EXPECT_EQ(std::string(disciplineByOption("SSOption7")->label3), "  Speed (sek/200m)");
    EXPECT_EQ(std::string(disciplineByWord("Recovery")->label3), "      Time     (min)");
    EXPECT_EQ(disciplineByWord("recovery"), nullptr);
    EXPECT_EQ(std::string(kSpeedHeader).size(), 109u);
    EXPECT_EQ(std::string(kRecoveryHeader).size(), 162u);
}
