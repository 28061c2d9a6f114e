#include "core/settings.h"

#include <cmath>

#include "core/numbers.h"

namespace harvel {

const std::array<StyleLine, 25>& styleLines() {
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

// Splits at LF, dropping one CR before it; a lone CR also ends a line.
std::array<std::string, 28> splitLines(std::string_view bytes, std::size_t& count) {
    std::array<std::string, 28> lines;
    count = 0;
    std::size_t i = 0;
    while (i < bytes.size() && count < lines.size()) {
        std::size_t end = i;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        std::string_view line = bytes.substr(i, end - i);
        if (line.size() > kMaxLineLength) line = line.substr(0, kMaxLineLength);
        lines[count++] = std::string(line);
        if (end < bytes.size() && bytes[end] == '\r') ++end;
        if (end < bytes.size() && bytes[end] == '\n') ++end;
        i = end;
    }
    return lines;
}

std::string shownStyleText(const std::string& line) {
    auto value = parseNumber(line);
    return value ? defaultText(*value) : line;
}

// A text line must stay one line.
std::string oneLine(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') s += c;
    return s;
}

}  // namespace

std::string numberLine(std::string_view text) {
    return signedText(lenientNumber(text)) + " ";
}

int frameColourValue(std::string_view text) {
    try {
        return toInt16(lenientNumber(text));
    } catch (const StepFailure&) {
        return 0;
    }
}

SettingsValues readSettings(std::string_view bytes) {
    std::size_t count = 0;
    auto lines = splitLines(bytes, count);
    SettingsValues v;
    const auto& table = styleLines();
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string shown = i < count ? shownStyleText(lines[i]) : std::string();
        v.style[i] = table[i].commaToPoint ? commaToPoint(shown) : shown;
    }
    if (count > 25) v.dbPath = lines[25];
    if (count > 26) v.lastHrmFolder = lines[26];
    v.frameColour = std::to_string(count > 27 ? frameColourValue(lines[27]) : 0);
    return v;
}

std::string writeSettings(const SettingsValues& values) {
    std::string out;
    const auto& table = styleLines();
    auto put = [&out](std::string_view line) {
        out += line;
        out += "\r\n";
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string& text = values.style[i];
        if (table[i].asNumber)
            put(numberLine(text));
        else
            put(oneLine(table[i].commaToPoint ? commaToPoint(text) : text));
    }
    put(oneLine(values.dbPath));
    put(oneLine(values.lastHrmFolder));
    put(signedText(frameColourValue(values.frameColour)) + " ");
    return out;
}

SettingsValues formDefaults() {
    SettingsValues v;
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
    auto pos = path.find('.');
    if (pos == std::string_view::npos) return false;
    out = std::string(path.substr(0, pos));
    return true;
}

}  // namespace harvel
