// Steps of a heart-rate test taken from a recording or from the live link,
// and the plain values the main window takes over from an import.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/teststep.h"
#include "hrinput/hrm.h"

namespace harvel::hrinput {

// One extracted step, in single precision as the step table keeps it.
struct ExtractedStep {
    float lactate = 0;    // mmol/l: the lap's lactate field / 10
    float heartRate = 0;  // b/min: the end lap's heart rate, rounded
    float speed = 0;      // m/s: the window's average speed field / 36
};

// Seconds of the lap mark "hh:mm:ss" (hours 0..99); nullopt otherwise.
std::optional<std::int64_t> markSeconds(std::string_view mark);

// Cuts the recording into steps at the marks of the twelve boxes, as far as
// it goes: the pair of boxes 2r, 2r+1 bounds step r+1. Ends (keeping the
// steps made so far) at an empty start or end box, a mark that is not a time,
// an end mark no later lap block begins with, a lap field that is not a
// number, or a speed window that is empty or runs past the last sample.
//
// Per step: the end lap is the first lap block after the last matched one
// whose first line contains the end box's text; its fourth TAB field is the
// heart rate, the first TAB field of its third line (leading blanks allowed)
// times 0.1 the lactate. The speed window runs from the first sample later
// than 5 s before the start mark up to and including the first sample later
// than 5 s before the end mark; its speed fields are summed (the sum rounded
// to a whole number after each addition, halves to even), and the average,
// rounded likewise, / 36 is the speed.
std::vector<ExtractedStep> extractSteps(const HrmRecording& recording,
                                        const std::array<std::string, kMarkBoxes>& marks);

// A speed in m/s as a pace per kilometre written minutes + seconds/100, in
// single precision: t = 60 / (v * 3.6); floorValue(t) + (t - floorValue(t)) * 0.6. 0 for
// v = 0 (and for any v that gives no finite pace).
float speedToPace(float metersPerSecond);

// The texts one step writes into the step grid: lactate and heart rate as
// single-precision texts, the speed as its pace p / 100 (min/km), where
// p = speedToPace(speed) * 100 rounded to a whole number, halves to even,
// seconds rounded up to 60 carried into the minute (1:59.9 is "2", not
// "1.6"). nullopt when the pace has no whole number in 32 bits (a speed too
// close to 0).
std::optional<TestStep> gridRow(float lactate, float heartRate, float speed);

// What the main window takes over when the import window is done.
struct ImportHandOver {
    bool closed = false;          // "Close": nothing is taken over
    bool recordingRead = false;   // the window showed a recording with samples
    std::size_t stepCount = 0;    // steps the marks gave (0..6)
    // The grid rows: all steps when there are 3 to 6 of them, else none. A
    // step whose pace can't be written ends the rows (`rowsComplete` false).
    std::vector<TestStep> rows;
    bool rowsComplete = true;
    std::string dateLabel;    // "yyyy-mm-dd  hh:mm:ss"; the date alone without a valid start time
    std::string importDate;   // "yyyy-mm-dd"; empty when the date is not valid
    std::string maxHeartRate, restHeartRate;  // the header values, empty when not numbers
    bool hasNote = false;     // the recording had a "[Note]" section
    std::string note;
};

// The hand-over of "Extract Polardata" for the recording the window shows
// (nullptr when it shows none) and the texts of its twelve mark boxes.
ImportHandOver extractionHandOver(const HrmRecording* shown, const std::array<std::string, kMarkBoxes>& marks);

}  // namespace harvel::hrinput
