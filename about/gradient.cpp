/*
 * Turns two packed colours into one colour per line and then into one colour per row of device
 * pixels. LineColours splits both colours with SplitColour and steps each channel by signedStep.
 * PixelRowColours then lays those lines onto rows, where a later line overwrites an earlier one on
 * the same row.
 */
#include "about/gradient.h"

#include "app/number_text.h"

#include <cmath>
#include <cstddef>

namespace vq::Gradient {
namespace {

// Floor division before masking makes a negative colour act as an arithmetic shift: for colour
// 258, red is 258 & 255 = 2 and green is floor(258 / 256) = 1.
int partOf(std::int32_t colour, double divisor)
{
    const auto shifted = static_cast<std::int64_t>(std::floor(colour / divisor));
    return static_cast<int>(shifted & 255);
}

double signedStep(int from, int to, double extent)
{
    // The difference is spread over extent lines with its sign kept: from 0 to 255 over an extent
    // of 510 gives 0.5 per line.
    const double step = std::abs(from - to) / extent;
    return to < from ? -step : step;
}

int roundPart(double value)
{
    return static_cast<int>(roundHalfEven(value));
}

} // namespace

ColourParts SplitColour(std::int32_t colour) noexcept
{
    return {partOf(colour, 1.0), partOf(colour, 256.0), partOf(colour, 65536.0)};
}

std::vector<ColourParts> LineColours(std::int32_t startColour, std::int32_t endColour,
                                     double extent)
{
    std::vector<ColourParts> lines;
    // The negated test also turns away a NaN extent.
    if (!(extent > 0.0)) {
        return lines;
    }
    const ColourParts from = SplitColour(startColour);
    const ColourParts to = SplitColour(endColour);
    const double dR = signedStep(from.red, to.red, extent);
    const double dG = signedStep(from.green, to.green, extent);
    // Blue steps in single precision, and so does its product with the line number; every
    // colour of a long gradient depends on it.
    const auto dB = static_cast<float>(signedStep(from.blue, to.blue, extent));
    lines.reserve(static_cast<std::size_t>(extent) + 1);
    // The loop includes i == extent, so an extent of 510 gives 511 lines, the last one at the end
    // colour.
    for (std::int64_t i = 0; static_cast<double>(i) <= extent; ++i) {
        const double line = static_cast<double>(i);
        const float blueOffset = static_cast<float>(i) * dB;
        lines.push_back({roundPart(from.red + line * dR), roundPart(from.green + line * dG),
                         roundPart(from.blue + static_cast<double>(blueOffset))});
    }
    return lines;
}

std::vector<std::optional<ColourParts>> PixelRowColours(const std::vector<ColourParts>& lines,
                                                        double unitsPerPixel,
                                                        double devicePixelRatio)
{
    std::vector<std::optional<ColourParts>> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Multiplying first keeps the row exact for ratios such as 1.25, 1.5 and 2.
        const auto row = static_cast<std::size_t>(
            std::floor(static_cast<double>(i) * devicePixelRatio / unitsPerPixel));
        if (row >= rows.size()) {
            rows.resize(row + 1);
        }
        rows[row] = lines[i];
    }
    return rows;
}

} // namespace vq::Gradient
