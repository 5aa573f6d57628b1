/*
 * Turns a drawn key's record into what is painted on it and how a press of it goes, in plain
 * pixels and with no toolkit. Decoration and CaptionRectangle depend on State, HasFocus and
 * BevelWidth. LayoutCaption wraps the caption with a width measure the caller supplies and places
 * each line in that rectangle. The press functions change State or HasFocus and return a PressStep
 * that tells the picture box whether to repaint, redraw the face from the record and run the key's
 * operation. KeypadLayoutScale picks the window's scale so that key sides fall on whole pixels.
 */
#include "keypad/cmd_button_geometry.h"

#include <algorithm>
#include <cmath>

namespace vq {
namespace {

// Folds ASCII letters only, so "TOP" and "Top" match "top"; texts of different lengths never
// match, and bytes outside A to Z compare as they are.
bool sameWord(std::string_view text, std::string_view keyword)
{
    return std::ranges::equal(text, keyword, [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

// Bytes of the UTF-8 sequence that begins with lead, so a wrap never splits a character.
std::size_t sequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) {
        return 4;
    }
    if (byte >= 0xE0) {
        return 3;
    }
    // Continuation bytes (0x80 to 0xBF) count as one, so a stray one is still stepped over.
    return byte >= 0xC0 ? 2 : 1;
}

// Halves to even, as the printing positions were rounded.
double rounded(double value)
{
    return std::nearbyint(value);
}

// Walks the caption one UTF-8 character at a time, growing line from start; when the next
// character does not fit, the line is cut at the last blank seen, or just before that character if
// there is none, and the walk restarts after the cut. E.g. "Sin Cos" with room for five
// characters: "Sin C" is built, "o" does not fit, the cut falls at the blank (3), "Sin" is kept
// and the walk restarts at "Cos".
std::vector<std::string> wrapLines(std::string_view caption, double available,
                                   const TextWidth& textWidth)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    std::size_t p = 0;
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t lastBlank = kNone;
    for (;;) {
        // Past the end the length is 0, and the empty c that results marks the end of the caption.
        const std::size_t length =
            p < caption.size() ? std::min(sequenceLength(caption[p]), caption.size() - p) : 0;
        const std::string_view c = caption.substr(p, length);
        if (c == " ") {
            lastBlank = p;
        }
        const bool ordinary = !c.empty() && c != "~";
        // An empty line takes the character whatever its width, or the walk would not move on.
        if (ordinary && (line.empty() || available > textWidth(line) + textWidth(c))) {
            line += c;
            p += length;
            continue;
        }
        // Only an overflowing character breaks at a blank; a "~" or the end of the caption cuts
        // exactly at p.
        const bool atBlank = ordinary && lastBlank != kNone;
        const std::size_t breakAt = atBlank ? lastBlank : p;
        // line holds the caption from start on, so breakAt - start is its length up to the cut; an
        // empty caption gives one empty line.
        lines.push_back(line.substr(0, breakAt - start));
        if (c.empty()) {
            break;
        }
        start = atBlank || c == "~" ? breakAt + 1 : p; // the blank or "~" is dropped
        // Restarting at start rather than at p measures the characters after a blank again, now on
        // the new line.
        p = start;
        line.clear();
        lastBlank = kNone;
    }
    return lines;
}

} // namespace

namespace CmdButtons {

// Focused, a 1-pixel black outline plus dots on every second pixel at inset b + 2; unfocused, only
// a black shadow on the bottom row and right column. At 48 by 48 with no bevel the dots run along
// rows and columns 2 and 45, from 3 to 45.
std::vector<PixelRect> Decoration(const CmdButtonInfo& r, int width, int height)
{
    const int b = r.BevelWidth;
    std::vector<PixelRect> rects;
    if (r.HasFocus) {
        rects.push_back({0, 0, width, 1, kCmdColourBlack});
        rects.push_back({0, height - 1, width, 1, kCmdColourBlack});
        rects.push_back({0, 0, 1, height, kCmdColourBlack});
        rects.push_back({width - 1, 0, 1, height, kCmdColourBlack});
        for (int x = b + 3; x <= width - b - 3; x += 2) {
            rects.push_back({x, b + 2, 1, 1, kCmdColourBlack});
            rects.push_back({x, height - b - 3, 1, 1, kCmdColourBlack});
        }
        for (int y = b + 3; y <= height - b - 3; y += 2) {
            rects.push_back({b + 2, y, 1, 1, kCmdColourBlack});
            rects.push_back({width - b - 3, y, 1, 1, kCmdColourBlack});
        }
    } else {
        rects.push_back({0, height - 1, width, 1, kCmdColourBlack});
        rects.push_back({width - 1, 0, 1, height, kCmdColourBlack});
    }
    if (r.State != kCmdButtonDown) {
        // Ring i is inset i + 1: dark along the bottom and right, white along the top and left.
        // White comes later, so the top-right pixel shared by the top row and the right column
        // ends white. At 48 by 48 with bevel 2, ring 0 runs 46 across and 45 down, ring 1 runs 44
        // and 43.
        for (int i = 0; i < b; ++i) {
            const int across = width - 2 - 2 * i;
            const int down = height - 3 - 2 * i;
            rects.push_back({i + 1, height - 2 - i, across, 1, kCmdColourBevelDark});
            rects.push_back({i + 1, i + 1, across, 1, kCmdColourWhite});
            rects.push_back({width - 2 - i, i + 1, 1, down, kCmdColourBevelDark});
            rects.push_back({i + 1, i + 1, 1, down, kCmdColourWhite});
        }
    }
    // Drops runs that vanish where the bevel or dot inset is wide for a small box, so no empty
    // rectangle is handed on to be filled.
    std::erase_if(rects, [](const PixelRect& rect) { return rect.width <= 0 || rect.height <= 0; });
    return rects;
}

CaptionRect CaptionRectangle(const CmdButtonInfo& r, int width, int height)
{
    const int b = r.BevelWidth;
    // At 48 by 48 with no bevel: up gives {3, 1, 45, 45}, down gives {5, 2, 47, 46}, so the size
    // is unchanged.
    if (r.State == kCmdButtonDown) {
        return {b + 5, b + 2, width - b - 1, height - b - 2};
    }
    return {b + 3, b + 1, width - b - 3, height - b - 3};
}

std::int32_t CaptionColour(const CmdButtonInfo& r)
{
    return r.State == kCmdButtonDisabled ? kCmdColourDisabled : r.Font.ForeColor;
}

std::vector<CaptionLine> LayoutCaption(const CaptionRect& rect, std::string_view caption,
                                       std::string_view hAlign, std::string_view vAlign,
                                       bool wordWrap, const TextWidth& textWidth, double lineHeight)
{
    double v = 0.5;
    if (sameWord(vAlign, "top")) {
        v = 0;
    } else if (sameWord(vAlign, "bottom")) {
        v = 1;
    }
    // The width is cut to a 16-bit integer before wrapping, dropping any fraction.
    const auto available = static_cast<std::int16_t>(rect.right - rect.left);
    const std::vector<std::string> lines = wordWrap
                                               ? wrapLines(caption, available, textWidth)
                                               : std::vector<std::string>{std::string(caption)};
    // Each line height is rounded, and so is the sum after each add: 14.6 over three lines gives
    // 15 + 15 + 15 = 45.
    double total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        total = rounded(total + rounded(lineHeight));
    }

