#include "hrinput/hrm.h"

#include <cmath>

#include "core/numbers.h"

namespace harvel::hrinput {
namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones map to themselves.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Reads the recording the way the window takes it: fields end at a comma or
// a line end, lines at a line end (CR LF, LF or CR). Both readings share one
// position. Nothing is read past the end of the bytes.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }

    // The next field; nullopt at the end of the bytes.
    std::optional<Span> field() { return next(true); }
    // The rest of the current line; nullopt at the end of the bytes.
    std::optional<Span> line() { return next(false); }

private:
    std::optional<Span> next(bool stopAtComma) {
        if (atEnd()) return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < bytes_.size() && !isLineEnd(bytes_[pos_]) && !(stopAtComma && bytes_[pos_] == ',')) ++pos_;
        Span s{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(pos_ - start)};
        if (pos_ < bytes_.size()) {
            if (bytes_[pos_] == ',') {
                ++pos_;
            } else {
                const bool cr = bytes_[pos_] == '\r';
                ++pos_;
                if (cr && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
            }
        }
        return s;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

bool contains(std::string_view text, std::string_view key) { return text.find(key) != std::string_view::npos; }

// The text after the first "=", or the whole text when it has none.
std::string_view afterEquals(std::string_view text) {
    const std::size_t eq = text.find('=');
    return eq == std::string_view::npos ? text : text.substr(eq + 1);
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

bool allDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

int digitsValue(std::string_view t) {
    int v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

std::string twoDigits(std::int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The longest sensible interval: one sample a day.
constexpr double kMaxInterval = 86400;

HrmRecording failed(HrmRecording r, HrmStatus status, std::string message) {
    r.status = status;
    r.message = std::move(message);
    r.samples.clear();
    return r;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            appendUtf8(out, kHigh1252[b - 0x80]);
        else
            appendUtf8(out, b);
    }
    return out;
}

HrmRecording readHrm(std::string_view input) {
    HrmRecording rec;
    if (input.size() > kMaxRecordingBytes)
        return failed(std::move(rec), HrmStatus::TooLarge, kTooLargeMessage);
    rec.bytes.assign(input);
    const std::string_view bytes = rec.bytes;
    Cursor cur(bytes);
    const char* const noData = "The file has no [HRData] section.";

    int lapPairs = 0;      // lap blocks expected as a step's start: 1 means fewer than two marks
    std::size_t box = 0;   // the mark box where the time events stopped
    std::vector<std::string> noteParts;
    auto setMark = [&rec](std::size_t index, Span line) {
        if (index < kMarkBoxes) rec.marks[index] = cp1252ToUtf8(rec.text(line).substr(0, 8));
    };
    // Reads the other four lines of a lap block; false at the end of the bytes.
    auto readLap = [&](Span first) {
        HrmLap lap;
        lap.lines[0] = first;
        for (std::size_t i = 1; i < lap.lines.size(); ++i) {
            auto l = cur.line();
            if (!l) return false;
            lap.lines[i] = *l;
        }
        if (rec.laps.size() < kMaxLaps) rec.laps.push_back(lap);
        return true;
    };

    auto joinNote = [&rec, &noteParts] {
        if (!rec.hasNote) return;
        std::string joined;
        for (std::size_t i = 0; i < noteParts.size(); ++i) {
            if (i) joined += ',';
            joined += noteParts[i];
        }
        rec.note = cp1252ToUtf8(joined);
    };

    for (;;) {
        auto f = cur.field();
        if (!f) return failed(std::move(rec), HrmStatus::NoHrData, noData);
        const std::string_view field = rec.text(*f);
        if (field == "[HRData]") break;
        if (contains(field, "Date")) rec.dateLine = field;
        if (contains(field, "StartTime")) rec.startTimeLine = field;
        if (contains(field, "Interval")) rec.intervalText = afterEquals(field);
        if (contains(field, "MaxHR")) rec.maxHrLine = field;
        if (contains(field, "RestHR")) rec.restHrLine = field;
        if (contains(field, "[Note]")) {
            rec.hasNote = true;
            noteParts.clear();
            for (;;) {
                auto n = cur.field();
                if (!n || n->length == 0) break;
                noteParts.emplace_back(rec.text(*n));
            }
        }
        if (contains(field, "IntTimes")) {
            for (;;) {
                auto start = cur.line();
                ++lapPairs;
                if (!start) return failed(std::move(rec), HrmStatus::NoHrData, noData);
                if (start->length == 0) break;
                setMark(box, *start);
                if (!readLap(*start)) return failed(std::move(rec), HrmStatus::NoHrData, noData);
                auto end = cur.line();
                if (!end) return failed(std::move(rec), HrmStatus::NoHrData, noData);
                if (end->length == 0) break;
                setMark(box + 1, *end);
                if (!readLap(*end)) return failed(std::move(rec), HrmStatus::NoHrData, noData);
                box += 2;
            }
        }
        if (lapPairs == 1) {
            // The header values and the note read so far stay, as read.
            joinNote();
            return failed(std::move(rec), HrmStatus::NoTimeEvents, "No Time Events is set !");
        }
    }
    joinNote();
    // An unpaired last mark has no end: it is not a step.
    if (box < kMarkBoxes) rec.marks[box].clear();

    const double interval = lenientNumber(rec.intervalText);
    if (!(interval >= 1 && interval <= kMaxInterval))
        return failed(std::move(rec), HrmStatus::BadInterval, "Sample interval must be 1 to 86400 seconds !");
    rec.interval = interval;

    float previousSpeed = 0;
    while (auto l = cur.line()) {
        if (rec.samples.size() >= kMaxSamples)
            return failed(std::move(rec), HrmStatus::TooManySamples, "The file holds more than 2000000 samples.");
        HrmSample s;
        s.line = *l;
        const std::string_view line = rec.text(*l);
        const std::size_t tab = line.find('\t');
        const auto heartRate = parseNumber(line.substr(0, tab));
        std::optional<double> speed = previousSpeed;
        if (tab != std::string_view::npos) {
            const std::size_t tab2 = line.find('\t', tab + 1);
            const auto field = parseNumber(line.substr(tab + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab - 1));
            speed = field ? std::optional<double>(static_cast<float>(*field / 36)) : std::nullopt;
        }
        if (heartRate && speed && std::isfinite(static_cast<float>(*heartRate)) && std::isfinite(static_cast<float>(*speed))) {
            s.stored = true;
            s.heartRate = static_cast<float>(*heartRate);
            s.speed = static_cast<float>(*speed);
            previousSpeed = s.speed;
        }
        rec.samples.push_back(s);
    }
    rec.status = HrmStatus::Ok;
    return rec;
}

std::int64_t HrmRecording::elapsedOf(std::size_t index) const {
    // Each sample adds the interval to a count of whole seconds, the sum
    // rounded halves to even. The count stays even whenever the interval
    // ends in a half, so every step is the interval rounded the same way.
    return static_cast<std::int64_t>(index) * static_cast<std::int64_t>(std::nearbyint(interval));
}

std::string elapsedText(std::int64_t seconds) {
    return "0" + std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

std::string HrmRecording::listLine(std::size_t index) const {
    const std::string_view line = text(samples[index].line);
    std::size_t tabs = 0;
    for (char c : line)
        if (c == '\t' && ++tabs == 2) break;
    std::string out = cp1252ToUtf8(line);
    out += tabs < 2 ? "\t \t" : "\t";
    out += elapsedText(elapsedOf(index));
    return out;
}

std::optional<std::string> recordingDate(std::string_view dateLine) {
    const std::string_view v = trimmed(afterEquals(dateLine));
    if (dateLine.find('=') == std::string_view::npos || v.size() != 8 || !allDigits(v)) return std::nullopt;
    const int year = digitsValue(v.substr(0, 4)), month = digitsValue(v.substr(4, 2)), day = digitsValue(v.substr(6, 2));
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
    return std::string(v.substr(0, 4)) + "-" + std::string(v.substr(4, 2)) + "-" + std::string(v.substr(6, 2));
}

std::optional<std::string> recordingStartTime(std::string_view startTimeLine) {
    if (startTimeLine.find('=') == std::string_view::npos) return std::nullopt;
    std::string_view v = trimmed(afterEquals(startTimeLine));
    if (v.size() > 8) {
        if (v[8] != '.' || !allDigits(v.substr(9))) return std::nullopt;
        v = v.substr(0, 8);
    }
    if (v.size() != 8 || v[2] != ':' || v[5] != ':') return std::nullopt;
    const std::string_view h = v.substr(0, 2), m = v.substr(3, 2), s = v.substr(6, 2);
    if (!allDigits(h) || !allDigits(m) || !allDigits(s)) return std::nullopt;
    if (digitsValue(h) > 23 || digitsValue(m) > 59 || digitsValue(s) > 59) return std::nullopt;
    return std::string(v);
}

std::string headerValue(std::string_view line) {
    if (line.find('=') == std::string_view::npos) return {};
    const std::string_view v = trimmed(afterEquals(line));
    return parseNumber(v) ? std::string(v) : std::string();
}

std::vector<std::string> candidateNames(std::string_view fileName) {
    const std::size_t point = fileName.find('.');
    if (point == std::string_view::npos || point == 0) return {};
    // The name is UTF-8: the character before the point goes with all its
    // bytes.
    std::size_t cut = point - 1;
    while (cut > 0 && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80) --cut;
    const std::string stem(fileName.substr(0, cut));
    return {stem + "1.hrm", stem + "2.hrm"};
}

}  // namespace harvel::hrinput
