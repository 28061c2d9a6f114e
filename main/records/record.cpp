/*
 * Maps fields to their stored names, counts UTF-8 characters, and packs a test's steps into the
 * Data text and back. It also builds a TestRecord from a stored row, reading and writing the date
 * texts that TakenAt holds. Finally it picks the picture name to store and splits the path typed
 * into the create box. recordFromRow depends on allFields and datumText; datumText depends on
 * parseDateTime and dateText.
 */
#include "records/record.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "core/numbers.h"

namespace harvel::records {

namespace {

// UTF-8 byte texts that fieldName indexes by the Field's integer value, so their order must follow
// the enum's values.
constexpr std::array<const char*, kFieldCount> kNames = {
    "Namn", "Datum", "Ras", "\xC3\x85lder", "K\xC3\xB6n", "Disiplin", "Bitmap",
    "Maxpuls", "Stall", "Coach", "ExDatum", "Data", "Kommentarer"};

// Only blanks count as blanks here, as in the stored texts.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Reads 1..maxDigits digits at `pos`; false when there is none.
bool readNumber(std::string_view s, std::size_t& pos, int maxDigits, int& out) {
    // Stops after maxDigits even when more digits follow: "12345" with maxDigits 4 gives 1234 and
    // leaves pos on the '5' for the caller to reject.
    int digits = 0;
    out = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        out = out * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: a year divisible by 100 is leap only when it is also divisible by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

const char* fieldName(Field f) { return kNames[static_cast<int>(f)]; }

const std::array<Field, kFieldCount>& allFields() {
    static const std::array<Field, kFieldCount> fields = {
        Field::Name, Field::TakenAt, Field::Breed, Field::Age, Field::Sex, Field::Discipline, Field::Picture,
        Field::MaxHeartRate, Field::Stable, Field::Trainer, Field::DateText, Field::Steps, Field::Comments};
    return fields;
}

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, e.g. 0xC3 >> 5 == 6 means two bytes; an unknown lead
        // byte counts alone.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut short by the end, or with a byte that is not 10xxxxxx, counts its lead
        // byte as one character, so the loop never reads past the text.
        if (i + len > utf8.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) len = 1;
        i += len;
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------- Data

std::string encodeData(const std::vector<TestStep>& steps) {
    std::string out;
    bool first = true;
    // Three values per step, each trimmed and joined by one blank; an empty value still gets its
    // blank, so two steps always give six pieces and five blanks.
    for (const TestStep& s : steps)
        for (const std::string* v : {&s.lactate, &s.heartRate, &s.speed}) {
            if (!first) out += ' ';
            out += trimBlanks(*v);
            first = false;
        }
    return out;
}

DecodedSteps decodeData(std::string_view data) {
    // The pieces between the first 100 blanks of " " + data + " ".
    constexpr int kCountedBlanks = 100;
    constexpr std::size_t kValues = 7 * 3;
    std::vector<std::string_view> pieces;
    // The padding closes the last piece, so " 1.2 150 10 " yields "1.2", "150" and "10"; two
    // blanks in a row yield an empty piece.
    const std::string padded = " " + std::string(data) + " ";
    std::size_t previous = 0;  // the leading blank is blank 1
    int blanks = 1;
    // Ends at 21 pieces (seven steps of three) or 100 counted blanks, whichever comes first; later
    // text is ignored.
    for (std::size_t i = 1; i < padded.size() && blanks < kCountedBlanks && pieces.size() < kValues; ++i) {
        if (padded[i] != ' ') continue;
        pieces.push_back(std::string_view(padded).substr(previous + 1, i - previous - 1));
        previous = i;
        ++blanks;
    }
    DecodedSteps d;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        TestStep& row = d.rows[k / 3];
        std::string& value = k % 3 == 0 ? row.lactate : k % 3 == 1 ? row.heartRate : row.speed;
        value = std::string(pieces[k]);
    }
    while (d.count < 7 && !d.rows[d.count].lactate.empty()) ++d.count;
    return d;
}

std::string loadedValueText(std::string_view value) { return defaultText(lenientNumber(value)); }

std::vector<TestStep> loadedSteps(const DecodedSteps& decoded) {
    std::vector<TestStep> steps;
    // A decode that is not loadable gives no steps at all rather than some of them.
    if (!decoded.loadable()) return steps;
    for (int i = 0; i < decoded.count; ++i) {
        const TestStep& s = decoded.rows[static_cast<std::size_t>(i)];
        steps.push_back({loadedValueText(s.lactate), loadedValueText(s.heartRate), loadedValueText(s.speed)});
    }
    return steps;
}

// ---------------------------------------------------------------- TestRecord

std::string TestRecord::entryText() const { return text(Field::Name) + '\t' + text(Field::TakenAt); }

TestRecord recordFromRow(StoredRow row, std::int64_t rowId) {
    TestRecord r;
    r.rowId = rowId;
    for (Field f : allFields())
        if (f != Field::TakenAt) r.text(f) = at(row, f).value_or(std::string());
    r.text(Field::TakenAt) = datumText(at(row, Field::TakenAt));
    // Moved last because the lines above still read from `row`.
    r.stored = std::move(row);
    return r;
}

// ---------------------------------------------------------------- dates

std::optional<DateTime> parseDateTime(std::string_view text) {
    const std::string_view s = trimBlanks(text);
    std::size_t pos = 0;
    DateTime d;
    const std::size_t yearStart = pos;
    // The year needs exactly four digits; month and day take one or two each.
    if (!readNumber(s, pos, 4, d.year) || pos - yearStart != 4) return std::nullopt;
    if (!expect(s, pos, '-') || !readNumber(s, pos, 2, d.month)) return std::nullopt;
    if (!expect(s, pos, '-') || !readNumber(s, pos, 2, d.day)) return std::nullopt;
    // A time part must follow at least one blank and needs hours and minutes; seconds are
    // optional, and nothing may follow.
    if (pos < s.size()) {
        const std::size_t blanks = pos;
        while (pos < s.size() && s[pos] == ' ') ++pos;
        if (pos == blanks) return std::nullopt;
        if (!readNumber(s, pos, 2, d.hour) || !expect(s, pos, ':') || !readNumber(s, pos, 2, d.minute))
            return std::nullopt;
        if (pos < s.size() && (!expect(s, pos, ':') || !readNumber(s, pos, 2, d.second))) return std::nullopt;
        if (pos != s.size()) return std::nullopt;
    }
    // Years below 100 are refused, and the day is checked against the month's length, leap years
    // included.
    if (d.year < 100 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    if (d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
    return d;
}

namespace {

// `value` as printf's "%0<width>d" writes it (a sign counts in the width),
// without its call: each record of a search writes a date.
void putPadded(std::string& out, int value, int width) {
    char digits[16];
    const std::string_view text(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    const std::string_view magnitude = value < 0 ? text.substr(1) : text;
    if (value < 0) out += '-';
    // The sign counts in the width: -5 with width 4 gives "-005", as printf does.
    for (int n = int(magnitude.size()) + (value < 0); n < width; ++n) out += '0';
    out += magnitude;
}

std::string dateText(const DateTime& d, bool withTime) {
    std::string out;
    // Room for the longest form, YYYY-MM-DD HH:MM:SS.
    out.reserve(19);
    putPadded(out, d.year, 4);
    for (const int v : {d.month, d.day}) {
        out += '-';
        putPadded(out, v, 2);
    }
    if (!withTime) return out;
    out += ' ';
    putPadded(out, d.hour, 2);
    for (const int v : {d.minute, d.second}) {
        out += ':';
        putPadded(out, v, 2);
    }
    return out;
}

}  // namespace

std::string storedDateTime(const DateTime& d) { return dateText(d, true); }

std::string storedDate(const DateTime& d) { return dateText(d, false); }

std::string datumText(const std::optional<std::string>& stored) {
    // A missing value shows as empty text, and text that does not parse shows just as stored.
    if (!stored) return {};
    const std::optional<DateTime> d = parseDateTime(*stored);
    if (!d) return *stored;
    // A time of exactly midnight is shown as the date alone.
    if (d->hour == 0 && d->minute == 0 && d->second == 0) return storedDate(*d);
    return storedDateTime(*d);
}

// ---------------------------------------------------------------- pictures

std::string bitmapToStore(std::string_view testPicture, std::string_view droppedPicture) {
    // An empty test picture is stored as the placeholder name; a test that has the placeholder
    // takes the dropped picture instead, even an empty one.
    if (testPicture.empty()) return "dummy.jpg";
    if (testPicture == "dummy.jpg") return std::string(droppedPicture);
    return std::string(testPicture);
}

std::string pictureFileName(std::string_view stored) {
    // Keeps the last component after either kind of slash; an empty name, "." or ".." gives empty
    // text.
    const std::size_t cut = stored.find_last_of("/\\");
    std::string_view name = cut == std::string_view::npos ? stored : stored.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") return {};
    return std::string(name);
}

// ---------------------------------------------------------------- create box

CreatePlan planCreate(std::string_view typed) {
    CreatePlan plan;
    // Where a Windows path needed its drive letter, this one must be absolute.
    if (typed.empty() || typed.front() != '/') {
        plan.message = "Wrong syntax !";
        return plan;
    }
    const std::size_t lastSlash = typed.rfind('/');
    if (lastSlash == std::string_view::npos) {  // cannot happen for an absolute path; kept for the rule's order
        plan.message = "Wrong syntax";
        return plan;
    }
    // The folder keeps its trailing slash and ".mdb" goes after the whole typed text:
    // "/home/x/Tests" gives folder "/home/x/" and path "/home/x/Tests.mdb".
    plan.folder = std::string(typed.substr(0, lastSlash + 1));
    plan.dbPath = std::string(typed) + ".mdb";
    return plan;
}

}  // namespace harvel::records
