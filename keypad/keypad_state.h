#pragma once

#include "app/math_error.h"
#include "keypad/key_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The keypad calculator without its window: the state, what each of the 52 keys does, the radix
// and angle options, "Inv" and the keyboard map. The window draws what this holds and forwards
// its events; every event entry point is noexcept and ends any failure as a red "ERROR - " text.
namespace vq {

// Angle unit codes, as kept in iDegRadGrad.
inline constexpr std::int16_t kAngleDeg = 1;
inline constexpr std::int16_t kAngleRad = 2;
inline constexpr std::int16_t kAngleGrad = 3;

// Pending operation codes, as kept in iMathFunction.
inline constexpr std::int16_t kNoOperation = 0;
inline constexpr std::int16_t kMultiply = 1;
inline constexpr std::int16_t kDivide = 2;
inline constexpr std::int16_t kAdd = 3;
inline constexpr std::int16_t kSubtract = 4;
inline constexpr std::int16_t kPower = 5;

// Display text colours, red in the lowest byte.
inline constexpr std::int32_t kDisplayBlack = 0;
inline constexpr std::int32_t kDisplayRed = 192; // 6.5:1 on the display's white, pure red 4:1

struct KeypadVariables
{
    double xFirstNum = 0;
    double xSecondNum = 0;
    double xMemory = 0;
    bool bError = false;
    bool bEntered = false;
    bool bFirstNum = false;
    std::int16_t iMathFunction = kNoOperation;
    std::int16_t iCurrentRadix = kRadixDec;
    std::int16_t iDegRadGrad = kAngleDeg;
};

// What became of a paste: taken, or refused with a short reason to tell the user.
struct PasteResult
{
    bool taken = false;
    std::string_view why; // empty when taken
};

class Keypad
{
public:
    // A new window object: memory 0 and no first number, then the load steps.
    Keypad() noexcept;

    // Each (re)opening of the window. Keeps xMemory and bFirstNum from the last opening; resets
    // the rest, the display ("0." in black) and "Inv".
    void load() noexcept;
    // A counted press of key 0 to 51, from the mouse or the keyboard; the enabled state is not
    // consulted. Returns false only when "Asn" or "Acs" stopped at once on an error text, the one
    // case in which the focus is not handed to the display.
    bool dispatch(int index) noexcept;
    bool dispatch(KeyAction action, std::string_view digit = {}) noexcept;
    // Text from the clipboard, blanks at either end ignored. Taken when the current mode's own
    // keys can enter it as a number: its digits (letters in either case, a Roman numeral read
    // whole), one "." in decimal mode and a leading "-" in decimal mode, the one mode in which
    // "+/-" acts. It then replaces the display as a new entry typed key by key, followed by
    // "+/-" for the sign. Anything else, or while an error text is shown, changes nothing.
    PasteResult TryPaste(std::string_view text) noexcept;
    // A click on a radix option. Refused while bError is set: the mode stays, and so must the
    // check of the options, which the window takes from iCurrentRadix. Returns whether taken.
    bool clickRadix(std::int16_t radix) noexcept;
    void clickAngle(std::int16_t unit) noexcept;
    // The "Inv" box's new check state, from the user or from code.
    void clickInv(bool checked) noexcept;
    // The key that a typed character presses in the current state, if any. Backspace is 8,
    // Enter 13, Escape 27.
    std::optional<int> keyButton(char32_t character) const noexcept;
    // The key a key combination in portable text ("Ctrl+R") presses now, if any.
    std::optional<int> shortcutButton(std::string_view shortcut) const noexcept;
    // Where an arrow key moves the focus from key index: the nearest enabled key that way.
    std::optional<int> neighbour(int index, GridStep step) const;

    const KeypadVariables& state() const noexcept { return m_state; }
    const std::string& display() const noexcept { return m_display; }
    std::int32_t displayColour() const noexcept { return m_displayColour; }
    bool invChecked() const noexcept { return m_invChecked; }
    // The caption key index shows now ("Asn" for 12 while "Inv" is checked); "" out of range.
    std::string_view caption(int index) const noexcept;
    // What a screen reader calls key index now ("Arc sine" for 12 while "Inv" is checked).
    std::string_view spokenName(int index) const noexcept;
    bool enabled(int index) const noexcept;

    // The display read as a number in the current radix mode; the lone "." of a decimal entry
    // reads as 0. Throws vq::MathError when the mode cannot read it, and always while an error
    // text is shown.
    double GetOutputWindowNum() const;
    // Writes x in the current radix mode; throws vq::MathError when the mode cannot write it.
    void SetOutputWindowNum(double x);
    // Applies iMathFunction to xFirstNum and xSecondNum, shows the result and makes it the running
    // value. Returns true when it showed an error instead; false also when nothing is pending.
    bool ApplyMathFunction(double& xResult) noexcept;
    // Re-expresses the display from one radix mode in another; a failure shows an error text.
    void ConvertOutputWindowText(std::int16_t iOldRadix, std::int16_t iNewRadix) noexcept;

    // Angles in radians; the ends of -1..1 are taken apart, beyond them vq::MathError is thrown.
    static double ArcSin(double x);
    static double ArcCos(double x);

private:
    double readDisplay(std::int16_t radix) const;
    double readDecimalDisplay() const;
    void writeDisplay(double x, std::int16_t radix);
    void showDecimal(double x);
    void showError(std::string_view description);
    void fail(const MathError& error);

    void enterDigit(std::string_view digit);
    void decimalPoint();
    void changeSign();
    void backspace();
    void clearEntry();
    void clearAll();
    void operatorKey(std::int16_t code);
    void powerKey();
    void equalsKey();
    void showPi();
    void memoryKey(KeyAction action);
    void radixFunction(KeyAction action);
    bool trigonometricKey(KeyAction action);
    void conversionKey(KeyAction action);
    void reciprocal();

    KeypadVariables m_state;
    std::string m_display = "0.";
    std::int32_t m_displayColour = kDisplayBlack;
    bool m_invChecked = false;
};

// The display as a screen reader should say it: the text itself, or for a text too long to
// listen to (a Roman numeral can run to millions of letters) its runs of one letter counted and
// its length told.
std::string spokenDisplay(std::string_view display);

} // namespace vq
