// The settings file "def4.txt": 28 lines, CR LF, one value per line.
//
// Lines 1..25 hold the style boxes of the Printer and Screen panels (nine of
// them as text, sixteen as numbers), line 26 the path of the current test
// database, line 27 the folder of the last heart-rate import and line 28 the
// colour index of the speed-axis box. The reader takes bytes and never fails:
// missing lines come back empty, extra lines are ignored, each line is read
// whole up to its line end and only its value is cut at kMaxLineLength bytes.
// The writer always produces exactly 28 lines.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvel {

struct StyleLine {
    const char* box;   // text box of the preference panels
    bool asNumber;     // written as " n ", else as the text itself
    bool commaToPoint; // "," replaced by "." before writing and after reading
    const char* formDefault;
};

// Lines 1..25 in file order.
const std::array<StyleLine, 25>& styleLines();

// A value longer than this is cut: no box of the window holds more. The rest
// of its line is read over, so the next line is still the next value.
constexpr std::size_t kMaxLineLength = 32767;
constexpr std::size_t kSettingsLines = 28;

struct SettingsValues {
    std::array<std::string, 25> style;  // texts of the style boxes, in line order
    std::string dbPath;
    std::string lastHrmFolder;
    std::string frameColour;            // text of Text59
};

// The file's first 28 lines as it holds them, each without its line end and
// cut at kMaxLineLength bytes; `count` of them are in the file.
struct SettingsLines {
    std::array<std::string, kSettingsLines> lines;
    std::size_t count = 0;
};

// What start-up shows after reading the file. A style line that holds a
// number (blanks around it allowed) shows as that number's default text
// (".07" -> "0.07", " 4 " -> "4"); any other line shows unchanged. Line 28 is
// read as a whole number, 0 when it is not one.
SettingsValues readSettings(std::string_view bytes);
SettingsValues readSettings(const SettingsLines& lines);
SettingsLines settingsLinesOf(std::string_view bytes);

// Reads the settings file at `path` as readSettings does, a chunk at a time,
// never holding more than its 28 values. Only a regular file is read: nullopt
// when the file cannot be opened or is anything else (a FIFO, a device, a
// folder), which start-up reports as a missing file. Opening never waits for
// a writer.
std::optional<SettingsValues> readSettingsFile(const std::string& path);
// The lines of the file at `path`, read as readSettingsFile reads them.
std::optional<SettingsLines> readSettingsFileLines(const std::string& path);

// The file Exit writes from the current texts of the boxes.
std::string writeSettings(const SettingsValues& values);

// What Exit writes when it knows the file start-up read.
//   now     - the current texts of the boxes and values;
//   asRead  - what readSettings gave at start-up;
//   atStart - the texts the boxes showed right after start-up had read it.
// Two rules keep the settings of a file start-up read:
// - A text line whose bytes as read are not UTF-8 (a Latin-1 path of an
//   older file) is written back byte for byte while its value is still what
//   start-up showed for it; only a value the user changed is written anew. A
//   number line is always written as its number.
// - A value that cannot be written as one line (it holds a line break) is not
//   stored: the line as read is kept, and `keptLines` names it so that the
//   user can be told.
struct SettingsOutput {
    std::string bytes;
    std::vector<std::size_t> keptLines;  // 1-based line numbers
};
SettingsOutput writeSettings(const SettingsValues& now, const SettingsValues& asRead, const SettingsValues& atStart);

// What Exit writes over the file as it stands at Exit, which another run of
// the program may have written since this one read it: `read` holds the
// lines start-up read, `atExit` those the file holds now (nullopt: there is
// no file to read). A line this run did not change (its value in `now` is
// still its value in `atStart`, or it cannot be stored) and that the file now
// holds otherwise than start-up read it was written by another run: it is
// kept as the file holds it. Every other line is written as
// writeSettings(now, readSettings(read), atStart) writes it.
SettingsOutput writeSettingsOver(const SettingsValues& now, const SettingsValues& atStart, const SettingsLines& read,
                                 const std::optional<SettingsLines>& atExit);

// True when `text` can stand on one line of the file.
bool fitsOneLine(std::string_view text);

// True when `bytes` are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The settings the program folder ships: the form defaults, written as Exit
// would write them.
SettingsValues formDefaults();

// How a number line is written: " 4 ", "-4 ", " 0.05 ".
std::string numberLine(std::string_view text);

// Line 28: the leading number of the text as a whole number (halves to even),
// 0 when there is none or it leaves the 16-bit range.
int frameColourValue(std::string_view text);

// A stored database path split at its last "/": the folder keeps the
// separator, the file name is the rest (no separator: empty folder).
struct PathSplit {
    std::string folder;
    std::string fileName;
};
PathSplit splitPath(std::string_view path);

// The create box's text: the path up to, not including, its first ".";
// nullopt-like empty flag when the path has no point (the box keeps its text).
bool pathBeforeFirstPoint(std::string_view path, std::string& out);

// A screen lower than 11520 twips (768 pixels) gets the low chart.
constexpr bool isSmallScreen(int heightPixels) { return heightPixels * 15 < 11520; }
constexpr int kLowChartHeight = 300;

}  // namespace harvel
