/*
 * Runs the keypad: each key press, given by table index or as an action, goes to a handler that
 * reads the display text as a number in the current radix mode, computes, and writes the result
 * back as text in that mode. A pending binary operation lives in m_state as a first operand, a
 * second operand and an operation code. bFirstNum marks that a first operand is held, and bEntered
 * that the display is an entry still being typed. Failures arrive as MathError from reading,
 * writing and the checked arithmetic; each handler catches them and passes them to fail, which
 * shows a red error text and sets bError, after which most keys do nothing until Clear.
 * spokenDisplay shortens long display texts for a screen reader.
 */
#include "keypad/keypad_state.h"

#include "app/number_text.h"
#include "expression/more_math.h"
#include "keypad/radix_codecs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vq {
namespace {

// Slightly below pi, which is why "Tan" of 45 degrees shows 0.999999999999998.
constexpr double kPi = 3.14159265358979;

// Radix codes run from kRadixRoman (1) to kRadixBin (5); clickRadix and ConvertOutputWindowText
// refuse anything else.
bool isRadix(std::int16_t radix)
{
    return radix >= kRadixRoman && radix <= kRadixBin;
}

// True for the modes that write digits in base 16, 8 or 2; Roman and decimal are not positional
// here.
bool isPositional(std::int16_t radix)
{
    return radix == kRadixHex || radix == kRadixOct || radix == kRadixBin;
}

// A lone "." is an entry just begun, worth 0 like the "0." it replaced.
double decimalValue(std::string_view text)
{
    if (text == ".") {
        return 0;
    }
    // Text the strict reading refuses is an error either way. When the lenient reading of it gives
    // the largest double in magnitude, the fault is Overflow; otherwise it is InvalidArgument.
    if (const auto value = strictToDouble(text)) {
        return *value;
    }
    const bool tooLarge = std::fabs(lenientToDouble(text)) == std::numeric_limits<double>::max();
    throw MathError(tooLarge ? MathFault::Overflow : MathFault::InvalidArgument);
}

// Hexadecimal and octal digits up to the first other character, as an unsigned magnitude.
double prefixedValue(std::string_view prefix, const std::string& text)
{
    std::string prefixed(prefix);
    prefixed += text;
    const double value = lenientToDouble(prefixed);
    if (value == std::numeric_limits<double>::max()) {
        throw MathError(MathFault::Overflow); // the reading stopped at the largest double
    }
    return value;
}

std::string_view withoutBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    // Empty or all-blank text gives an empty view; otherwise both ends are trimmed, so "  12 \n"
    // gives "12" (first 2, last 3, length 2).
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The captions of the digit keys that a radix mode enables.
std::string_view digitKeys(std::int16_t radix)
{
    // Any code not listed, decimal included, gets the ten decimal digits.
    switch (radix) {
    case kRadixRoman:
        return "MDCLXVI";
    case kRadixHex:
        return "0123456789ABCDEF";
    case kRadixOct:
        return "01234567";
    case kRadixBin:
        return "01";
    default:
        return "0123456789";
    }
}

// The message a refused paste shows, worded for the mode in force; unknown codes read as decimal.
std::string_view notANumber(std::int16_t radix)
{
    switch (radix) {
    case kRadixRoman:
        return "Not a Roman numeral";
    case kRadixHex:
        return "Not a hexadecimal number";
    case kRadixOct:
        return "Not an octal number";
    case kRadixBin:
        return "Not a binary number";
    default:
        return "Not a decimal number";
    }
}

// The digits and point of a paste as the keys' captions, if the mode's keys can enter them.
std::optional<std::string> keyedDigits(std::string_view text, std::int16_t radix)
{
    // The text is copied so that lower-case letters can be raised; "ff" in hexadecimal mode
    // becomes "FF".
    std::string keyed(text);
    bool point = false;
    for (char& c : keyed) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A'); // as the keyboard types them
        }
        // One point is allowed, and only in decimal mode. In "1.2.3" the second point falls
        // through to the digit test and fails; in any other mode the first point does.
        if (c == '.' && radix == kRadixDec && !point) {
            point = true;
        } else if (digitKeys(radix).find(c) == std::string_view::npos) {
            return std::nullopt;
        }
    }
    // A lone point is an entry begun, not a number; a Roman numeral must be read to its end.
    if (keyed.size() == (point ? 1U : 0U) ||
        (radix == kRadixRoman && RomanNumeralLength(keyed) != keyed.size())) {
        return std::nullopt;
    }
    return keyed;
}

