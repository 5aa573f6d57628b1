#pragma once

#include "keypad/keypad_state.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the keypad tells a screen reader user: every change the eye sees, once and short, or why
// nothing happened. The window says these texts; it decides only where.
namespace vq {

// "Roman", "Hex", "Decimal", "Octal", "Binary"; "" for no mode.
std::string_view radixName(std::int16_t radix) noexcept;
// "Degrees", "Radians", "Grads"; "" for no unit.
std::string_view angleName(std::int16_t unit) noexcept;

// What a press may change beside the display, taken before it.
struct KeypadSnapshot
{
    std::string display;
    double memory = 0;
    bool invChecked = false;
    bool pending = false; // "=" would complete an operation
};
KeypadSnapshot snapshot(const Keypad& keypad);

// The memory as the display would write it now; in decimal where the mode has no text for it.
std::string memoryText(const Keypad& keypad);

// After a counted press of key index: the display (its new point said as "point"), then what
// else the press changed that the display does not show: "Memory 60" after a memory key or
// whenever the memory changed, "Inv off" when an inverse function switched "Inv" off, "Inv still
// on" after C. Without the display where the screen reader reads it anyway (the focus has just
// moved to it). A key the mode leaves enabled but without effect says why, as when typed ("Decimal
// point: not in Hex mode"), and "=" with nothing pending says so rather than the display again,
// which would sound like a result.
std::string spokenPress(const Keypad& keypad, int index, const KeypadSnapshot& before,
                        bool displayTold);

// Why a radix option clicked while an error shows leaves the mode as it is.
inline constexpr std::string_view kRadixRefused = "Radix unchanged: clear the error first";

// After a click on the option of radix requested: the display in the new mode, or why the mode
// stayed.
std::string spokenRadixClick(const Keypad& keypad, std::int16_t requested);

// Why key index, typed or pressed by its shortcut, did nothing: "Sine: not in Hex mode".
std::string spokenRefusal(const Keypad& keypad, int index);

} // namespace vq
