// The comparison of frozen tests: for every test after the first in the
// history table, the change of each value in per cent of the first test's.
#pragma once

#include "chart/surface.h"

namespace harvel::evaluation {

class Evaluation;

// Fills the per-cent cells beside history rows 2..frozenCount (per-cent index
// i − 1 for test i, tests counted from 0) with
//   floorValue((x(i) − x(0)) / x(0) · 1000) / 10,
// always against the first test, never the previous one.
//   Speed test: V200, V2 and V4 from the speeds kept in m/s, in single
//   precision (so the per cent does not depend on the unit shown); Hr2 and Hr4
//   from the cells' numbers in double precision. The per cents of the
//   recovery columns (5, 10 and 20 minutes) are not computed: those of
//   earlier tests stay, those beside the test just calculated are emptied.
//   Recovery test (`recovery`): all eight columns from the cells' numbers in
//   double precision, the sign changed after the floor, so that a fall reads
//   as a positive number (a fall of 3.45 % gives 3.5, a rise -3.4).
// A per-cent cell whose values are missing (an empty cell, a value that was
// never computed for that test) or whose first value is 0 is emptied; no
// earlier per cent stays beside a test. Nothing is written while frozenCount
// is 0 or 1, nor beyond the fifth per-cent row.
// Afterwards, whatever the count, the chart's pen is width 1 and solid.
void compareTests(Evaluation& ev, bool recovery, chart::Surface& surface);

}  // namespace harvel::evaluation