std::string_view describe(const MathError& error)
{
    // The keypad's own words for a division, whichever key divided.
    return error.fault() == MathFault::DivisionByZero ? "Divide by Zero" : error.what();
}

} // namespace

Keypad::Keypad() noexcept
{
    load();
}

void Keypad::load() noexcept
{
    // Resets the mode, angle unit, operands, flags and display; xMemory and bFirstNum are not set
    // here. The closing clickRadix finds the mode already decimal, so its conversion returns at
    // once and "0." stays.
    m_state.iMathFunction = kNoOperation;
    m_state.iCurrentRadix = kRadixDec;
    m_state.iDegRadGrad = kAngleDeg;
    m_state.xFirstNum = 0;
    m_state.xSecondNum = 0;
    m_state.bError = false;
    m_state.bEntered = false;
    // The window's controls come back as designed.
    m_display = "0.";
    m_displayColour = kDisplayBlack;
    m_invChecked = false;
    clickRadix(kRadixDec);
}

bool Keypad::dispatch(int index) noexcept
{
    // An index outside the table does nothing but still reports true.
    if (index < 0 || index >= kKeypadButtonCount) {
        return true;
    }
    const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(index)];
    return dispatch(key.action, key.caption);
}

bool Keypad::dispatch(KeyAction action, std::string_view digit) noexcept
{
    // Returns true for every action except an inverse sine or cosine stopped by an error, the one
    // case in which trigonometricKey reports false.
    switch (action) {
    case KeyAction::Digit:
        enterDigit(digit);
        break;
    case KeyAction::DecimalPoint:
        decimalPoint();
        break;
    case KeyAction::ChangeSign:
        changeSign();
        break;
    case KeyAction::Backspace:
        backspace();
        break;
    case KeyAction::ClearEntry:
        clearEntry();
        break;
    case KeyAction::ClearAll:
        clearAll();
        break;
    case KeyAction::MemoryClear:
        m_state.xMemory = 0;
        break;
    case KeyAction::MemoryRecall:
    case KeyAction::MemoryStore:
    case KeyAction::MemoryAdd:
    case KeyAction::MemorySubtract:
        memoryKey(action);
        break;
    case KeyAction::Sine:
    case KeyAction::Cosine:
    case KeyAction::Tangent:
        return trigonometricKey(action);
    case KeyAction::OuncesToGrams:
    case KeyAction::PoundsToKilograms:
    case KeyAction::GallonsToLitres:
    case KeyAction::MilesToKilometres:
    case KeyAction::InchesToCentimetres:
    case KeyAction::FahrenheitToCelsius:
        conversionKey(action);
        break;
    case KeyAction::Reciprocal:
        reciprocal();
        break;
    case KeyAction::Pi:
        showPi();
        break;
    case KeyAction::Factorial:
    case KeyAction::SquareRoot:
    case KeyAction::Square:
    case KeyAction::Cube:
        radixFunction(action);
        break;
    case KeyAction::Power:
        powerKey();
        break;
    case KeyAction::Divide:
        operatorKey(kDivide);
        break;
    case KeyAction::Multiply:
        operatorKey(kMultiply);
        break;
    case KeyAction::Subtract:
        operatorKey(kSubtract);
        break;
    case KeyAction::Add:
        operatorKey(kAdd);
        break;
    case KeyAction::Equals:
        equalsKey();
        break;
    }
    return true;
}

