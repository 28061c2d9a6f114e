// The cut of a recording into steps and the texts the grid gets from them,
// worked by hand: speed field s (km/h * 10) is s / 36 m/s, whose pace is
// 60 / (s / 10) minutes per km, written minutes + seconds / 100.
#include <gtest/gtest.h>

#include <ostream>

#include "hrinput/steps.h"
#include "main/hrinput/hrmgen.h"

using namespace harvel::hrinput;
using harvel::TestStep;
using harvel::test::RecordingPlan;
using harvel::test::StepPlan;
using harvel::test::clockText;
using harvel::test::makeHrm;
using harvel::test::stepRecording;

namespace {

using Row = std::array<std::string, 3>;  // lactate, heart rate, pace

std::vector<Row> rowsOf(const ImportHandOver& h) {
    std::vector<Row> out;
    for (const TestStep& r : h.rows) out.push_back({r.lactate, r.heartRate, r.speed});
    return out;
}

ImportHandOver handOver(const RecordingPlan& plan) {
    const HrmRecording r = readHrm(makeHrm(plan));
    EXPECT_EQ(r.status, HrmStatus::Ok) << r.message;
    return extractionHandOver(&r, r.marks);
}

}  // namespace

struct ExtractCase {
    const char* name;
    RecordingPlan plan;
    std::size_t steps;
    std::vector<Row> rows;
};
// Cases print as their names.
inline void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

RecordingPlan withEol(RecordingPlan s, const char* eol, bool finalEol) {
    s.eol = eol;
    s.finalEol = finalEol;
    return s;
}

// Step 1 of each case: 200 -> 20 km/h, 3 min/km; 300 -> 2; 400 -> 1.5 min, "1.3".
const std::vector<StepPlan> kThree{{60, 180, {"200"}, "150.5", "35"},
                                   {300, 420, {"300"}, "151.5", "   42"},
                                   {540, 660, {"400"}, "160", "0"}};
const std::vector<Row> kThreeRows{{"3.5", "150", "3"}, {"4.2", "152", "2"}, {"0", "160", "1.3"}};

RecordingPlan withSampleLine(RecordingPlan s, int index, const char* line) {
    s.samples[std::size_t(index)] = line;
    return s;
}

std::vector<StepPlan> sixSteps() {
    std::vector<StepPlan> steps;
    for (int i = 0; i < 6; ++i) steps.push_back({60 + 120 * i, 120 + 120 * i, {"300"}, std::to_string(150 + i), "10"});
    return steps;
}

class Extraction : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(Extraction, GivesTheGridTextsWorkedByHand) {
    const ImportHandOver h = handOver(GetParam().plan);
    EXPECT_EQ(h.stepCount, GetParam().steps);
    EXPECT_EQ(rowsOf(h), GetParam().rows);
    EXPECT_TRUE(h.rowsComplete);
    EXPECT_TRUE(h.recordingRead);
}

