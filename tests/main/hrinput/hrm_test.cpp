// Reading Polar recordings: header, note, lap marks, samples and the list
// lines, over recordings written by the tests in every line-end style, and
// bad input of every kind.
#include <gtest/gtest.h>

#include <ostream>

#include <random>

#include "hrinput/hrm.h"
#include "main/hrinput/hrmgen.h"

using namespace harvel::hrinput;
using harvel::test::RecordingPlan;
using harvel::test::LapPlan;
using harvel::test::makeHrm;

namespace {

// Builds one list line per sample, in sample order, so that a whole recording can be compared at
// once.
std::vector<std::string> listLines(const HrmRecording& r) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.samples.size(); ++i) out.push_back(r.listLine(i));
    return out;
}

// Builds count lap plans whose times are one minute apart (60 s, 120 s, …). The mark tests rebuild
// these texts with clockText to find out which boxes are filled.
std::vector<LapPlan> marks(int count) {
    std::vector<LapPlan> laps;
    for (int i = 0; i < count; ++i) laps.push_back({harvel::test::clockText(60 * (i + 1))});
    return laps;
}

// Copies the mark boxes into a vector so that they compare against a vector literal.
std::vector<std::string> shownMarks(const HrmRecording& r) {
    std::vector<std::string> out;
    for (const std::string& m : r.marks) out.push_back(m);
    return out;
}

}  // namespace

// finalEol tells the recording generator whether the last line also ends with eol.
struct LineEndCase {
    const char* name;
    const char* eol;
    bool finalEol;
};
// Cases print as their names.
inline void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

class HrmLineEnds : public ::testing::TestWithParam<LineEndCase> {};

// The worked example of the format: two sample lines at an interval of 5 s,
// the second without a third column; header values and marks as written.
TEST_P(HrmLineEnds, ReadsHeaderMarksAndSamplesWhateverTheLineEnds) {
    // The second sample column 150 is stored as a speed of 150/36 m/s. The second sample has no
    // third column, and its list line shows a single blank in that place. Only four of the twelve
    // mark boxes are filled, and the rest stay empty.
    RecordingPlan s;
    s.eol = GetParam().eol;
    s.finalEol = GetParam().finalEol;
    s.laps = marks(4);
    s.samples = {"120\t150\t30", "121\t152"};
    const HrmRecording r = readHrm(makeHrm(s));
    ASSERT_EQ(r.status, HrmStatus::Ok) << r.message;
    EXPECT_EQ(r.dateLine, "Date=20261215");
    EXPECT_EQ(r.startTimeLine, "StartTime=10:15:30.0");
    EXPECT_EQ(r.maxHrLine, "MaxHR=210");
    EXPECT_EQ(r.restHrLine, "RestHR=40");
    EXPECT_EQ(r.intervalText, "5");
    EXPECT_EQ(shownMarks(r), (std::vector<std::string>{"00:01:00", "00:02:00", "00:03:00", "00:04:00", "", "", "", "",
                                                        "", "", "", ""}));
    EXPECT_EQ(listLines(r), (std::vector<std::string>{"120\t150\t30\t00:00:00", "121\t152\t \t00:00:05"}));
    ASSERT_EQ(r.samples.size(), 2u);
    EXPECT_FLOAT_EQ(r.samples[0].speed, 150.0f / 36);
    EXPECT_FLOAT_EQ(r.samples[1].speed, 152.0f / 36);
    EXPECT_EQ(r.samples[1].heartRate, 121);
}

