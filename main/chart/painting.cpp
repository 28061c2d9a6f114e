/*
 * Converts the chart's Pen, Fill and Font into the QPen, QBrush and QFont used by the QPainter
 * backends.
 */
#include "chart/painting.h"

#include <QTransform>
#include <algorithm>

#include "chart/screen.h"

namespace harvel::chart {

QPen qtPen(const Pen& pen, double unit) {
    // Style 5 is handled before the width is read, so an invisible pen has no width at all.
    if (pen.drawStyle == 5) return QPen(Qt::NoPen);
    QPen p(toQColor(pen.colour));
    // Qt takes pens up to 32767 device units wide; a wider one covers any
    // page all the same.
    p.setWidthF(std::min(pen.width * unit, 32767.0));
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    // Dash styles are applied only to a width-1 pen; wider pens keep the solid style.
    if (pen.width == 1) {
        switch (pen.drawStyle) {
        case 1: p.setStyle(Qt::DashLine); break;
        case 2: p.setStyle(Qt::DotLine); break;
        case 3: p.setStyle(Qt::DashDotLine); break;
        case 4: p.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    return p;
}

QBrush qtBrush(const Fill& fill, double unit) {
    const QColor c = toQColor(fill.colour);
    QBrush brush(Qt::NoBrush);
    switch (fill.style) {
    // A solid brush has no pattern, so it returns before the hatch scaling.
    case 0: return QBrush(c, Qt::SolidPattern);
    case 2: brush = QBrush(c, Qt::HorPattern); break;
    case 3: brush = QBrush(c, Qt::VerPattern); break;
    case 4: brush = QBrush(c, Qt::BDiagPattern); break;
    case 5: brush = QBrush(c, Qt::FDiagPattern); break;
    case 6: brush = QBrush(c, Qt::CrossPattern); break;
    case 7: brush = QBrush(c, Qt::DiagCrossPattern); break;
    // Style 1, and any style outside 0..7, gives no brush.
    default: return brush;
    }
    if (unit != 1) brush.setTransform(QTransform::fromScale(unit, unit));
    return brush;
}

QFont qtFont(const Font& font) {
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setFamily(QStringLiteral("Sans Serif"));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    return f;
}

}  // namespace harvel::chart