INSTANTIATE_TEST_SUITE_P(
    All, Extraction,
    ::testing::Values(
        ExtractCase{"crlf_interval_5", stepRecording(kThree, 5), 3, kThreeRows},
        ExtractCase{"lf_no_final_break", withEol(stepRecording(kThree, 5), "\n", false), 3, kThreeRows},
        ExtractCase{"cr", withEol(stepRecording(kThree, 5), "\r", true), 3, kThreeRows},
        // 360 -> 36 km/h, 1.6667 min: "1.4"; 450 -> 1.3333: "1.2"; 540 -> 1.1111: "1.07".
        ExtractCase{"interval_2",
                    stepRecording({{30, 60, {"360"}, "155", "30"}, {90, 120, {"450"}, "165", "50"},
                                   {150, 180, {"540"}, "175", "80"}},
                                  2),
                    3,
                    {{"3", "155", "1.4"}, {"5", "165", "1.2"}, {"8", "175", "1.07"}}},
        // Window of step 1: the samples at 6..9 s, 300 301 300 301, average
        // 300.5 -> 300 (halves to even): "2". 250 -> 2.4 min: "2.24";
        // 500 -> 1.2: "1.12"; 600 -> 1: "1".
        ExtractCase{"interval_1_half_average",
                    stepRecording({{10, 13, {"300", "301"}, "140", "20"}, {20, 40, {"250"}, "150", "25"},
                                   {50, 70, {"500"}, "170", "40"}, {80, 100, {"600"}, "180", "55"}},
                                  1),
                    4,
                    {{"2", "140", "2"}, {"2.5", "150", "2.24"}, {"4", "170", "1.12"}, {"5.5", "180", "1"}}},
        ExtractCase{"thirteen_marks", stepRecording(sixSteps(), 5, 1), 6,
                    {{"1", "150", "2"}, {"1", "151", "2"}, {"1", "152", "2"}, {"1", "153", "2"}, {"1", "154", "2"},
                     {"1", "155", "2"}}},
        ExtractCase{"fourteen_marks", stepRecording(sixSteps(), 5, 2), 6,
                    {{"1", "150", "2"}, {"1", "151", "2"}, {"1", "152", "2"}, {"1", "153", "2"}, {"1", "154", "2"},
                     {"1", "155", "2"}}},
        // Nine marks: the ninth has no end, four steps.
        ExtractCase{"nine_marks", stepRecording({kThree[0], kThree[1], kThree[2], {780, 900, {"300"}, "170", "60"}}, 5, 1), 4,
                    {{"3.5", "150", "3"}, {"4.2", "152", "2"}, {"0", "160", "1.3"}, {"6", "170", "2"}}},
        // Two marks, one step: too few for the grid.
        ExtractCase{"two_marks", stepRecording({kThree[0]}, 5), 1, {}},
        // A line with only a heart rate (the speed sensor dropped out) counts
        // 0 in its window: the third window's 25 samples of 400 become 24 of
        // 400 and one of 0, average 384 -> 60 / 38.4 = 1.5625 min: "1.34".
        ExtractCase{"no_tab_in_a_window", withSampleLine(stepRecording(kThree, 5), 120, "150"), 3,
                    {kThreeRows[0], kThreeRows[1], {"0", "160", "1.34"}}},
        // In the first window (25 samples of 200 at 00:01:00..00:03:00) two
        // dropouts give 23 · 200 / 25 = 184 -> 60 / 18.4 = 3.2609 min: "3.16";
        // the steps after it are cut as before.
        ExtractCase{"no_tab_twice_in_the_first_window",
                    withSampleLine(withSampleLine(stepRecording(kThree, 5), 14, "151"), 30, "152"), 3,
                    {{"3.5", "150", "3.16"}, kThreeRows[1], kThreeRows[2]}},
        // Junk in the speed column inside the third window ends the steps there.
        ExtractCase{"junk_in_a_window", withSampleLine(stepRecording(kThree, 5), 120, "x\ty\tz"), 2, {}},
        // Outside every window a bad line changes nothing.
        ExtractCase{"junk_between_windows", withSampleLine(stepRecording(kThree, 5), 50, "x\ty\tz"), 3, kThreeRows}),
    [](const auto& info) { return std::string(info.param.name); });

// The step window takes the first sample later than 5 s before each mark:
// marks 00:01:00 and 00:03:00 at 5 s give the 25 samples 00:01:00..00:03:00.
TEST(ExtractionWindow, TakesTheSamplesFromTheStartMarkToTheFirstOneLaterThanFiveSecondsBeforeTheEnd) {
    RecordingPlan s = stepRecording({{60, 180, {"0"}}, {300, 420, {"0"}}, {540, 660, {"0"}}}, 5);
    // Speeds: 360 at exactly the 25 samples of step 1, 0 just outside.
    for (int t = 0; t <= 690; t += 5) {
        const bool inside = t >= 60 && t <= 180;
        s.samples[std::size_t(t / 5)] = "130\t" + std::string(inside ? "360" : (t == 55 || t == 185) ? "100000" : "360");
    }
    const HrmRecording r = readHrm(makeHrm(s));
    const std::vector<ExtractedStep> steps = extractSteps(r, r.marks);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0].speed, 360.0f / 36);
}