// The six cases cover CR, LF and CRLF, each with and without a line end after the last line.
INSTANTIATE_TEST_SUITE_P(All, HrmLineEnds,
                         ::testing::Values(LineEndCase{"CRLF", "\r\n", true}, LineEndCase{"LF", "\n", true},
                                           LineEndCase{"CR", "\r", true}, LineEndCase{"CRLF_no_final", "\r\n", false},
                                           LineEndCase{"LF_no_final", "\n", false},
                                           LineEndCase{"CR_no_final", "\r", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MarkCase {
    const char* name;
    int marks;
    HrmStatus status;
    int shown;  // boxes filled from the first
};
// Cases print as their names.
inline void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

// The shown count is the mark count cut down to an even number and then to twelve boxes. For
// example, five marks show four, and fourteen marks show twelve.
class HrmMarks : public ::testing::TestWithParam<MarkCase> {};

// Marks pair up: an odd last one is dropped, only twelve have a box, fewer
// than two are "No Time Events is set !" and no samples.
TEST_P(HrmMarks, ShowsPairedMarksInTwelveBoxes) {
    RecordingPlan s;
    s.laps = marks(GetParam().marks);
    s.samples = {"120\t150", "121\t150"};
    const HrmRecording r = readHrm(makeHrm(s));
    EXPECT_EQ(r.status, GetParam().status);
    for (int i = 0; i < int(kMarkBoxes); ++i)
        EXPECT_EQ(r.marks[std::size_t(i)], i < GetParam().shown ? harvel::test::clockText(60 * (i + 1)) : "") << i;
    // A recording with fewer than two marks yields no samples, even though its sample lines are
    // present.
    if (r.status == HrmStatus::NoTimeEvents) {
        EXPECT_EQ(r.message, "No Time Events is set !");
        EXPECT_TRUE(r.samples.empty());
    } else {
        EXPECT_EQ(r.samples.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(All, HrmMarks,
                         ::testing::Values(MarkCase{"none", 0, HrmStatus::NoTimeEvents, 0},
                                           MarkCase{"one", 1, HrmStatus::NoTimeEvents, 1},
                                           MarkCase{"two", 2, HrmStatus::Ok, 2}, MarkCase{"five", 5, HrmStatus::Ok, 4},
                                           MarkCase{"nine", 9, HrmStatus::Ok, 8},
                                           MarkCase{"thirteen", 13, HrmStatus::Ok, 12},
                                           MarkCase{"fourteen", 14, HrmStatus::Ok, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the plan's laps are never assigned, and the reading is Ok with no laps. The "none" mark
// case, which assigns an empty list, reads NoTimeEvents.
TEST(HrmReader, RecordingWithoutLapSectionHasNoMarksAndNoMessage) {
    RecordingPlan s;
    s.samples = {"120\t150"};
    const HrmRecording r = readHrm(makeHrm(s));
    EXPECT_EQ(r.status, HrmStatus::Ok);
    EXPECT_TRUE(r.laps.empty());
    EXPECT_EQ(r.samples.size(), 1u);
}

// A lines value of nullopt writes no note section at all, so hasNote stays false. An empty vector
// writes the section with no lines.
struct NoteCase {
    const char* name;
    std::optional<std::vector<std::string>> lines;
    bool hasNote;
    std::string note;
};
// Cases print as their names.
inline void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class HrmNotes : public ::testing::TestWithParam<NoteCase> {};

// Note lines are joined with commas, and commas already in a line are kept, so "a,b" and "c" read
// as "a,b,c". Note bytes are read as Windows-1252 and compared as UTF-8.
TEST_P(HrmNotes, JoinsNoteLinesAndFieldsWithCommas) {
    RecordingPlan s;
    s.note = GetParam().lines;
    s.laps = marks(2);
    s.samples = {"120\t150"};
    const HrmRecording r = readHrm(makeHrm(s));
    ASSERT_EQ(r.status, HrmStatus::Ok);
    EXPECT_EQ(r.hasNote, GetParam().hasNote);
    EXPECT_EQ(r.note, GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    All, HrmNotes,
    ::testing::Values(NoteCase{"comma_and_second_line", std::vector<std::string>{"a,b", "c"}, true, "a,b,c"},
                      NoteCase{"empty_section", std::vector<std::string>{}, true, ""},
                      NoteCase{"windows_1252", std::vector<std::string>{"Temp\xE9r 3\xB0" "C", "\x80 5"}, true,
                               "Tempér 3°C,€ 5"},
                      NoteCase{"no_section", std::nullopt, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A line without TAB has no speed: the line before's speed is stored again;
// a line that is not numbers is listed but not stored; times go on.
TEST(HrmReader, SampleLinesWithoutTabOrWithJunkAreListedWithTheirTimes) {
    // Each list line ends with the elapsed time, which grows by the interval for every line, junk
    // included. A missing third column is shown as a blank. Lines with more columns are listed
    // whole.
    RecordingPlan s;
    s.interval = "Interval=2";
    s.samples = {"130", "131\t180", "132", "junk\tline", "133\t190\t5\t7"};
    const HrmRecording r = readHrm(makeHrm(s));
    ASSERT_EQ(r.status, HrmStatus::Ok);
    EXPECT_EQ(listLines(r), (std::vector<std::string>{"130\t \t00:00:00", "131\t180\t \t00:00:02", "132\t \t00:00:04",
                                                       "junk\tline\t \t00:00:06", "133\t190\t5\t7\t00:00:08"}));
    // Unstored samples get -1 so that they stand apart from stored speeds. Speeds are multiplied
    // back by 36 to the column's number.
    std::vector<std::pair<bool, float>> stored;
    for (const HrmSample& x : r.samples) stored.push_back({x.stored, x.stored ? x.speed * 36 : -1});
    ASSERT_EQ(stored.size(), 5u);
    // The first line has no TAB and no line before it, so its speed is 0. The third line, "132",
    // repeats the 180 of the line before.
    EXPECT_EQ(stored[0], std::make_pair(true, 0.0f));
    EXPECT_TRUE(stored[1].first);
    EXPECT_FLOAT_EQ(stored[1].second, 180);
    EXPECT_TRUE(stored[2].first);
    EXPECT_FLOAT_EQ(stored[2].second, 180);
    EXPECT_FALSE(stored[3].first);
    EXPECT_TRUE(stored[4].first);
}

TEST(HrmReader, ElapsedTimesOfLongRecordings) {
    RecordingPlan s;
    s.interval = "Interval=1";
    // 86401 one-second samples cover a full day plus the start. At 12 hours the list's hour field
    // widens to three digits, as in "012:00:00".
    s.samples.assign(86401, "120\t100");
    const HrmRecording r = readHrm(makeHrm(s));
    ASSERT_EQ(r.status, HrmStatus::Ok);
    EXPECT_EQ(r.listLine(60), "120\t100\t \t00:01:00");
    EXPECT_EQ(r.listLine(3600 * 12), "120\t100\t \t012:00:00");
    EXPECT_EQ(r.elapsedOf(86400), 86400);
}

// elapsed holds the expected seconds of the first samples, and its length sets how many samples
// the plan writes.
struct IntervalCase {
    const char* interval;
    std::vector<std::int64_t> elapsed;  // of the first samples
};
inline void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.interval; }

class HrmIntervals : public ::testing::TestWithParam<IntervalCase> {};

// The elapsed time is a count of whole seconds: each sample adds the
// interval to it, the sum rounded (halves to even), so a fractional interval
// never makes the steps between samples uneven.
TEST_P(HrmIntervals, EachSampleAddsTheIntervalRoundedToWholeSeconds) {
    // Each step adds the interval to the previous rounded time, not to the exact sum. For example,
    // at 1.5 s: 1.5 rounds to 2, 3.5 to 4, 5.5 to 6, so the sequence reads 0, 2, 4, 6, 8. At 2.5
    // s: 2.5 rounds to 2, 4.5 to 4, and so on.
    RecordingPlan s;
    s.interval = std::string("Interval=") + GetParam().interval;
    s.samples.assign(GetParam().elapsed.size(), "120\t100");
    const HrmRecording r = readHrm(makeHrm(s));
    ASSERT_EQ(r.status, HrmStatus::Ok);
    std::vector<std::int64_t> elapsed;
    for (std::size_t i = 0; i < r.samples.size(); ++i) elapsed.push_back(r.elapsedOf(i));
    EXPECT_EQ(elapsed, GetParam().elapsed);
    // The third sample's list line must carry the same elapsed text as elapsedOf reports.
    EXPECT_EQ(r.listLine(2), "120\t100\t \t" + harvel::hrinput::elapsedText(GetParam().elapsed[2]));
}

INSTANTIATE_TEST_SUITE_P(All, HrmIntervals,
                         ::testing::Values(IntervalCase{"5", {0, 5, 10, 15, 20}},
                                           IntervalCase{"1.5", {0, 2, 4, 6, 8}},
                                           IntervalCase{"2.5", {0, 2, 4, 6, 8}},
                                           IntervalCase{"1.4", {0, 1, 2, 3, 4}},
                                           IntervalCase{"1.6", {0, 2, 4, 6, 8}}));

struct BadCase {
    const char* name;
    std::string bytes;
    HrmStatus status;
};
// Cases print as their names.
inline void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Replaces the plan's interval line with the given line. "Version=106" leaves the header with no
// Interval line at all.
std::string withInterval(const char* interval) {
    RecordingPlan s;
    s.interval = interval;
    s.samples = {"120\t150"};
    return makeHrm(s);
}

// Keeps the recording only up to 20 bytes past the start of the third mark's time, so the file
// ends inside the lap block.
std::string cutInLapBlock() {
    RecordingPlan s;
    s.laps = marks(4);
    s.samples = {"120\t150"};
    std::string bytes = makeHrm(s);
    return bytes.substr(0, bytes.find("00:03:00") + 20);
}

// The fixed seed makes the 4096 random bytes the same on every run.
std::string binary() {
    std::mt19937 gen(7);
    std::string b(4096, '\0');
    for (char& c : b) c = static_cast<char>(gen());
    return b;
}

// Turning hrData off leaves out the heart-rate data section.
std::string withoutHrData() {
    RecordingPlan s;
    s.hrData = false;
    s.samples = {"120\t150"};
    return makeHrm(s);
}

class HrmBadInput : public ::testing::TestWithParam<BadCase> {};

// Every refused input must carry a non-empty message and no samples.
TEST_P(HrmBadInput, AnswersWithAStatusAndAMessage) {
    const HrmRecording r = readHrm(GetParam().bytes);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(r.samples.empty());
}

// An interval of 0.5 is refused along with 0, negative, non-numeric and overflowing values.
INSTANTIATE_TEST_SUITE_P(All, HrmBadInput,
                         ::testing::Values(BadCase{"empty", "", HrmStatus::NoHrData},
                                           BadCase{"cut_in_a_lap_block", cutInLapBlock(), HrmStatus::NoHrData},
                                           BadCase{"binary", binary(), HrmStatus::NoHrData},
                                           BadCase{"no_hrdata", withoutHrData(), HrmStatus::NoHrData},
                                           BadCase{"interval_0", withInterval("Interval=0"), HrmStatus::BadInterval},
                                           BadCase{"interval_abc", withInterval("Interval=abc"), HrmStatus::BadInterval},
                                           BadCase{"interval_minus_5", withInterval("Interval=-5"), HrmStatus::BadInterval},
                                           BadCase{"interval_half", withInterval("Interval=0.5"), HrmStatus::BadInterval},
                                           BadCase{"interval_absurd", withInterval("Interval=1e300"), HrmStatus::BadInterval},
                                           BadCase{"no_interval", withInterval("Version=106"), HrmStatus::BadInterval}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 100 MiB buffer is refused with TooLarge, and nothing is kept in bytes.
TEST(HrmReader, RefusesFilesOver64MiBBeforeReadingThem) {
    const std::string big(100u * 1024 * 1024, 'x');
    const HrmRecording r = readHrm(big);
    EXPECT_EQ(r.status, HrmStatus::TooLarge);
    EXPECT_TRUE(r.bytes.empty());
}

// 12000 laps are cut to kMaxLaps. The twelfth mark box still holds the twelfth lap's time, so the
// first laps are the ones kept.
TEST(HrmReader, AbsurdLapCountsAreBounded) {
    RecordingPlan s;
    s.laps = marks(12000);
    s.samples = {"120\t150"};
    const HrmRecording r = readHrm(makeHrm(s));
    EXPECT_EQ(r.status, HrmStatus::Ok);
    EXPECT_EQ(r.laps.size(), kMaxLaps);
    EXPECT_EQ(r.marks[11], "00:12:00");
}

// date and time are the checked forms, or nullopt when the line is refused. value is what
// headerValue returns for the same line.
struct HeaderCase {
    const char* name;
    const char* line;
    std::optional<std::string> date, time;
    std::string value;
};
// Cases print as their names.
inline void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HrmHeaderValues : public ::testing::TestWithParam<HeaderCase> {};

// Dates must be real calendar days: 29 February passes in 2024 and fails in 2025, month 13 fails,
// and seven digits fail. headerValue still returns the digits of a refused date. Start times drop
// tenths, and an hour of 25 or trailing junk is refused. For numeric lines, blanks around the
// value are trimmed, and a non-numeric value or a missing '=' gives "".
TEST_P(HrmHeaderValues, AreValidatedBeforeUse) {
    const HeaderCase& c = GetParam();
    EXPECT_EQ(recordingDate(c.line), c.date);
    EXPECT_EQ(recordingStartTime(c.line), c.time);
    EXPECT_EQ(headerValue(c.line), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    All, HrmHeaderValues,
    ::testing::Values(HeaderCase{"date", "Date=20261215", "2026-12-15", std::nullopt, "20261215"},
                      HeaderCase{"leap_day", "Date=20240229", "2024-02-29", std::nullopt, "20240229"},
                      HeaderCase{"no_leap_day", "Date=20250229", std::nullopt, std::nullopt, "20250229"},
                      HeaderCase{"month_13", "Date=20261315", std::nullopt, std::nullopt, "20261315"},
                      HeaderCase{"short_date", "Date=2026121", std::nullopt, std::nullopt, "2026121"},
                      HeaderCase{"time_tenths", "StartTime=10:15:30.0", std::nullopt, "10:15:30", ""},
                      HeaderCase{"time_plain", "StartTime=07:05:00", std::nullopt, "07:05:00", ""},
                      HeaderCase{"time_25h", "StartTime=25:00:00.0", std::nullopt, std::nullopt, ""},
                      HeaderCase{"time_junk", "StartTime=10:15:30x", std::nullopt, std::nullopt, ""},
                      HeaderCase{"max_hr", "MaxHR=205", std::nullopt, std::nullopt, "205"},
                      HeaderCase{"rest_hr_blanks", "RestHR= 38 ", std::nullopt, std::nullopt, "38"},
                      HeaderCase{"hr_junk", "MaxHR=abc", std::nullopt, std::nullopt, ""},
                      HeaderCase{"no_equals", "MaxHR", std::nullopt, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the part before the first point is kept, its last character is replaced by 1 and 2, and the
// extension is written as lower-case ".hrm". So "a.b.hrm" keeps "a", loses it, and gives "1.hrm".
TEST(HrmReader, CandidatesCutTheFileNameOnly) {
    EXPECT_EQ(candidateNames("ride3.hrm"), (std::vector<std::string>{"ride1.hrm", "ride2.hrm"}));
    EXPECT_EQ(candidateNames("ride1.HRM"), (std::vector<std::string>{"ride1.hrm", "ride2.hrm"}));
    EXPECT_EQ(candidateNames("a.b.hrm"), (std::vector<std::string>{"1.hrm", "2.hrm"}));
    // The character before the point is cut whole, whatever its length in UTF-8.
    EXPECT_EQ(candidateNames("rid\xC3\xA5.hrm"), (std::vector<std::string>{"rid1.hrm", "rid2.hrm"}));
    // A multi-byte last character is removed as a whole, and the multi-byte characters before it
    // stay intact.
    EXPECT_EQ(candidateNames("\xC3\xA5k\xE2\x82\xAC.hrm"),
              (std::vector<std::string>{"\xC3\xA5k1.hrm", "\xC3\xA5k2.hrm"}));
    // A name made of one multi-byte character leaves nothing before the digit.
    EXPECT_EQ(candidateNames("\xF0\x9F\x90\x8E.hrm"), (std::vector<std::string>{"1.hrm", "2.hrm"}));
    // With nothing before the point there is no character to replace, so no candidates are given.
    EXPECT_TRUE(candidateNames(".hrm").empty());
}