PasteResult Keypad::TryPaste(std::string_view text) noexcept
{
    std::string_view number = withoutBlanks(text);
    if (number.empty()) {
        return {false, "Nothing to paste"};
    }
    // Emptiness is checked before the error, so a blank paste says "Nothing to paste" even while
    // an error is shown.
    if (m_state.bError) {
        return {false, "Not pasted: clear the error first"};
    }
    const std::int16_t radix = m_state.iCurrentRadix;
    const bool negative = number.front() == '-';
    if (negative) {
        number.remove_prefix(1);
    }
    // The digits are checked before the sign. So "-zz" in hexadecimal mode is refused as not a
    // hexadecimal number, and a lone "-" leaves an empty text that keyedDigits also refuses.
    const std::optional<std::string> keyed = keyedDigits(number, radix);
    if (!keyed) {
        return {false, notANumber(radix)};
    }
    // "+/-" is enabled in three more modes but changes nothing there: the sign would be lost.
    if (negative && radix != kRadixDec) {
        return {false, "Negative numbers only in decimal mode"};
    }
    m_state.bEntered = false; // a new number, not more digits of the one shown
    // Each character goes through the handler a key press would use, so "1.5" in decimal mode ends
    // as the display "1.5" with bEntered set.
    for (const char& c : *keyed) {
        if (c == '.') {
            decimalPoint();
        } else {
            enterDigit(std::string_view(&c, 1));
        }
    }
    if (negative) {
        // changeSign rewrites the entry, so the display then shows the negated value as
        // numberToText writes it.
        changeSign();
    }
    return {true, {}};
}

bool Keypad::clickRadix(std::int16_t radix) noexcept
{
    // A code out of range, or an error on the display, leaves the mode as it was and returns
    // false.
    if (!isRadix(radix) || m_state.bError) {
        return false;
    }
    // A display that cannot be re-expressed shows an error, but the mode still follows the option
    // so that the keys, the keyboard and the option agree.
    ConvertOutputWindowText(m_state.iCurrentRadix, radix);
    m_state.iCurrentRadix = radix;
    return true;
}

void Keypad::clickAngle(std::int16_t unit) noexcept
{
    // Units outside kAngleDeg to kAngleGrad are ignored.
    if (unit >= kAngleDeg && unit <= kAngleGrad) {
        m_state.iDegRadGrad = unit;
    }
}

void Keypad::clickInv(bool checked) noexcept
{
    m_invChecked = checked;
}

std::optional<int> Keypad::keyButton(char32_t character) const noexcept
{
    if (character == 0 || character > 0x7F) {
        return std::nullopt;
    }
    const std::int16_t radix = m_state.iCurrentRadix;
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        // Only the first key that owns the character decides: if its typedWhen refuses the mode,
        // no later key is tried. For example, 'c' in decimal mode finds key 2, whose
        // RadixRomanOrHex refuses, and gives none.
        if (key.characters.find(static_cast<char>(character)) == std::string_view::npos) {
            continue;
        }
        bool pressed = false;
        switch (key.typedWhen) {
        case TypedWhen::Always:
            pressed = true;
            break;
        case TypedWhen::RadixNotRoman:
            pressed = radix != kRadixRoman;
            break;
        case TypedWhen::RadixDecOctHex:
            pressed = radix == kRadixDec || radix == kRadixOct || radix == kRadixHex;
            break;
        case TypedWhen::RadixDecHex:
            pressed = radix == kRadixDec || radix == kRadixHex;
            break;
        case TypedWhen::RadixHex:
            pressed = radix == kRadixHex;
            break;
        case TypedWhen::RadixDec:
            pressed = radix == kRadixDec;
            break;
        case TypedWhen::RadixRoman:
            pressed = radix == kRadixRoman;
            break;
        case TypedWhen::RadixRomanOrHex:
            pressed = radix == kRadixRoman || radix == kRadixHex;
            break;
        case TypedWhen::Enabled:
            pressed = enabled(i);
            break;
        }
        return pressed ? std::optional<int>(i) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> Keypad::shortcutButton(std::string_view shortcut) const noexcept
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        // The first key with that shortcut decides, and a disabled one gives none.
        if (!shortcut.empty() && key.shortcut == shortcut) {
            return enabled(i) ? std::optional<int>(i) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int> Keypad::neighbour(int index, GridStep step) const
{
    // The arrow walk passes over the keys the current radix mode disables.
    return neighbourKey(index, step, [this](int key) { return enabled(key); });
}

std::string_view Keypad::caption(int index) const noexcept
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return {};
    }
    const KeypadButton& button = kKeypadButtons[static_cast<std::size_t>(index)];
    // Under "Inv" only keys with an invCaption change: "Sin" shows "Asn", while "PI" keeps its
    // caption.
    return m_invChecked && !button.invCaption.empty() ? button.invCaption : button.caption;
}

std::string_view Keypad::spokenName(int index) const noexcept
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return {};
    }
    const KeypadButton& button = kKeypadButtons[static_cast<std::size_t>(index)];
    return m_invChecked && !button.invSpokenName.empty() ? button.invSpokenName : button.spokenName;
}

