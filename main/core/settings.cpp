/*
 * Reads and writes the 28-line settings file. Bytes from a buffer or a ReadableFile pass through
 * LineSplitter into SettingsLines, which readSettings turns into SettingsValues, using the
 * styleLines table to normalise numbers and commas. Writing goes the other way. outputLines builds
 * each line from the current values, falling back to the bytes as read for untouched non-UTF-8
 * lines and for values holding a line break, and joined ends every line with CR LF.
 * writeSettingsOver then lets lines that another run changed in the file since start-up win over
 * lines this run left alone.
 */
#include "core/settings.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/readablefile.h"

namespace harvel {

const std::array<StyleLine, 25>& styleLines() {
    // Built once, on first call; readSettings, outputLines and formDefaults all index it by line,
    // so entry i is line i+1.
    static const std::array<StyleLine, 25> table{{
        {"Text40", true, false, ""},     {"Text26", false, false, "4"},  {"Text27", false, true, "0.05"},
        {"Text28", false, true, "1"},    {"Text38", true, false, "4"},   {"Text29", false, false, "1"},
        {"Text34", true, false, "4"},    {"Text30", false, false, "1"},  {"Text31", true, false, "4"},
        {"Text37", true, false, "4"},    {"Text35", true, false, "1"},   {"Text36", true, false, "1"},
        {"Text32", true, false, "0"},    {"Text39", true, false, "2"},   {"Text33", true, false, "0"},
        {"Text22", false, false, "2"},   {"Text23", false, true, ".07"}, {"Text24", false, false, "1"},
        {"Text25", false, false, "1"},   {"Text41", true, false, "2"},   {"Text42", true, false, "2"},
        {"Text44", true, false, "9"},    {"Text45", true, false, "12"},  {"Text43", true, false, "15"},
        {"Text46", true, false, "14"},
    }};
    return table;
}

namespace {

// Splits bytes into the file's first 28 lines, a chunk at a time: a line ends
// at LF, CR LF or a lone CR; a last line without an end still counts. Each
// line is read whole, only the first kMaxLineLength bytes of it are kept.
class LineSplitter {
public:
    // Takes the next bytes; false once 28 lines are complete.
    bool feed(std::string_view bytes) {
        // Counting stops at 28 lines, and bytes after them are never looked at.
        for (std::size_t i = 0; i < bytes.size() && count_ < lines_.size(); ++i) {
            const char c = bytes[i];
            // afterCr_ survives between feeds, so a CR ending one chunk and a LF starting the next
            // still make a single line end.
            if (afterCr_) {
                afterCr_ = false;
                if (c == '\n') continue;
            }
            if (c == '\r' || c == '\n') {
                // Every line end counts, also of an empty line: "\r\n\r\n" gives two empty lines.
                endLine();
                afterCr_ = c == '\r';
                continue;
            }
            // Marks a started line so that finish can count a last line without an end.
            inLine_ = true;
            // The rest of an overlong line is read over up to its end.
            const std::size_t end = std::min(bytes.find_first_of("\r\n", i), bytes.size());
            std::string& line = lines_[count_];
            // A line already holding 32760 bytes takes only 7 more, whatever follows; once full,
            // nothing is appended, but its bytes are still passed over.
            if (line.size() < kMaxLineLength)
                line.append(bytes.substr(i, std::min(end - i, kMaxLineLength - line.size())));
            // end is past i because c is no line end, so ++i lands on the line end or past the
            // chunk.
            i = end - 1;
        }
        return count_ < lines_.size();
    }

    // The lines read.
    SettingsLines finish() {
        // A file ending in a line end leaves inLine_ false, so "a\r\n" and "a" both give one line.
        if (inLine_) endLine();
        // lines_ is moved out, so the splitter is done after this.
        return {std::move(lines_), count_};
    }

private:
    void endLine() {
        if (count_ < lines_.size()) ++count_;
        inLine_ = false;
    }

    std::array<std::string, kSettingsLines> lines_;
    std::size_t count_ = 0;
    bool inLine_ = false;
    bool afterCr_ = false;
};

std::string shownStyleText(const std::string& line) {
    auto value = parseNumber(line);
    return value ? defaultText(*value) : line;
}

}  // namespace

std::string numberLine(std::string_view text) {
    // signedText gives the leading blank or minus, and the trailing blank is added here.
    return signedText(lenientNumber(text)) + " ";
}

// toInt16 throws StepFailure outside 16 bits, and that becomes 0 here instead of reaching the
// caller.
int frameColourValue(std::string_view text) {
    try {
        return toInt16(lenientNumber(text));
    } catch (const StepFailure&) {
        return 0;
    }
}

SettingsValues readSettings(const SettingsLines& read) {
    const auto& lines = read.lines;
    const std::size_t count = read.count;
    SettingsValues v;
    const auto& table = styleLines();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Lines the file lacks stay empty, with no number conversion.
        std::string shown = i < count ? shownStyleText(lines[i]) : std::string();
        v.style[i] = table[i].commaToPoint ? commaToPoint(shown) : shown;
    }
    if (count > 25) v.dbPath = lines[25];
    if (count > 26) v.lastHrmFolder = lines[26];
    v.frameColour = std::to_string(count > 27 ? frameColourValue(lines[27]) : 0);
    return v;
}

SettingsLines settingsLinesOf(std::string_view bytes) {
    LineSplitter split;
    split.feed(bytes);
    return split.finish();
}

SettingsValues readSettings(std::string_view bytes) { return readSettings(settingsLinesOf(bytes)); }