// A step's speed is the average of its window's speed fields (0.1 km/h)
// rounded to the nearest whole field, a half to the even one: windows of
// 200.4, 200.6, 200.5 and 201.5 give 200, 201, 200 and 202, that is 20.0,
// 20.1, 20.0 and 20.2 km/h, and the grid's paces 3:00, 2:59, 3:00 and 2:58.
TEST(ExtractionWindow, TheAverageIsRoundedToTheNearestTenthOfAKmPerHour) {
    // At 1 s a window runs from 4 s after its start mark to 4 s after its end mark.
    const HrmRecording r = readHrm(makeHrm(stepRecording({{10, 14, {"200", "200", "200", "201", "201"}},
                                                          {30, 34, {"200", "200", "201", "201", "201"}},
                                                          {50, 51, {"200", "201"}},
                                                          {70, 71, {"201", "202"}}},
                                                         1)));
    const std::vector<ExtractedStep> steps = extractSteps(r, r.marks);
    ASSERT_EQ(steps.size(), 4u);
    const float expected[] = {200.0f / 36, 201.0f / 36, 200.0f / 36, 202.0f / 36};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(steps[i].speed, expected[i]) << "step " << i + 1;
    const ImportHandOver h = extractionHandOver(&r, r.marks);
    EXPECT_EQ(rowsOf(h), (std::vector<Row>{{"0", "150", "3"}, {"0", "150", "2.59"}, {"0", "150", "3"}, {"0", "150", "2.58"}}));
}

// The end mark is looked for only in lap blocks after the last one matched:
// a sample line holding the mark's text is no lap.
TEST(ExtractionWindow, EndMarksAreFoundInLapLinesOnly) {
    RecordingPlan s = stepRecording(kThree, 5);
    s.samples[3] = "00:03:00\t200";
    const ImportHandOver h = handOver(s);
    EXPECT_EQ(rowsOf(h), kThreeRows);

    // Boxes the user emptied or mistyped end the steps.
    const HrmRecording r = readHrm(makeHrm(stepRecording(kThree, 5)));
    auto marks = r.marks;
    marks[3].clear();
    EXPECT_EQ(extractSteps(r, marks).size(), 1u);
    marks = r.marks;
    marks[4] = "5 min";
    EXPECT_EQ(extractSteps(r, marks).size(), 2u);
    marks = r.marks;
    marks[5] = "00:59:00";
    EXPECT_EQ(extractSteps(r, marks).size(), 2u);
}

// A mark that is no time of day (minutes or seconds beyond 59) ends the
// steps at that mark, as a box that holds no time does, even where the
// recording has a lap of that text and samples at the time it would mean
// if its minutes and seconds were simply added up.
TEST(ExtractionWindow, AMarkThatIsNoTimeOfDayEndsTheStepsThere) {
    struct Case {
        const char* mark;
        int seconds;  // the time the mark's fields would add up to
        bool startMark;
    };
    for (const Case& c : {Case{"00:06:75", 435, false}, Case{"00:04:75", 315, true}, Case{"00:60:00", 3600, false},
                          Case{"00:70:00", 4200, true}}) {
        SCOPED_TRACE(c.mark);
        // Step 2 starts or ends where the mark's fields would put it; step 3 after it.
        const int start = c.startMark ? c.seconds : 300, end = c.startMark ? c.seconds + 120 : c.seconds;
        RecordingPlan s = stepRecording({kThree[0], {start, end, {"300"}, "151", "42"}, {end + 120, end + 240, {"400"}}}, 5);
        (*s.laps)[c.startMark ? 2 : 3].time = c.mark;
        const HrmRecording r = readHrm(makeHrm(s));
        ASSERT_EQ(r.marks[c.startMark ? 2 : 3], c.mark);
        EXPECT_EQ(extractSteps(r, r.marks).size(), 1u);

        // The same recording with the mark written as the time it means gives all three steps.
        (*s.laps)[c.startMark ? 2 : 3].time = clockText(c.seconds);
        const HrmRecording valid = readHrm(makeHrm(s));
        EXPECT_EQ(extractSteps(valid, valid.marks).size(), 3u);
    }
}

