#pragma once

// The about window's feature list scrolls up through its box and starts again from below once it
// has left the box. Positions are in twips.
namespace vq {

struct ScrollLayout
{
    int boxTop = 0;      // the box's top in the window
    int boxHeight = 0;   // the box's height
    int labelHeight = 0; // the scrolling label's height
    int step = 0;        // how far one tick moves the label up
};

// The label's top inside the box when the window loads: just below the box's visible part.
int ScrollTopAtLoad(const ScrollLayout& layout) noexcept;

// The label's top after one tick of the timer.
int ScrollTopAfterTick(const ScrollLayout& layout, int labelTop) noexcept;

} // namespace vq
