#pragma once

#include <cstdint>

class QWidget;

namespace vq::Gradient {

// Fills the window's background with a blend from startColour to endColour (colour numbers, red
// in the lowest byte), top to bottom for direction 0 and left to right otherwise. The window is
// measured in twips, one line per twip; each device pixel shows the last line drawn on it. The
// painting stays behind the window's controls until it is painted again; a window without height
// (or width) gets nothing new.
void PaintGradient(QWidget* window, std::int32_t startColour, std::int32_t endColour,
                   std::int16_t direction);

} // namespace vq::Gradient