TEST(HandOver, CarriesTheHeaderValuesAndTheNote) {
    RecordingPlan s = stepRecording(kThree, 5);
    s.note = std::vector<std::string>{"Temp\xE9r 3\xB0" "C", "track 2"};
    ImportHandOver h = handOver(s);
    EXPECT_EQ(h.dateLabel, "2026-12-15  10:15:30");
    EXPECT_EQ(h.importDate, "2026-12-15");
    EXPECT_EQ(h.maxHeartRate, "210");
    EXPECT_EQ(h.restHeartRate, "40");
    EXPECT_TRUE(h.hasNote);
    EXPECT_EQ(h.note, "Tempér 3°C,track 2");

    s.date = "Date=20261399";
    s.startTime = "StartTime=99:00:00";
    h = handOver(s);
    EXPECT_EQ(h.dateLabel, "");
    EXPECT_EQ(h.importDate, "");
    s.date = "Date=20261215";
    h = handOver(s);
    EXPECT_EQ(h.dateLabel, "2026-12-15");

    const ImportHandOver none = extractionHandOver(nullptr, {});
    EXPECT_FALSE(none.recordingRead);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.importDate, "");
}

struct PaceCase {
    const char* name;
    float speed;
    float pace;
    const char* text;
};
// Cases print as their names.
inline void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, SpeedToPaceAndItsGridText) {
    EXPECT_FLOAT_EQ(speedToPace(GetParam().speed), GetParam().pace);
    const auto row = gridRow(0.1f, 150, GetParam().speed);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->speed, GetParam().text);
    EXPECT_EQ(row->lactate, "0.1");
    EXPECT_EQ(row->heartRate, "150");
}

INSTANTIATE_TEST_SUITE_P(All, Pace,
                         ::testing::Values(PaceCase{"zero", 0, 0, "0"},
                                           // 300 / 36 m/s is 30 km/h: 2 min, though 60 / 30.0000006 is just below 2.
                                           PaceCase{"thirty_kmh", 300.0f / 36, 2, "2"},
                                           PaceCase{"five", 5, 3.2f, "3.2"},
                                           PaceCase{"six", 6, 2.4666667f, "2.47"},
                                           PaceCase{"eight", 8, 2.05f, "2.05"},
                                           PaceCase{"ten", 10, 1.4f, "1.4"},
                                           // The seconds at their boundaries: 2:00.05, 2:09.03,
                                           // 2:10.04 ("2.1" reads as 2:10), 2:11.06, 1:59.05.
                                           PaceCase{"no_seconds", 8.33f, 2.0004802f, "2"},
                                           PaceCase{"nine_seconds", 7.75f, 2.0903227f, "2.09"},
                                           PaceCase{"ten_seconds", 7.69f, 2.1003902f, "2.1"},
                                           PaceCase{"eleven_seconds", 7.63f, 2.1106160f, "2.11"},
                                           PaceCase{"fifty_nine_seconds", 8.40f, 1.5904763f, "1.59"},
                                           // 1:59.90 rounds to 1:60, which is 2 minutes.
                                           PaceCase{"into_the_next_minute", 8.34f, 1.5990407f, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pace, ASpeedTooCloseToZeroHasNoGridText) {
    EXPECT_FALSE(gridRow(0.1f, 150, 1e-12f));
    EXPECT_TRUE(gridRow(0.1f, 150, 1.0f / 36));  // 0.1 km/h: 600 min
}
