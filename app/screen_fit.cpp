/*
 * Computes window positions and layout scale from integer geometry; keepInside clamps each axis on
 * its own, and centreInside reuses keepInside.
 */
#include "app/screen_fit.h"

#include <algorithm>

namespace vq {
namespace {

// Leading edge of a span of length size kept inside [start, start + room).
int keepSpanInside(int wanted, int size, int start, int room)
{
    // The upper bound never drops below start, so an oversized span starts at start: wanted 50,
    // size 300, start 0, room 200 gives 0.
    return std::clamp(wanted, start, std::max(start, start + room - size));
}

} // namespace

ScreenPoint keepInside(ScreenPoint wanted, ScreenSize frame, const ScreenArea& area) noexcept
{
    return {keepSpanInside(wanted.x, frame.width, area.left, area.width),
            keepSpanInside(wanted.y, frame.height, area.top, area.height)};
}

ScreenPoint centreInside(ScreenSize frame, const ScreenArea& area) noexcept
{
    return keepInside(
        {area.left + (area.width - frame.width) / 2, area.top + (area.height - frame.height) / 2},
        frame, area);
}

double fitScale(ScreenSize designed, ScreenSize fixed, ScreenSize available, double least) noexcept
{
    if (designed.width <= 0 || designed.height <= 0) {
        return 1;
    }
    // Each axis's scale is the room left after the fixed parts over the designed size, and the
    // smaller one decides: (800 - 40) / 950 gives 0.8.
    const double across = static_cast<double>(available.width - fixed.width) / designed.width;
    const double down = static_cast<double>(available.height - fixed.height) / designed.height;
    return std::clamp(std::min(across, down), least, 1.0);
}

} // namespace vq
