// The probe: values read off the fitted curves of the test on screen (speed,
// heart rate, lactate and the speed in four more units), and the guide lines
// that mark the chosen threshold on the chart.
//
// The window's probe boxes are coupled through their change handlers; the
// functions here are the arithmetic of each handler step. A function that
// returns an empty optional is a step that cannot be carried out (a division
// by zero, the logarithm of a value that is not positive, a 16-bit overflow):
// the box or label it would write keeps its text. A speed asked of a fit half
// that does not belong to the test on screen is such a step too, so the probe
// keeps its place; a heart rate or lactate read off such a half is an empty
// text instead, so that no box goes on showing an earlier test's value as
// this test's. None of them throws.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "chart/surface.h"

namespace harvel::evaluation {

class Evaluation;

// The curves the probe reads: the current fit in double precision and its
// single-precision copies. La(v) = exp(laSlope·v + laIntercept),
// HR(v) = hrSlope·v + hrIntercept. A half that is not valid is not read.
struct ProbeCurves {
    double fitHrSlope = 0, fitHrIntercept = 0;
    float laSlope = 0, laIntercept = 0, hrSlope = 0, hrIntercept = 0;
    bool laValid = false, hrValid = false;
};

ProbeCurves probeCurves(const Evaluation& ev);

// Heart-rate slider at h b/min: toInt16((h − fitHrIntercept) · 100 / fitHrSlope) / 100,
// the speed where the line reaches h, to 0.01 m/s.
std::optional<std::string> speedAtSliderHeartRate(const ProbeCurves& c, double h);

// Lactate slider at la mmol/l: toInt16((ln la − laIntercept) · 100 / laSlope) / 100.
std::optional<std::string> speedAtSliderLactate(const ProbeCurves& c, double la);

// A heart rate typed into the probe: toInt16((hr − fitHrIntercept) · 1000 / hrSlope) / 1000,
// the speed on the line to 0.001 m/s.
std::optional<std::string> speedAtTypedHeartRate(const ProbeCurves& c, double hr);

// The heart rate at speed v in whole b/min: toInt16(hrSlope · v + hrIntercept);
// an empty text without a heart-rate line of this test.
std::optional<std::string> heartRateAtSpeed(const ProbeCurves& c, double v);

// The lactate at speed v to 0.01 mmol/l: toInt16(exp(laSlope · v + laIntercept) · 100) / 100;
// an empty text without a lactate curve of this test.
std::optional<std::string> lactateAtSpeed(const ProbeCurves& c, double v);

// The read-outs of a probe speed v in m/s.
//   pace:   minutes and seconds per km, each with its sign place, seconds cut
//           to a tenth: 5 m/s gives " 3' 20", 6.25 m/s " 2' 39.9"; a speed of 0
//           gives " 0' 0". Always a text.
//   km/h:   toInt16(100 · v · 3.6) / 100.
//   200 m:  toInt16(20000 / v) / 100 seconds; empty for v = 0.
//   m/min:  60 · v, not rounded.
std::string paceText(double v);
std::optional<std::string> kmPerHourText(double v);
std::optional<std::string> secondsPer200mText(double v);
std::optional<std::string> metresPerMinuteText(double v);

// The guide lines of the chosen threshold at chart x = v (the probe speed as
// it stands, no recovery mapping), in the palette colour of `colourBox`
// (strict reading). With `withLactate` (not a heart-rate-only test):
// probeLactate := La(v) in single precision, `writeLactate` receives the
// lactate text to 0.01, and a line runs from the lactate axis (x 15) to v at
// the lactate level; then a vertical line from the speed axis up to that
// level. When the lactate curve is not this test's, `writeLactate` receives
// an empty text and neither lactate line is drawn. In every test the heart
// rate at v is cut to a whole number above the axis base
// (floorValue(HR(v) − hrAxisBase) · hrScale) and lines run from the speed
// axis up to it and from there to the heart-rate axis (x 4).
// Returns false when a step failed (colour box, overflow, no heart-rate line
// of this test); the lines drawn before it stay. A heart-rate-only test draws
// no vertical line to a lactate level, as it has none.
bool markThreshold(Evaluation& ev, double v, bool withLactate, const std::string& colourBox, chart::Surface& surface,
                   const std::function<void(const std::string&)>& writeLactate);

}  // namespace harvel::evaluation
