// The stored test: the fields of the table `MyTable`, the `Data` text that
// carries a test's steps, the in-memory record `TestRecord` through which the
// search, the test list and the loader hand rows to each other, and the small
// text rules around them (dates, the picture name, the create box's path).
//
// Everything here is pure: no file, no widget, no clock. Texts are UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/teststep.h"

namespace harvel::records {

// ---------------------------------------------------------------- the table

// The 13 fields of `MyTable`, in the order in which they are created;
// fieldName() gives each its stored spelling.
enum class Field : int {
    Name,          // `Namn`: the horse's name
    TakenAt,       // `Datum`: when the test was taken, a date and time
    Breed,         // `Ras`
    Age,           // `Ålder`
    Sex,           // `Kön`
    Discipline,    // `Disiplin`: the discipline word of the test
    Picture,       // `Bitmap`: the background picture's file name
    MaxHeartRate,  // `Maxpuls`
    Stable,        // `Stall`
    Trainer,       // `Coach`
    DateText,      // `ExDatum`: the test's date as text, searched by "Date"
    Steps,         // `Data`: the steps as one text
    Comments       // `Kommentarer`
};
constexpr int kFieldCount = 13;
inline constexpr const char* kTableName = "MyTable";

// The field's name exactly as the table spells it ("Ålder", "Kön").
const char* fieldName(Field f);
// All 13 in table order.
const std::array<Field, kFieldCount>& allFields();

// Every field is text of at most this many characters (the size a text field
// of the Jet table had). The save refuses a longer value; rows written
// by other programs are read whatever their length.
constexpr std::size_t kFieldSize = 255;

// Characters (code points) of a UTF-8 text; a byte that starts no valid
// sequence counts as one character.
std::size_t characterCount(std::string_view utf8);

// One row of the table as stored: nullopt is a field without a value.
using StoredRow = std::array<std::optional<std::string>, kFieldCount>;

inline std::optional<std::string>& at(StoredRow& row, Field f) { return row[static_cast<int>(f)]; }
inline const std::optional<std::string>& at(const StoredRow& row, Field f) { return row[static_cast<int>(f)]; }

// ---------------------------------------------------------------- Data

// The `Data` text of the steps: lactate 1, heart rate 1, speed 1, lactate 2,
// ... joined by single blanks, each value with its leading and trailing
// blanks removed. No blank at either end; an empty value stays an empty piece
// between two blanks. The caller passes the 3 to 6 counted steps.
std::string encodeData(const std::vector<TestStep>& steps);

// What a `Data` text reads as. `rows` are step rows 1..7 (index 0..6) as
// texts; `count` is the number of leading rows whose lactate is not empty
// (0..7). Only a count of 3..6 loads steps (`loadable`).
struct DecodedSteps {
    std::array<TestStep, 7> rows;
    int count = 0;
    bool loadable() const { return count >= 3 && count <= 6; }
};

// The reading rule: a blank is put before and after the text; the values
// are the pieces between two consecutive blanks (empty where two blanks
// meet), counting only the first 100 blanks; they fill rows 1..7 three at a
// time and values beyond row 7 are dropped. Never fails; an empty text reads
// as no steps.
DecodedSteps decodeData(std::string_view data);

// How a loaded value is written into its box: the decimal number at the
// start of the text (0 when there is none) as its shortest text, at most 15
// significant digits ("3.40" -> "3.4", "3,5" -> "3", "" -> "0").
std::string loadedValueText(std::string_view value);

// The steps a load writes into the grid: rows 1..count, each value as
// loadedValueText writes it; none unless the steps are loadable.
std::vector<TestStep> loadedSteps(const DecodedSteps& decoded);

// ---------------------------------------------------------------- TestRecord

// One stored test in memory: the text of each field (a field without a
// value as empty text; `Datum` as datumText shows it), plus where it came
// from: the row as stored and its place in the file, so that an erase can
// remove exactly this row and no other.
struct TestRecord {
    std::array<std::string, kFieldCount> texts;
    std::int64_t rowId = 0;  // SQLite's rowid of the row read; 0 = not read from a file
    StoredRow stored;

    std::string& text(Field f) { return texts[static_cast<int>(f)]; }
    const std::string& text(Field f) const { return texts[static_cast<int>(f)]; }

    // The test list's entry: the name, a tab, the date.
    std::string entryText() const;
};

// A search reads at most this many rows, the tables of found and listed
// tests having as many places (0 to 5000); a further matching row is not read.
inline constexpr std::size_t kMostFoundTests = 5001;

// The record of a row as read; a field without a value reads as empty text.
TestRecord recordFromRow(StoredRow row, std::int64_t rowId);

// ---------------------------------------------------------------- dates

// A date and time as the table stores it ("yyyy-mm-dd hh:mm:ss").
struct DateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A text the table accepts as a date and time: "yyyy-mm-dd", optionally
// followed by one or more blanks and "hh:mm" or "hh:mm:ss" (one or two
// digits each); blanks around the whole allowed. The date must exist
// (years 100..9999). nullopt for anything else.
std::optional<DateTime> parseDateTime(std::string_view text);

// "yyyy-mm-dd hh:mm:ss".
std::string storedDateTime(const DateTime& d);
// "yyyy-mm-dd", the form of `ExDatum`.
std::string storedDate(const DateTime& d);

// `Datum` as the record shows it: the stored date and time, or the date alone
// when the time of day is midnight. A stored text that is not a date comes
// back unchanged; a field without a value as empty text.
std::string datumText(const std::optional<std::string>& stored);

// ---------------------------------------------------------------- pictures

// `Bitmap` of a saved test: "dummy.jpg" when the test has no picture,
// the last dropped picture when the test's picture is the placeholder
// "dummy.jpg", the test's picture otherwise.
std::string bitmapToStore(std::string_view testPicture, std::string_view droppedPicture);

// The file name that a stored picture name stands for inside the database
// folder: whatever follows its last "/" or "\" (no folder part is honoured).
// Empty when nothing usable is left ("", ".", "..").
std::string pictureFileName(std::string_view stored);

// ---------------------------------------------------------------- create box

// What "Create" makes of the typed path. `message` is non-empty when the path
// is refused ("Wrong syntax !" for a path that is not absolute, "Wrong syntax"
// for one without "/"); otherwise `folder` is the path up to and including
// its last "/" and `dbPath` the path with ".mdb" added.
struct CreatePlan {
    std::string message, folder, dbPath;
};
CreatePlan planCreate(std::string_view typed);

}  // namespace harvel::records