    // v is 0, 0.5 or 1 for top, middle or bottom. E.g. top 1, bottom 45 and total 45, centred: 1 +
    // 22 - 22.5 = 0.5, raised to 1, so a caption taller than the box hangs from its top.
    double y = rect.top + (rect.bottom - rect.top) * v - total * v;
    y = std::max(y, static_cast<double>(rect.top));
    std::vector<CaptionLine> placed;
    for (const std::string& line : lines) {
        const double lineWidth = textWidth(line);
        double x = rect.left + ((rect.right - rect.left) / 2.0 - lineWidth / 2);
        if (sameWord(hAlign, "left")) {
            x = rect.left;
        } else if (sameWord(hAlign, "right")) {
            x = rect.right - lineWidth;
        }
        placed.push_back({line, x, y});
        // Lines step by the unrounded height, though total was summed from rounded ones.
        y += lineHeight;
    }
    return placed;
}

} // namespace CmdButtons

double KeypadLayoutScale(double fitting, double devicePixelRatio) noexcept
{
    const int largest =
        static_cast<int>(std::floor(kCmdButtonSide * std::clamp(fitting, kLeastKeypadScale, 1.0)));
    const int least = static_cast<int>(std::ceil(kCmdButtonSide * kLeastKeypadScale));
    constexpr int kNearEnough = 4; // smaller by at most this many pixels
    for (int side = largest; side >= std::max(least, largest - kNearEnough); --side) {
        const double device = side * devicePixelRatio;
        if (std::abs(device - std::round(device)) < 1e-9) {
            return static_cast<double>(side) / kCmdButtonSide;
        }
    }
    return static_cast<double>(largest) / kCmdButtonSide;
}

PressStep pressMouseDown(CmdButtonInfo& r)
{
    r.State = kCmdButtonDown;
    return {true, true, false};
}

PressStep pressMouseMove(CmdButtonInfo& r, int buttonMask, double x, double y, int width,
                         int height)
{
    // Any other mask, even left with right (3), leaves the record as it was.
    if (buttonMask != kMouseLeft) {
        return {};
    }
    // The inner area stops 2 pixels short of each edge: 2 to 45 on a 48 box.
    const bool inside = x >= 2 && x <= width - 3 && y >= 2 && y <= height - 3;
    r.State = inside ? kCmdButtonDown : kCmdButtonUp;
    return {true, true, false};
}

PressStep pressMouseUp(CmdButtonInfo& r)
{
    // A release counts only while the face is down, so a press dragged off and drawn up, or one
    // never begun, runs nothing.
    if (r.State != kCmdButtonDown) {
        return {};
    }
    r.State = kCmdButtonUp;
    return {true, true, true};
}

PressStep pressDoubleClick(CmdButtonInfo& r)
{
    // A double click draws the face up and redraws it, but never runs the operation.
    r.State = kCmdButtonUp;
    return {false, true, false};
}

PressStep pressFocus(CmdButtonInfo& r, bool hasFocus)
{
    r.HasFocus = hasFocus;
    return {false, true, false};
}

} // namespace vq