bool Keypad::enabled(int index) const noexcept
{
    // False for an index outside the table; otherwise the key's mode bit for the current radix
    // decides.
    return index >= 0 && index < kKeypadButtonCount &&
           kKeypadButtons[static_cast<std::size_t>(index)].enabledIn(m_state.iCurrentRadix);
}

double Keypad::GetOutputWindowNum() const
{
    // Throws MathError while an error text is shown, or when the text is not a number in the mode.
    return readDisplay(m_state.iCurrentRadix);
}

void Keypad::SetOutputWindowNum(double x)
{
    writeDisplay(x, m_state.iCurrentRadix);
}

bool Keypad::ApplyMathFunction(double& xResult) noexcept
{
    KeypadVariables& s = m_state;
    double r = 0;
    try {
        // Returns true only when the operation failed and an error is shown. A code outside the
        // five operations returns false without touching xResult or the state.
        switch (s.iMathFunction) {
        case kMultiply:
            r = s.xFirstNum * s.xSecondNum;
            break;
        case kDivide:
            r = checked::quotient(s.xFirstNum, s.xSecondNum);
            break;
        case kAdd:
            r = s.xFirstNum + s.xSecondNum;
            break;
        case kSubtract:
            r = s.xFirstNum - s.xSecondNum;
            break;
        case kPower:
            r = checked::power(s.xFirstNum, s.xSecondNum);
            break;
        default:
            return false;
        }
        // The result is written before the state changes. If writing it fails, xFirstNum keeps its
        // old value and only the pending code is dropped.
        SetOutputWindowNum(r);
    } catch (const MathError& error) {
        fail(error);
        s.iMathFunction = kNoOperation;
        return true;
    }
    // On success the result becomes the first operand and counts as entered, so a following
    // operator or equals reads it back from the display.
    s.xFirstNum = r;
    xResult = r;
    s.bFirstNum = true;
    s.bEntered = true;
    s.iMathFunction = kNoOperation;
    return false;
}

void Keypad::ConvertOutputWindowText(std::int16_t iOldRadix, std::int16_t iNewRadix) noexcept
{
    if (iOldRadix == iNewRadix || !isRadix(iOldRadix) || !isRadix(iNewRadix)) {
        return;
    }
    try {
        // A read or write failure goes to fail, so the display then shows the error while
        // clickRadix still switches the mode.
        double value = readDisplay(iOldRadix);
        if (isPositional(iOldRadix) && isPositional(iNewRadix)) {
            value = decimalValue(*numberToText(value)); // by way of the decimal text
        }
        writeDisplay(value, iNewRadix);
    } catch (const MathError& error) {
        fail(error);
    }
}

double Keypad::ArcSin(double x)
{
    // atan(1) is pi/4, so the exact endpoints give -pi/2, 0 and pi/2 without dividing by a square
    // root of zero. Other values use atan(x / sqrt(1 - x*x)), with values beyond -1 to 1 left to
    // checked::squareRoot.
    const double a = std::atan(1.0);
    if (x == -1) {
        return -2 * a;
    }
    if (x == 0) {
        return 0;
    }
    if (x == 1) {
        return 2 * a;
    }
    return std::atan(checked::quotient(x, checked::squareRoot(x * (-x) + 1)));
}

double Keypad::ArcCos(double x)
{
    // The endpoints give pi, pi/2 and 0 directly. Other values use atan(-x / sqrt(1 - x*x)) plus
    // pi/2, which spans 0 to pi.
    const double a = std::atan(1.0);
    if (x == -1) {
        return 4 * a;
    }
    if (x == 0) {
        return 2 * a;
    }
    if (x == 1) {
        return 0;
    }
    return std::atan(checked::quotient(-x, checked::squareRoot(x * (-x) + 1))) + 2 * a;
}

double Keypad::readDisplay(std::int16_t radix) const
{
    if (m_state.bError) {
        throw MathError(MathFault::InvalidArgument); // an error text is no number in any mode
    }
    // Hexadecimal and octal are read through prefixedValue, Roman and binary through their codecs,
    // and any other code as decimal.
    switch (radix) {
    case kRadixRoman:
        return GetRomanDecNum(m_display);
    case kRadixHex:
        return prefixedValue("&H", m_display);
    case kRadixOct:
        return prefixedValue("&O", m_display);
    case kRadixBin:
        return GetBinDecNum(m_display);
    default:
        return decimalValue(m_display);
    }
}

