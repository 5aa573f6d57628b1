#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A linear blend between two colours, drawn as one line per unit of a window's scale. A colour is
// a 32-bit value with red in the lowest byte, green in the next and blue in the third.
namespace vq::Gradient {

struct ColourParts
{
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const ColourParts&, const ColourParts&) = default;
};

// Bits above the third byte, a negative colour's included, are ignored.
ColourParts SplitColour(std::int32_t colour) noexcept;

// The colour of each line i = 0, 1, ... while i <= extent, from the start colour towards the end
// colour. Nothing for an extent of 0 or less, so a window without height draws nothing.
std::vector<ColourParts> LineColours(std::int32_t startColour, std::int32_t endColour,
                                     double extent);

// The colour each row of device pixels shows once every line is drawn, line i lying on the row
// whose span [p, p + 1) * unitsPerPixel / devicePixelRatio holds i: the last line drawn on a row
// shows. A row that no line reaches keeps what was there (no value). As many rows as the lines
// reach; a window clips those beyond its edge.
std::vector<std::optional<ColourParts>> PixelRowColours(const std::vector<ColourParts>& lines,
                                                        double unitsPerPixel,
                                                        double devicePixelRatio);

} // namespace vq::Gradient
