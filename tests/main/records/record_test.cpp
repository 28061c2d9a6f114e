// The stored-test record: the Data text, loaded values, dates, picture names,
// the create box's path and the collating order.
#include <gtest/gtest.h>

#include "records/database.h"
#include "records/record.h"

using namespace harvel::records;
using harvel::TestStep;

namespace {

std::vector<TestStep> steps(std::initializer_list<TestStep> s) { return s; }

}  // namespace

TEST(DataText, WritesTheStepsJoinedBySingleBlanks) {
    EXPECT_EQ(encodeData(steps({{"1.2", "152", "3.10"}, {"2.4", "171", "2.55"}, {"6.8", "193", "2.40"}})),
              "1.2 152 3.10 2.4 171 2.55 6.8 193 2.40");
    // Blanks around a box's text go; an empty box stays an empty piece.
    EXPECT_EQ(encodeData(steps({{" 1.2 ", "152  ", "  3.1"}, {"2.4", "", "2.5"}, {"0.1", "180", ""}})),
              "1.2 152 3.1 2.4  2.5 0.1 180 ");
    EXPECT_EQ(encodeData({}), "");
}

struct ReadCase {
    const char* name;
    const char* data;
    int count;
    std::vector<TestStep> firstRows;  // rows 1.. as read
};

