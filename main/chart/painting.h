// Qt forms of the chart's drawing state, shared by the backends that paint
// with a QPainter.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include "chart/surface.h"

namespace harvel::chart {

// The pen as the surface draws: round ends and joins; the dash styles
// only with a pen one unit wide (wider pens are always solid); style 5 draws
// no outline. `unit` is the device length of one pen-width unit; the width
// is at most 32767 device units.
QPen qtPen(const Pen& pen, double unit = 1);

// 0 solid, 1 transparent, 2..7 the hatch patterns; `unit` scales the hatch
// spacing from device pixels to the device's own size of a screen pixel.
QBrush qtBrush(const Fill& fill, double unit = 1);

// The platform's sans-serif at the given size and weight.
QFont qtFont(const Font& font);

}  // namespace harvel::chart