std::optional<SettingsLines> readSettingsFileLines(const std::string& path) {
    ReadableFile file(path);
    // Covers both a failed open and a file that is not regular.
    if (!file.isOpen()) return std::nullopt;
    LineSplitter split;
    // Memory stays at this buffer plus 28 lines of at most kMaxLineLength bytes, however large the
    // file.
    std::array<char, 65536> buffer;
    // A read error ends the file where it stands: the lines so far count.
    while (const std::size_t n = file.read(buffer.data(), buffer.size()))
        if (!split.feed(std::string_view(buffer.data(), n))) break;
    // Lines read before a read error still count, a last unended one included.
    return split.finish();
}

std::optional<SettingsValues> readSettingsFile(const std::string& path) {
    std::optional<SettingsLines> lines = readSettingsFileLines(path);
    if (!lines) return std::nullopt;
    return readSettings(*lines);
}

namespace {

// The value of line 1..28 in a set of values.
const std::string& lineValue(const SettingsValues& v, std::size_t index) {
    // Indices 0..24 are style boxes; any index from 27 up gives frameColour.
    if (index < v.style.size()) return v.style[index];
    if (index == 25) return v.dbPath;
    if (index == 26) return v.lastHrmFolder;
    return v.frameColour;
}

}  // namespace

// A CR or LF in a value would split it into two lines and shift every later line.
bool fitsOneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        // Lead bytes C0, C1 and above F4 are refused (overlong or beyond U+10FFFF); E0, F0 and F4
        // narrow the second byte to reject overlong forms and values past U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, low = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC) len = 3;
        else if (c == 0xED) len = 3, high = 0x9F;  // no surrogates
        else if (c >= 0xEE && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) len = 4, high = 0x8F;
        else return false;
        // A sequence cut off at the end of the text fails.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            // Only the second byte gets the narrowed range, so "\xE0\x80\x80" fails at k = 1
            // because 0x80 < 0xA0.
            if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF)) return false;
        }
        i += len;
    }
    return true;
}

namespace {

// The 28 lines of writeSettings(now, asRead, atStart), each without its end.
struct OutputLines {
    std::array<std::string, kSettingsLines> lines;
    std::vector<std::size_t> keptLines;  // 1-based line numbers
};

OutputLines outputLines(const SettingsValues& now, const SettingsValues& asRead, const SettingsValues& atStart) {
    OutputLines out;
    const auto& table = styleLines();
    for (std::size_t i = 0; i + 1 < kSettingsLines; ++i) {
        const std::string& value = lineValue(now, i);
        const std::string& read = lineValue(asRead, i);
        const bool commaToPointLine = i < table.size() && table[i].commaToPoint;
        std::string& line = out.lines[i];
        // Number lines never look at the bytes as read.
        if (i < table.size() && table[i].asNumber) {
            line = numberLine(value);
        } else if (!isUtf8(read) && value == lineValue(atStart, i)) {
            // A text line left alone keeps its bytes, also those that are
            // not UTF-8 (a path written by another system).
            line = commaToPointLine ? commaToPoint(read) : read;
        } else if (!fitsOneLine(value)) {
            // With an empty asRead, as writeSettings(values) passes, a value holding a line break
            // becomes an empty line.
            line = read;
            out.keptLines.push_back(i + 1);
        } else {
            line = commaToPointLine ? commaToPoint(value) : value;
        }
    }
    out.lines[kSettingsLines - 1] = signedText(frameColourValue(now.frameColour)) + " ";
    return out;
}

std::string joined(const std::array<std::string, kSettingsLines>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        // The last line ends with CR LF too, so the output always holds 28 line ends.
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

// isUtf8("") is true, so here only the number, line-break and plain branches of outputLines apply.
std::string writeSettings(const SettingsValues& values) { return writeSettings(values, {}, {}).bytes; }

SettingsOutput writeSettings(const SettingsValues& now, const SettingsValues& asRead, const SettingsValues& atStart) {
    OutputLines out = outputLines(now, asRead, atStart);
    return {joined(out.lines), std::move(out.keptLines)};
}

SettingsOutput writeSettingsOver(const SettingsValues& now, const SettingsValues& atStart, const SettingsLines& read,
                                 const std::optional<SettingsLines>& atExit) {
    OutputLines out = outputLines(now, readSettings(read), atStart);
    if (atExit) {
        const auto& kept = out.keptLines;
        // Lines past the count the file holds now keep this run's output.
        for (std::size_t i = 0; i < kSettingsLines && i < atExit->count; ++i) {
            const bool changedHere =
                lineValue(now, i) != lineValue(atStart, i) && std::find(kept.begin(), kept.end(), i + 1) == kept.end();
            const bool changedThere = i >= read.count || atExit->lines[i] != read.lines[i];
            if (!changedHere && changedThere) out.lines[i] = atExit->lines[i];
        }
    }
    return {joined(out.lines), std::move(out.keptLines)};
}

SettingsValues formDefaults() {
    SettingsValues v;
    // lastHrmFolder stays empty.
    for (std::size_t i = 0; i < styleLines().size(); ++i) v.style[i] = styleLines()[i].formDefault;
    v.dbPath = "Start.mdb";
    v.frameColour = "7";
    return v;
}

PathSplit splitPath(std::string_view path) {
    auto pos = path.rfind('/');
    if (pos == std::string_view::npos) return {std::string(), std::string(path)};
    return {std::string(path.substr(0, pos + 1)), std::string(path.substr(pos + 1))};
}

bool pathBeforeFirstPoint(std::string_view path, std::string& out) {
    // The first point may lie in a folder name: "tests/run.1.mdb" gives "tests/run", "a.b/c.mdb"
    // gives "a".
    auto pos = path.find('.');
    if (pos == std::string_view::npos) return false;
    out = std::string(path.substr(0, pos));
    return true;
}

}  // namespace harvel
