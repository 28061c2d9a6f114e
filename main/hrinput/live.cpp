/*
 * Holds the live sample rows and reads one live datagram. add fills rows in order. endTransmission
 * keeps the leading rows with positive speed, sorts them by speed and picks six spaced rows.
 * readDatagram splits "speed:heart rate" at the first colon and reads each side with
 * leadingNumber.
 */
#include "hrinput/live.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace harvel::hrinput {
namespace {

// The decimal number at the start of `text` after blanks, TABs and line
// ends; 0 when the text does not begin with one.
double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    std::size_t j = i;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t digitsFrom = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    bool digits = j > digitsFrom;
    if (j < text.size() && text[j] == '.') {
        ++j;
        const std::size_t fractionFrom = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        digits = digits || j > fractionFrom;
    }
    // A lone sign or point, or no digits at all, gives 0.
    if (!digits) return 0;
    // from_chars takes no leading "+".
    std::string number(text.substr(i, j - i));
    if (number[0] == '+') number.erase(0, 1);
    double value = 0;
    // The fixed format parses no exponent; the scan already stops at "e". A failed conversion,
    // such as one out of range, gives 0.
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    return res.ec == std::errc() ? value : 0;
}

}  // namespace

bool SampleStore::add(Sample s) {
    // count_ moves only after the bound check, so a full store keeps its count at kRows.
    if (count_ >= kRows) return false;
    rows_[static_cast<std::size_t>(count_++)] = s;
    return true;
}

std::optional<std::array<Sample, 6>> SampleStore::endTransmission() {
    // Row 0 of an emptied store still holds the sample of an earlier test.
    if (count_ == 0 || rows_[0].heartRate == 0) return std::nullopt;
    int n = 0;
    while (n < count_ && rows_[static_cast<std::size_t>(n)].speed > 0) ++n;
    count_ = n;
    std::stable_sort(rows_.begin(), rows_.begin() + n, [](const Sample& a, const Sample& b) { return a.speed < b.speed; });
    // For n = 14, 13 / 5 = 2.6 rounds to 3 and the picks are 0, 3, 6, 9, 12, 15. Pick 15 becomes
    // 13. For n = 0, k is 0 and every pick is row 0.
    const int k = static_cast<int>(std::nearbyint((n - 1) / 5.0));
    const int last = std::max(n - 1, 0);
    std::array<Sample, 6> steps;
    for (int j = 0; j < 6; ++j) steps[static_cast<std::size_t>(j)] = rows_[static_cast<std::size_t>(std::min(j * k, last))];
    return steps;
}

Datagram readDatagram(std::string_view bytes) {
    Datagram d;
    if (bytes.size() > kMaxDatagramBytes) {
        d.kind = Datagram::TooLong;
        return d;
    }
    // This test comes before the colon search, so any datagram holding the word ends the
    // transmission.
    if (bytes.find("utloggad") != std::string_view::npos) {
        d.kind = Datagram::End;
        return d;
    }
    const std::size_t colon = bytes.find(':');
    if (colon == std::string_view::npos) return d;
    const float singleSpeed = static_cast<float>(leadingNumber(bytes.substr(0, colon)));
    const double whole = std::nearbyint(leadingNumber(bytes.substr(colon + 1)));
    // A NaN heart rate fails both comparisons and so is ignored.
    if (!std::isfinite(singleSpeed) || !(whole >= 0 && whole <= 32767)) return d;
    d.kind = Datagram::Sample;
    d.speed = singleSpeed;
    d.heartRate = static_cast<float>(whole);
    return d;
}

}  // namespace harvel::hrinput