// A case prints as its name in test output.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class DataReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DataReading, FollowsTheReadingRule) {
    const ReadCase& c = GetParam();
    const DecodedSteps d = decodeData(c.data);
    EXPECT_EQ(d.count, c.count);
    EXPECT_EQ(d.loadable(), c.count >= 3 && c.count <= 6);
    for (std::size_t i = 0; i < c.firstRows.size(); ++i) EXPECT_EQ(d.rows[i], c.firstRows[i]) << "row " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataReading,
    ::testing::Values(
        ReadCase{"three", "1.2 152 3.10 2.4 171 2.55 6.8 193 2.40", 3,
                 {{"1.2", "152", "3.10"}, {"2.4", "171", "2.55"}, {"6.8", "193", "2.40"}}},
        ReadCase{"six", "1 101 1 2 102 2 3 103 3 4 104 4 5 105 5 6 106 6", 6,
                 {{"1", "101", "1"}, {"2", "102", "2"}, {"3", "103", "3"}, {"4", "104", "4"}, {"5", "105", "5"},
                  {"6", "106", "6"}}},
        ReadCase{"heart rate only", "0.1 150 3.2 0.1 170 2.5 0.1 190 2.2", 3,
                 {{"0.1", "150", "3.2"}, {"0.1", "170", "2.5"}, {"0.1", "190", "2.2"}}},
        ReadCase{"two steps load nothing", "1.2 152 3.1 2.4 171 2.5", 2, {{"1.2", "152", "3.1"}}},
        ReadCase{"empty", "", 0, {}},
        ReadCase{"one blank", " ", 0, {}},
        // Seven full rows: no row ends the steps, so none is loaded.
        ReadCase{"seven rows", "1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7", 7, {{"1", "1", "1"}}},
        // Beyond row 7 values are dropped; the count stays 7.
        ReadCase{"eight rows", "1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 8 8 8", 7, {{"1", "1", "1"}}},
        // An empty heart rate keeps its place; an empty lactate ends the steps.
        ReadCase{"empty heart rate", "1 100 1 2  2 3 300 3", 3,
                 {{"1", "100", "1"}, {"2", "", "2"}, {"3", "300", "3"}}},
        ReadCase{"empty lactate", "1 100 1 2 200 2  300 3 4 400 4", 2, {{"1", "100", "1"}, {"2", "200", "2"}}},
        // A leading blank is an empty first lactate.
        ReadCase{"leading blank", " 1 100 1 2 200 2 3 300 3", 0, {}},
        // Two blanks in a row shift the values after them.
        ReadCase{"double blank shifts", "1 100  1 2 200 2 3 300 3 4", 4,
                 {{"1", "100", ""}, {"1", "2", "200"}, {"2", "3", "300"}, {"3", "4", ""}}},
        ReadCase{"no blank", "5.5", 1, {{"5.5", "", ""}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(DataText, RunsOfBlanksAreEmptyValues) {
    // Blanks in front fill the first rows with empty values: nothing loads.
    EXPECT_EQ(decodeData(std::string(200, ' ') + "1 100 1 2 200 2 3 300 3").count, 0);
    // After the steps they only add empty rows.
    const DecodedSteps d = decodeData("1 1 1 2 2 2 3 3 3" + std::string(500, ' ') + "x");
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.rows[3], (TestStep{"", "", ""}));
}

TEST(DataText, WrittenStepsReadBackWithTheirCount) {
    for (int n = 3; n <= 6; ++n) {
        std::vector<TestStep> s;
        for (int i = 0; i < n; ++i) s.push_back({std::to_string(i + 1) + ".5", std::to_string(150 + i), "2." + std::to_string(i)});
        const DecodedSteps d = decodeData(encodeData(s));
        ASSERT_EQ(d.count, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(d.rows[i], s[i]);
    }
}

TEST(LoadedValue, ShortestNumberText) {
    const std::pair<const char*, const char*> cases[] = {
        {"3.40", "3.4"}, {"150", "150"}, {"4.50", "4.5"}, {"12.0", "12"}, {"3,5", "3"},
        {"", "0"},       {"abc", "0"},   {"0.1", "0.1"},  {" 2.55", "2.55"}, {"1e2", "100"}};
    for (const auto& [stored, shown] : cases) EXPECT_EQ(loadedValueText(stored), shown) << stored;
}

TEST(LoadedValue, TheCountedRowsOfALoadableTextAreWrittenAsNumbers) {
    EXPECT_EQ(loadedSteps(decodeData("1.20 152 2,5 2.4 171 x 6.8 193 2.40 9 201")),
              steps({{"1.2", "152", "2"}, {"2.4", "171", "0"}, {"6.8", "193", "2.4"}, {"9", "201", "0"}}));
    // Two steps, or seven, load nothing.
    EXPECT_TRUE(loadedSteps(decodeData("1 150 3 2 170 2.5")).empty());
    EXPECT_TRUE(loadedSteps(decodeData("1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7")).empty());
}

TEST(Dates, AcceptedForms) {
    const std::pair<const char*, const char*> good[] = {
        {"2015-03-04 10:22:33", "2015-03-04 10:22:33"},
        {"2015-03-04  10:22:33", "2015-03-04 10:22:33"},  // an import's two blanks
        {"2015-3-4 9:05", "2015-03-04 09:05:00"},
        {"2016-02-29", "2016-02-29 00:00:00"},
        {" 2015-03-04 ", "2015-03-04 00:00:00"}};
    for (const auto& [text, stored] : good) {
        const auto d = parseDateTime(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(storedDateTime(*d), stored);
    }
    for (const char* bad : {"", "15-03-04", "2015-13-01", "2015-02-29", "2015-04-31", "2015-03-04 24:00",
                            "2015-03-04 10:60", "2015-03-04x", "2015-03-04 10", "04.03.2015", "'; DROP TABLE"})
        EXPECT_FALSE(parseDateTime(bad)) << bad;
}

TEST(Dates, WrittenWithEveryPartAtItsWidth) {
    EXPECT_EQ(storedDate(DateTime{2015, 3, 4}), "2015-03-04");
    EXPECT_EQ(storedDateTime(DateTime{100, 1, 2, 3, 4, 5}), "0100-01-02 03:04:05");
    EXPECT_EQ(storedDateTime(DateTime{9999, 12, 31, 23, 59, 59}), "9999-12-31 23:59:59");
    // A part too wide for its place is written whole.
    EXPECT_EQ(storedDate(DateTime{12345, 1, 2}), "12345-01-02");
    EXPECT_EQ(storedDateTime(DateTime{2015, 3, 4, 100, 0, -1}), "2015-03-04 100:00:-1");
}

TEST(Dates, RecordShowsTheDateAloneAtMidnight) {
    EXPECT_EQ(datumText(std::string("2015-03-04 10:22:33")), "2015-03-04 10:22:33");
    EXPECT_EQ(datumText(std::string("2015-03-04 00:00:00")), "2015-03-04");
    EXPECT_EQ(datumText(std::string("yesterday")), "yesterday");  // a foreign row's text stays
    EXPECT_EQ(datumText(std::nullopt), "");
}

TEST(Record, SlotsAndEntry) {
    StoredRow row;
    const char* values[] = {"Bella", "2015-03-04 10:22:33", "Varmblod", "5", "Sto", "Trav", "dummy.jpg",
                            " ", "Stall A", "Coach B", "2015-03-04", "1 2 3", "Fin"};
    for (int k = 0; k < kFieldCount; ++k) row[k] = values[k];
    at(row, Field::Comments).reset();  // a field without a value
    const TestRecord r = recordFromRow(row, 7);
    EXPECT_EQ(r.rowId, 7);
    const std::pair<Field, const char*> texts[] = {
        {Field::Name, "Bella"},       {Field::TakenAt, "2015-03-04 10:22:33"}, {Field::Breed, "Varmblod"},
        {Field::Age, "5"},          {Field::Sex, "Sto"},                   {Field::Discipline, "Trav"},
        {Field::Picture, "dummy.jpg"}, {Field::Steps, "1 2 3"},                {Field::Comments, ""},
        {Field::MaxHeartRate, " "},        {Field::Stable, "Stall A"},             {Field::Trainer, "Coach B"},
        {Field::DateText, "2015-03-04"}};
    for (const auto& [field, text] : texts) EXPECT_EQ(r.text(field), text) << fieldName(field);
    EXPECT_EQ(r.entryText(), "Bella\t2015-03-04 10:22:33");
    EXPECT_EQ(fieldName(Field::Age), std::string("\xC3\x85lder"));
    EXPECT_EQ(fieldName(Field::Sex), std::string("K\xC3\xB6n"));
}

TEST(Pictures, StoredNameAndFileName) {
    EXPECT_EQ(bitmapToStore("", "x.bmp"), "dummy.jpg");
    EXPECT_EQ(bitmapToStore("dummy.jpg", "x.bmp"), "x.bmp");
    EXPECT_EQ(bitmapToStore("dummy.jpg", "dummy.jpg"), "dummy.jpg");
    EXPECT_EQ(bitmapToStore("horse.bmp", "x.bmp"), "horse.bmp");
    // Only the file name counts: no folder part leads out of the database folder.
    const std::pair<const char*, const char*> names[] = {
        {"horse.bmp", "horse.bmp"}, {"../../etc/passwd", "passwd"}, {"/etc/passwd", "passwd"},
        {"C:\\Pics\\horse.bmp", "horse.bmp"}, {"..", ""}, {"pics/..", ""}, {"", ""}, {"a/", ""}};
    for (const auto& [stored, file] : names) EXPECT_EQ(pictureFileName(stored), file) << stored;
}

TEST(CreateBox, PathRules) {
    CreatePlan p = planCreate("/horses/Stable1");
    EXPECT_EQ(p.message, "");
    EXPECT_EQ(p.folder, "/horses/");
    EXPECT_EQ(p.dbPath, "/horses/Stable1.mdb");
    EXPECT_EQ(planCreate("/horses/Stable1.mdb").dbPath, "/horses/Stable1.mdb.mdb");
    for (const char* relative : {"Stable1", "horses/Stable1", "", "~/Stable1", "C:\\Horses\\Stable1"})
        EXPECT_EQ(planCreate(relative).message, "Wrong syntax !") << relative;
}

TEST(Collation, CaseAndFinnishLetters) {
    EXPECT_EQ(collate("Bella", "bella"), 0);
    EXPECT_EQ(collate("\xC3\x85sa", "\xC3\xA5sa"), 0);  // Åsa, åsa
    EXPECT_EQ(collate("K\xC3\x96N", "k\xC3\xB6n"), 0);
    EXPECT_LT(collate("zeta", "\xC3\xA5sa"), 0);          // z < å
    EXPECT_LT(collate("\xC3\xA5", "\xC3\xA4"), 0);        // å < ä
    EXPECT_LT(collate("\xC3\xA4", "\xC3\xB6"), 0);        // ä < ö
    EXPECT_LT(collate("Bell", "Bella"), 0);
    EXPECT_NE(collate("O'Neil", "ONeil"), 0);
    EXPECT_NE(collate("a\xFF", "a"), 0);  // a stray byte is a character of its own
}