double Keypad::readDecimalDisplay() const
{
    // The trigonometric, conversion and reciprocal keys read the display as decimal text whatever
    // the mode.
    return readDisplay(kRadixDec);
}

void Keypad::writeDisplay(double x, std::int16_t radix)
{
    // Finiteness is checked before any of the formatters is reached.
    checked::finite(x);
    switch (radix) {
    case kRadixRoman:
        m_display = GetDecRomanStr(x);
        break;
    case kRadixHex:
        m_display = GetDecHexStr(x);
        break;
    case kRadixOct:
        m_display = GetDecOctStr(x);
        break;
    case kRadixBin:
        m_display = GetDecBinStr(x);
        break;
    default:
        m_display = *numberToText(x);
        break;
    }
}

void Keypad::showDecimal(double x)
{
    writeDisplay(x, kRadixDec);
}

void Keypad::showError(std::string_view description)
{
    // The text stays until Clear, and while bError is set readDisplay throws for it in every mode.
    m_display = "ERROR - ";
    m_display += description;
    m_displayColour = kDisplayRed;
    m_state.bError = true;
}

void Keypad::fail(const MathError& error)
{
    if (!m_state.bError) {
        showError(describe(error)); // a second failure keeps the first one's text
    }
}

void Keypad::enterDigit(std::string_view digit)
{
    if (m_state.bError) {
        return;
    }
    // A completed number is replaced by the first digit, and later digits are appended: with "0."
    // shown and bEntered false, 7 then 5 gives "7" then "75". Which digits are allowed is left to
    // the keys' mode bits.
    if (m_state.bEntered) {
        m_display += digit;
    } else {
        m_state.bEntered = true;
        m_display = digit;
    }
}

void Keypad::decimalPoint()
{
    if (m_state.bError || m_state.iCurrentRadix != kRadixDec) {
        return;
    }
    // A new entry starts as a lone point, worth 0 to decimalValue; a second point in the same
    // entry is ignored.
    if (!m_state.bEntered) {
        m_state.bEntered = true;
        m_display.assign(1, '.'); // not = ".", on which GCC 12 -O3 warns falsely (-Wrestrict)
    } else if (m_display.find('.') == std::string::npos) {
        m_display += '.';
    }
}

void Keypad::changeSign()
{
    // Only a decimal entry still being typed changes sign.
    if (m_state.bError || m_state.iCurrentRadix != kRadixDec || !m_state.bEntered) {
        return;
    }
    try {
        showDecimal(decimalValue(m_display) * -1);
    } catch (const MathError& error) {
        fail(error);
    }
}

void Keypad::backspace()
{
    if (m_state.bError || !m_state.bEntered) {
        return;
    }
    // Removing the last character leaves "0" with bEntered still set, so "5" becomes "0", and a
    // following 7 gives "07".
    if (m_display.size() > 1) {
        m_display.pop_back();
    } else {
        m_display.assign(1, '0'); // likewise
    }
}

void Keypad::clearEntry()
{
    if (m_state.bError || !m_state.bEntered) {
        return;
    }
    m_state.bEntered = false;
    m_display = "0.";
    // Without a first operand a pending operator goes too; with one, the operator stays for the
    // new entry.
    if (!m_state.bFirstNum) {
        m_state.iMathFunction = kNoOperation;
    }
}

void Keypad::clearAll()
{
    // The only handler that clears bError. It also empties memory, which CE does not.
    m_state.bEntered = false;
    m_state.bFirstNum = false;
    m_display = "0.";
    m_displayColour = kDisplayBlack;
    m_state.iMathFunction = kNoOperation;
    m_state.bError = false;
    m_state.xMemory = 0;
}

