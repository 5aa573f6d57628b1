#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What a drawn push button looks like and how a press of it runs, in pixels of its picture box
// and without any toolkit: the window only fills the rectangles and prints the lines given here.
namespace vq {

// The side of a key's square face, in the pixels its drawing is laid out in.
inline constexpr int kCmdButtonSide = 48;

// The least scale the keypad window is laid out at: half size, where the captions still read.
inline constexpr double kLeastKeypadScale = 0.5;

// The keypad window's layout scale, given the largest that would fit its screen: one at which
// the keys' side is a whole number of pixels, so that they still touch on their grid, and of
// device pixels too where one is near enough (an even side at a ratio of 1.5), so that their
// faces are drawn one device pixel to one.
double KeypadLayoutScale(double fitting, double devicePixelRatio = 1) noexcept;

// CmdButtonInfo::State.
inline constexpr std::int16_t kCmdButtonDisabled = 0;
inline constexpr std::int16_t kCmdButtonUp = 1;
inline constexpr std::int16_t kCmdButtonDown = 2;

// Colours, red in the lowest byte.
inline constexpr std::int32_t kCmdColourBlack = 0x000000;
inline constexpr std::int32_t kCmdColourWhite = 0xFFFFFF;
inline constexpr std::int32_t kCmdColourDisabled = 0x808080;
inline constexpr std::int32_t kCmdColourBevelDark = 0x5C5C5C;

struct CmdButtonFont
{
    std::string FontName;
    std::int16_t FontSize = 8;
    bool FontBold = false;
    bool FontItalic = false;
    std::int16_t FontUnderline = 0; // non-zero: underlined
    std::int32_t ForeColor = kCmdColourBlack;
};

struct CmdButtonInfo
{
    std::int16_t State = kCmdButtonUp;
    std::int16_t BevelWidth = 0;
    CmdButtonFont Font;
    std::string Caption;
    std::string VAlign; // "top", "bottom"; anything else centres
    std::string HAlign; // "left", "right"; anything else centres
    bool WordWrap = false;
    bool HasFocus = false;
};

struct CaptionRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const CaptionRect&) const = default;
};

// A run of pixels filled with one colour.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::int32_t colour = kCmdColourBlack;

    bool operator==(const PixelRect&) const = default;
};

struct CaptionLine
{
    std::string text;
    double x = 0; // top-left corner of the line's text
    double y = 0;
};

using TextWidth = std::function<double(std::string_view)>;

namespace CmdButtons {

// Everything drawn over the face before the caption, in drawing order: the focus outline and its
// dotted frame, or the shadow; then the bevel rings unless the button is down.
std::vector<PixelRect> Decoration(const CmdButtonInfo& r, int width, int height);

// The rectangle the caption is printed in; a pressed button's sits 2 pixels right, 1 lower.
CaptionRect CaptionRectangle(const CmdButtonInfo& r, int width, int height);

// The caption's colour: the font's, or grey while disabled.
std::int32_t CaptionColour(const CmdButtonInfo& r);

// Cuts the caption into lines and places them in the rectangle. textWidth measures a text in the
// printing font; lineHeight is that font's height. With wordWrap a "~" forces a break and is not
// printed; a character wider than the whole rectangle gets a line of its own.
std::vector<CaptionLine> LayoutCaption(const CaptionRect& rect, std::string_view caption,
                                       std::string_view hAlign, std::string_view vAlign,
                                       bool wordWrap, const TextWidth& textWidth,
                                       double lineHeight);

} // namespace CmdButtons

// What the picture box does after one event of a press: show its current picture at once, draw
// the face again from the record, then run the button's operation, each when set.
struct PressStep
{
    bool repaintFirst = false;
    bool redraw = false;
    bool run = false;

    bool operator==(const PressStep&) const = default;
};

// Mouse button values: 1 left, 2 right, 4 middle; a move passes the mask of the held buttons.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseMiddle = 4;

// The press life cycle: a press counts when it is released while the face is drawn down. Only a
// move with the left button alone draws the face up outside the inner area and down inside it.
PressStep pressMouseDown(CmdButtonInfo& r);
PressStep pressMouseMove(CmdButtonInfo& r, int buttonMask, double x, double y, int width,
                         int height);
PressStep pressMouseUp(CmdButtonInfo& r);
PressStep pressDoubleClick(CmdButtonInfo& r);
PressStep pressFocus(CmdButtonInfo& r, bool hasFocus);

} // namespace vq
