#include "about/scrolling_text.h"

namespace vq {

int ScrollTopAtLoad(const ScrollLayout& layout) noexcept
{
    return layout.boxTop + layout.boxHeight;
}

// The box's top is measured in the window and the label's inside the box, yet they are compared
// as they are: the label restarts a little after it has left the box, which sets the cycle's
// length.
int ScrollTopAfterTick(const ScrollLayout& layout, int labelTop) noexcept
{
    if (layout.boxTop >= labelTop + layout.labelHeight) {
        labelTop = ScrollTopAtLoad(layout);
    }
    return labelTop - layout.step;
}

} // namespace vq