void Keypad::operatorKey(std::int16_t code)
{
    KeypadVariables& s = m_state;
    if (s.bError) {
        return;
    }
    // Without a new entry, another operator only replaces the pending code. With one, a pending
    // operation is carried out first: 2 + 3 then * shows 5, keeps it as the first operand and
    // waits to multiply.
    if (s.bEntered) {
        double value = 0;
        try {
            value = GetOutputWindowNum();
        } catch (const MathError& error) {
            fail(error);
            s.iMathFunction = kNoOperation;
            return;
        }
        if (s.bFirstNum) {
            s.xSecondNum = value;
            if (s.iMathFunction >= kMultiply && s.iMathFunction <= kPower) {
                double result = 0;
                if (ApplyMathFunction(result)) {
                    // ApplyMathFunction has already shown the error and dropped the pending code.
                    return;
                }
                s.xFirstNum = result;
            } else {
                s.xFirstNum = value;
            }
        } else {
            s.xFirstNum = value;
        }
        s.bFirstNum = true;
        s.bEntered = false;
    }
    s.iMathFunction = code;
}

void Keypad::powerKey()
{
    KeypadVariables& s = m_state;
    // Needs a fresh entry. The display becomes the first operand and kPower replaces any pending
    // operation, which is not carried out.
    if (s.bError || !s.bEntered) {
        return;
    }
    try {
        s.xFirstNum = GetOutputWindowNum();
    } catch (const MathError& error) {
        fail(error);
        s.iMathFunction = kNoOperation;
        return;
    }
    s.bFirstNum = true;
    s.bEntered = false;
    s.iMathFunction = kPower;
}

void Keypad::equalsKey()
{
    KeypadVariables& s = m_state;
    // Needs a first operand. The display is read as the second even with no operation pending, so
    // an unreadable display still shows an error.
    if (s.bError || !s.bFirstNum) {
        return;
    }
    try {
        s.xSecondNum = GetOutputWindowNum();
    } catch (const MathError& error) {
        fail(error);
        s.iMathFunction = kNoOperation;
        return;
    }
    // After a result the code is kNoOperation, so a second "=" only reads the display again.
    if (s.iMathFunction == kNoOperation) {
        return;
    }
    double result = 0;
    if (ApplyMathFunction(result)) {
        return;
    }
    // The next digit then starts a new number instead of appending to the result.
    s.bEntered = false;
}

void Keypad::showPi()
{
    if (m_state.bError) {
        return;
    }
    try {
        SetOutputWindowNum(kPi);
        // Pi counts as an entry, so following digits are appended to its text.
        m_state.bEntered = true;
    } catch (const MathError& error) {
        fail(error);
    }
}

void Keypad::memoryKey(KeyAction action)
{
    KeypadVariables& s = m_state;
    try {
        // Recall does nothing for an empty memory. Store, add and subtract read the display, so on
        // an error text they throw and fail keeps the first text.
        switch (action) {
        case KeyAction::MemoryRecall:
            // An error text stays until C, so bError never stands beside a number.
            if (s.xMemory != 0 && !s.bError) {
                SetOutputWindowNum(s.xMemory);
                s.bEntered = true;
            }
            break;
        case KeyAction::MemoryStore:
            s.xMemory = GetOutputWindowNum();
            break;
        case KeyAction::MemoryAdd:
            s.xMemory = checked::finite(s.xMemory + GetOutputWindowNum());
            break;
        default:
            s.xMemory = checked::finite(s.xMemory - GetOutputWindowNum());
            break;
        }
    } catch (const MathError& error) {
        fail(error);
    }
}

void Keypad::radixFunction(KeyAction action)
{
    try {
        // The display is read in the current mode. Square root of a negative gets its own error
        // text, and the cube is computed as v*(v*v).
        const double v = GetOutputWindowNum();
        switch (action) {
        case KeyAction::Factorial:
            SetOutputWindowNum(MoreMath::Factorial(v));
            break;
        case KeyAction::SquareRoot:
            if (v < 0) {
                showError("Square Root of Negative Number");
            } else {
                SetOutputWindowNum(std::sqrt(v));
            }
            break;
        case KeyAction::Square:
            SetOutputWindowNum(v * v);
            break;
        default:
            SetOutputWindowNum(v * (v * v));
            break;
        }
    } catch (const MathError& error) {
        fail(error);
    }
}

