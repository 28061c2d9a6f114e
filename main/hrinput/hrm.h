// Reader of Polar heart-rate monitor recordings (".hrm" text files).
//
// The recording is read as the import window shows it:
//   - header fields (a field ends at a comma or at the end of a line) up to
//     the field "[HRData]"; a field containing "Date", "StartTime",
//     "Interval", "MaxHR" or "RestHR" is kept (a later one replaces an
//     earlier one);
//   - after a field containing "[Note]", the fields up to the first empty one
//     are the note, joined by ",";
//   - after a field containing "IntTimes", blocks of five lines, one per lap;
//     the first eight characters of a block's first line are the lap mark; the
//     section ends at an empty line where a block is expected;
//   - after "[HRData]", one sample per line: heart rate, TAB, speed in tenths
//     of km/h, further columns; samples are `interval` seconds apart.
// Lap marks come in pairs (start and end of a step); an odd last mark is
// dropped when the samples begin. Text is Windows-1252; what the reader hands
// out as text is UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel::hrinput {

// The import window has twelve mark boxes: six steps at most.
constexpr std::size_t kMarkBoxes = 12;
// Files above this size are refused before anything is read.
constexpr std::size_t kMaxRecordingBytes = 64u * 1024u * 1024u;
inline constexpr const char* kTooLargeMessage = "The file is larger than 64 MiB and is not read.";

// Windows-1252 bytes as UTF-8 text. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 etc.
std::string cp1252ToUtf8(std::string_view bytes);

// A stretch of the recording's bytes.
struct Span {
    std::uint32_t offset = 0, length = 0;
};

// One lap block of the "IntTimes" section: its five lines as read.
struct HrmLap {
    std::array<Span, 5> lines;
};

// One sample line after "[HRData]".
struct HrmSample {
    Span line;              // the recording's line, without its line end
    bool stored = false;    // heart rate (and speed, when present) read as numbers
    float speed = 0;        // m/s: the speed field / 36; the line before's when there is no TAB
    float heartRate = 0;    // b/min
};

// More samples than this are refused: 23 days at one sample a second.
constexpr std::size_t kMaxSamples = 2'000'000;
// Lap blocks past this many are read but not kept (no monitor stores more).
constexpr std::size_t kMaxLaps = 10'000;

enum class HrmStatus {
    Ok,
    NoTimeEvents,   // the "IntTimes" section held fewer than two marks; no samples read
    NoHrData,       // the bytes end before the field "[HRData]"
    BadInterval,    // "Interval" missing, not a number, below 1 s or absurd
    TooLarge,       // more than kMaxRecordingBytes
    TooManySamples, // more than kMaxSamples sample lines
};

struct HrmRecording {
    HrmStatus status = HrmStatus::NoHrData;
    std::string message;  // what the user is told; empty for ok

    // Header lines as read (the whole field: key, "=", value).
    std::string dateLine, startTimeLine, maxHrLine, restHrLine;
    std::string intervalText;  // the text after the first "=" of the "Interval" field
    double interval = 0;       // seconds between samples, valid when status is ok

    bool hasNote = false;  // the recording has a "[Note]" section
    std::string note;      // its lines joined by ",", UTF-8

    // The mark boxes as shown: the first twelve lap marks; with an odd number
    // of marks the last one is emptied when the samples begin.
    std::array<std::string, kMarkBoxes> marks;
    std::vector<HrmLap> laps;          // the lap blocks read, also past the twelfth
    std::vector<HrmSample> samples;    // in the order of the file

    std::string bytes;  // the recording itself; spans point into it
    std::string_view text(Span s) const { return std::string_view(bytes).substr(s.offset, s.length); }
    // Seconds since the first sample of sample `index`: each sample adds
    // the interval rounded to whole seconds (halves to even).
    std::int64_t elapsedOf(std::size_t index) const;
    // The line the sample list shows for sample `index` (UTF-8): the
    // recording's line, a TAB and the elapsed time; a line with fewer than
    // two TABs gets a blank column before the time.
    std::string listLine(std::size_t index) const;
};

// Reads a whole recording from its bytes. Never fails otherwise than through
// `status`; never reads past the end of `bytes`. Marks and the interval read
// before a failure stay in the result (the window shows them as far as the
// reading got).
HrmRecording readHrm(std::string_view bytes);

// The elapsed-time text of the sample list: "0" + hours + ":" + mm + ":" +
// ss ("00:00:05", "012:00:00").
std::string elapsedText(std::int64_t seconds);

// Header values, validated.
// "Date=yyyymmdd" -> "yyyy-mm-dd"; nullopt for any other form or an
// impossible calendar date.
std::optional<std::string> recordingDate(std::string_view dateLine);
// "StartTime=hh:mm:ss" with an optional ".t..." -> "hh:mm:ss"; nullopt for
// any other form or hours/minutes/seconds out of range.
std::optional<std::string> recordingStartTime(std::string_view startTimeLine);
// The number after the first "=" of a heart-rate line ("MaxHR=190" -> "190"),
// blanks removed; empty when it is not a number.
std::string headerValue(std::string_view line);

// Names the clicked file stands for: the file name cut before the character
// that precedes its first "." with "1.hrm" and "2.hrm" appended
// ("ride3.hrm" -> "ride1.hrm", "ride2.hrm"). Only the name is cut, never a
// folder. Empty when the name has no character before its first ".".
std::vector<std::string> candidateNames(std::string_view fileName);

}  // namespace harvel::hrinput
