#include "evaluation/pointer.h"

#include <cmath>
#include <cstdint>

#include "core/failure.h"
#include "core/numbers.h"

namespace harvel::evaluation {

namespace {

// A pointer coordinate in tenths, as a 16-bit entry; empty where it does not
// fit (no entry can equal it then).
std::optional<std::int16_t> tenths(double tenTimes, bool roundDown) {
    std::optional<std::int16_t> v;
    skipStep([&] { v = toInt16(roundDown ? floorValue(tenTimes) : tenTimes); });
    return v;
}

constexpr int kCurves = 6;  // rows 0..5; row 6 is never shown
constexpr int kSteps = 3;

}  // namespace

std::optional<PointerHit> frozenCurveAt(const FrozenPoints& points, float x, float y) {
    // The products are formed from the single values without rounding in
    // between (10 times a float is exact in double).
    const double tx = 10.0 * static_cast<double>(x);
    const double ty = 10.0 * static_cast<double>(y);
    const std::optional<std::int16_t> nearX = tenths(tx, false), nearY = tenths(ty, false);
    const std::optional<std::int16_t> downX = tenths(tx, true), downY = tenths(ty, true);
    for (int curve = 1; curve <= kCurves; ++curve) {
        const auto& px = curve <= 2 ? nearX : downX;
        const auto& py = curve <= 2 ? nearY : downY;
        if (!px || !py) continue;
        for (int kind = 1; kind <= 2; ++kind)
            for (int step = 1; step <= kSteps; ++step) {
                const std::int16_t sx = points.at(1, step, curve - 1, kind);
                const std::int16_t sy = points.at(2, step, curve - 1, kind);
                if (sx == 0 && sy == 0) continue;  // cleared
                if (sx == *px && sy == *py) return PointerHit{curve, kind};
            }
    }
    return std::nullopt;
}

std::string pointerCaption(int curve) { return "    " + std::to_string(curve); }

ChartPoint pointerPosition(chart::Surface& surface, double deviceX, double deviceY) {
    const double w = surface.backend().deviceWidth(), h = surface.backend().deviceHeight();
    if (surface.pixelScale() || w <= 0 || h <= 0)
        return {static_cast<float>(deviceX), static_cast<float>(deviceY)};
    return {static_cast<float>(surface.scaleLeft() + deviceX * surface.scaleWidth() / w),
            static_cast<float>(surface.scaleTop() + deviceY * surface.scaleHeight() / h)};
}

}  // namespace harvel::evaluation