bool Keypad::trigonometricKey(KeyAction action)
{
    const std::int16_t unit = m_state.iDegRadGrad;
    if (!m_invChecked) {
        try {
            const double x = readDecimalDisplay();
            double angle = x;
            // Grads become degrees by times 9/10: 100 grads is 90 degrees, which is kPi/2 radians.
            if (unit == kAngleDeg) {
                angle = x * kPi / 180;
            } else if (unit == kAngleGrad) {
                angle = kPi * (x * 9 / 10) / 180;
            }
            checked::finite(angle);
            showDecimal(action == KeyAction::Sine     ? std::sin(angle)
                        : action == KeyAction::Cosine ? std::cos(angle)
                                                      : std::tan(angle));
        } catch (const MathError& error) {
            fail(error);
        }
        return true;
    }
    if (action != KeyAction::Tangent && m_state.bError) {
        return false; // "Asn" and "Acs" stop here, "Inv" still checked
    }
    // Arc tangent goes on even with an error shown; the reading then throws, and fail keeps the
    // error text.
    try {
        const double x = readDecimalDisplay();
        const double r = action == KeyAction::Sine     ? ArcSin(x)
                         : action == KeyAction::Cosine ? ArcCos(x)
                                                       : std::atan(x);
        double shown = r;
        if (unit == kAngleDeg) {
            shown = 180 * r / kPi;
        } else if (unit == kAngleGrad) {
            // The grad result is degrees times 10/9; the Cosine branch and the others group the
            // same factors differently.
            shown =
                action == KeyAction::Cosine ? 180 * (r * 10 / 9) / kPi : (180 * r / kPi) * 10 / 9;
        }
        showDecimal(shown);
        clickInv(false);
    } catch (const MathError& error) {
        fail(error); // "Inv" stays checked: the inverse was not done
    }
    return true;
}

void Keypad::conversionKey(KeyAction action)
{
    try {
        const double x = readDecimalDisplay();
        // Inv gives the reverse conversion and is cleared only after it succeeds. For Fahrenheit,
        // 212 gives (180*5)/9 = 100, and back, 100 gives 32 + 900/5 = 212.
        const bool back = m_invChecked;
        double r = 0;
        switch (action) {
        case KeyAction::OuncesToGrams:
            r = back ? x / 28.34952313 : x * 28.34952313;
            break;
        case KeyAction::PoundsToKilograms:
            r = back ? x * 2.204623 : x / 2.204623;
            break;
        case KeyAction::GallonsToLitres:
            r = back ? x / 3.785412 : x * 3.785412;
            break;
        case KeyAction::MilesToKilometres:
            r = back ? x / 1.609344 : x * 1.609344;
            break;
        case KeyAction::InchesToCentimetres:
            r = back ? x / 2.54 : x * 2.54;
            break;
        default:
            r = back ? 32 + (x * 9) / 5 : ((x - 32) * 5) / 9;
            break;
        }
        showDecimal(r);
        if (back) {
            clickInv(false);
        }
    } catch (const MathError& error) {
        fail(error);
    }
}

void Keypad::reciprocal()
{
    try {
        const double x = readDecimalDisplay();
        // Zero gets the same words that describe uses for a division fault.
        if (x == 0) {
            showError("Divide by Zero");
            return;
        }
        showDecimal(1 / x);
    } catch (const MathError& error) {
        fail(error);
    }
}

} // namespace vq

namespace vq {

std::string spokenDisplay(std::string_view display)
{
    constexpr std::size_t kSpokenWhole = 160; // a long decimal entry is still read out whole
    constexpr std::size_t kRunCounted = 4;
    // Up to 160 characters are read whole. Longer texts replace runs of four or more equal
    // characters by a count and stop once the spoken text reaches 160. They add "..." if text was
    // left over and always end with the length: "1" followed by 200 zeros becomes "1 200 times 0,
    // 201 characters".
    if (display.size() <= kSpokenWhole) {
        return std::string(display);
    }
    std::string spoken;
    std::size_t at = 0;
    while (at < display.size() && spoken.size() < kSpokenWhole) {
        const std::size_t end =
            std::min(display.find_first_not_of(display[at], at), display.size());
        if (end - at >= kRunCounted) {
            if (!spoken.empty()) {
                spoken += ' ';
            }
            spoken += std::to_string(end - at) + " times " + display[at] + ' ';
        } else {
            spoken.append(display.substr(at, end - at));
        }
        at = end;
    }
    // Drops the space that a counted run leaves at the end.
    if (!spoken.empty() && spoken.back() == ' ') {
        spoken.pop_back();
    }
    if (at < display.size()) {
        spoken += "...";
    }
    return spoken + ", " + std::to_string(display.size()) + " characters";
}

} // namespace vq
