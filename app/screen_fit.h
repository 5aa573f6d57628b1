#pragma once

// Where a window goes on a screen and at what scale it is laid out, in the desktop's
// device-independent pixels. The screen's available area leaves out panels and docks.
namespace vq {

struct ScreenSize
{
    int width = 0;
    int height = 0;

    bool operator==(const ScreenSize&) const = default;
};

struct ScreenPoint
{
    int x = 0;
    int y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenArea
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The top-left corner of a window frame of this size as near to wanted as keeps it inside the
// area. A frame wider or taller than the area starts at its left or top edge, so the title bar
// and the menus stay within reach.
ScreenPoint keepInside(ScreenPoint wanted, ScreenSize frame, const ScreenArea& area) noexcept;

// Centred on the area, then kept inside it.
ScreenPoint centreInside(ScreenSize frame, const ScreenArea& area) noexcept;

// The scale at which a layout drawn at the designed size fits the available size together with
// what does not scale with it (title bar, frame, menu bar): 1 where it fits as drawn, otherwise
// the largest that fits, but never below least.
double fitScale(ScreenSize designed, ScreenSize fixed, ScreenSize available, double least) noexcept;

} // namespace vq
