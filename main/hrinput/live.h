// The sample store of the live heart-rate link and the import, the reading
// of one live datagram, and the reduction of a transmission to six steps.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace harvel::hrinput {

// One stored sample: speed in m/s and heart rate in b/min.
struct Sample {
    float speed = 0;
    float heartRate = 0;
};

// The shared series of samples: 2001 rows, filled from row 0.
class SampleStore {
public:
    static constexpr int kRows = 2001;

    // Stores a sample in the next free row; false (nothing stored) when all
    // rows are taken.
    bool add(Sample s);
    // Empties the store; the rows keep what they held, but nothing reads a
    // row at or past the count.
    void clear() { count_ = 0; }
    // The hand-over of an import gives its last row back (never below 0).
    void dropLast() {
        if (count_ > 0) --count_;
    }
    int count() const { return count_; }
    const Sample& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }

    // The end of a transmission: nullopt when the store is empty or row 0
    // holds heart rate 0. Otherwise the series is the leading rows whose
    // speed is above 0 (the count becomes their number), sorted by speed with
    // equal speeds kept in their order, and the steps are the rows 0, k, 2k,
    // ... 5k with k = (n - 1) / 5 rounded halves to even; a pick past the last
    // sample of the series takes the last one (row 0 when the series is empty).
    std::optional<std::array<Sample, 6>> endTransmission();

private:
    std::array<Sample, kRows> rows_{};
    int count_ = 0;
};

// What one datagram says. An Ignored datagram is read (it names its sender)
// but holds no sample; a TooLong one is not read at all.
struct Datagram {
    enum Kind { Sample, End, Ignored, TooLong } kind = Ignored;
    float speed = 0;      // m/s
    float heartRate = 0;  // b/min, a whole number
};

// Datagrams longer than this are not live samples.
constexpr std::size_t kMaxDatagramBytes = 64;

// Reads one datagram: over 64 bytes it is TooLong; "utloggad" anywhere ends
// the transmission; otherwise "speed:heart rate", each the decimal number
// with a point at the start of its text (blanks, TABs and line ends skipped),
// 0 when the text does not begin with one. Ignored: a datagram without ":", a
// speed that is not finite, a heart rate outside 0..32767 after rounding.
Datagram readDatagram(std::string_view bytes);

}  // namespace harvel::hrinput
