#include "keypad/keypad_state.h"

#include "app/number_text.h"
#include "expression/more_math.h"
#include "keypad/radix_codecs.h"

#include <cmath>
#include <limits>

namespace vq {
namespace {

constexpr std::uint8_t R = 1 << 0;
constexpr std::uint8_t H = 1 << 1;
constexpr std::uint8_t D = 1 << 2;
constexpr std::uint8_t O = 1 << 3;
constexpr std::uint8_t B = 1 << 4;
constexpr std::uint8_t kAll = R | H | D | O | B;

constexpr ButtonFace kGrey = ButtonFace::Grey;
constexpr ButtonFace kBlue = ButtonFace::Blue;
constexpr ButtonFace kRed = ButtonFace::Red;

// Slightly below pi, which is why "Tan" of 45 degrees shows 0.999999999999998.
constexpr double kPi = 3.14159265358979;

bool isRadix(std::int16_t radix)
{
    return radix >= kRadixRoman && radix <= kRadixBin;
}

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

std::string_view describe(const MathError& error)
{
    // The keypad's own words for a division, whichever key divided.
    return error.fault() == MathFault::DivisionByZero ? "Divide by Zero" : error.what();
}

} // namespace

const std::array<KeypadButton, kKeypadButtonCount> kKeypadButtons = {{
    {"A", "", kGrey, 8, 1, 1, H},
    {"B", "", kGrey, 8, 1, 2, H},
    {"C", "", kGrey, 8, 1, 3, R | H},
    {"D", "", kGrey, 8, 1, 4, R | H},
    {"E", "", kGrey, 8, 1, 5, H},
    {"F", "", kGrey, 8, 1, 6, H},
    {"M", "", kGrey, 8, 2, 1, R},
    {"L", "", kGrey, 8, 2, 2, R},
    {"X", "", kGrey, 8, 2, 3, R},
    {"V", "", kGrey, 8, 2, 4, R},
    {"I", "", kGrey, 8, 2, 5, R},
    {"C", "", kRed, 8, 2, 6, kAll},
    {"Sin", "Asn", kBlue, 8, 3, 3, D},
    {"Cos", "Acs", kBlue, 8, 3, 4, D},
    {"Tan", "Atn", kBlue, 8, 3, 5, D},
    {"CE", "", kRed, 8, 3, 6, kAll},
    {"PI", "", kGrey, 8, 4, 1, kAll},
    {"Oz-Gm", "Gm-Oz", kBlue, 8, 4, 2, D},
    {"X!", "", kBlue, 8, 4, 3, kAll},
    {"Sqr", "", kBlue, 8, 4, 4, kAll},
    {"1/X", "", kBlue, 8, 4, 5, H | D},
    {"BS", "", kRed, 8, 4, 6, kAll},
    {"MC", "", kGrey, 8, 5, 1, kAll},
    {"Lb-Kg", "Kg-Lb", kBlue, 8, 5, 2, D},
    {"X^2", "", kBlue, 8, 5, 3, kAll},
    {"X^3", "", kBlue, 8, 5, 4, kAll},
    {"X^Y", "", kBlue, 8, 5, 5, kAll},
    {"/", "", kGrey, 8, 5, 6, kAll},
    {"MR", "", kGrey, 8, 6, 1, kAll},
    {"Gal-Ltr", "Ltr-Gal", kBlue, 8, 6, 2, D},
    {"7", "", kGrey, 8, 6, 3, H | D | O},
    {"8", "", kGrey, 8, 6, 4, H | D},
    {"9", "", kGrey, 8, 6, 5, H | D},
    {"X", "", kGrey, 8, 6, 6, kAll},
    {"MS", "", kGrey, 8, 7, 1, kAll},
    {"Mi-Km", "Km-Mi", kBlue, 8, 7, 2, D},
    {"4", "", kGrey, 8, 7, 3, H | D | O},
    {"5", "", kGrey, 8, 7, 4, H | D | O},
    {"6", "", kGrey, 8, 7, 5, H | D | O},
    {"-", "", kGrey, 16, 7, 6, kAll},
    {"M+", "", kGrey, 8, 8, 1, kAll},
    {"In-Cm", "Cm-In", kBlue, 8, 8, 2, D},
    {"1", "", kGrey, 8, 8, 3, H | D | O | B},
    {"2", "", kGrey, 8, 8, 4, H | D | O},
    {"3", "", kGrey, 8, 8, 5, H | D | O},
    {"+", "", kGrey, 12, 8, 6, kAll},
    {"M-", "", kGrey, 8, 9, 1, kAll},
    {"F - C", "C - F", kBlue, 8, 9, 2, D},
    {"+/-", "", kBlue, 8, 9, 3, H | D | O | B},
    {"0", "", kGrey, 8, 9, 4, H | D | O | B},
    {".", "", kGrey, 20, 9, 5, kAll},
    {"=", "", kGrey, 12, 9, 6, kAll},
}};

Keypad::Keypad() noexcept
{
    load();
}

void Keypad::load() noexcept
{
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
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 30:
    case 31:
    case 32:
    case 36:
    case 37:
    case 38:
    case 42:
    case 43:
    case 44:
    case 49:
        enterDigit(kKeypadButtons[static_cast<std::size_t>(index)].caption);
        break;
    case 11:
        clearAll();
        break;
    case 12:
    case 13:
    case 14:
        return trigonometricKey(index);
    case 15:
        clearEntry();
        break;
    case 16:
        showPi();
        break;
    case 17:
    case 23:
    case 29:
    case 35:
    case 41:
    case 47:
        conversionKey(index);
        break;
    case 18:
    case 19:
    case 24:
    case 25:
        radixFunction(index);
        break;
    case 20:
        reciprocal();
        break;
    case 21:
        backspace();
        break;
    case 22:
        m_state.xMemory = 0;
        break;
    case 26:
        powerKey();
        break;
    case 27:
        operatorKey(kDivide);
        break;
    case 28:
    case 34:
    case 40:
    case 46:
        memoryKey(index);
        break;
    case 33:
        operatorKey(kMultiply);
        break;
    case 39:
        operatorKey(kSubtract);
        break;
    case 45:
        operatorKey(kAdd);
        break;
    case 48:
        changeSign();
        break;
    case 50:
        decimalPoint();
        break;
    case 51:
        equalsKey();
        break;
    default:
        break;
    }
    return true;
}

void Keypad::clickRadix(std::int16_t radix) noexcept
{
    if (!isRadix(radix)) {
        return;
    }
    m_selectedRadix = radix;
    if (m_state.bError) {
        return;
    }
    // A display that cannot be re-expressed shows an error, but the mode still follows the option
    // so that the keys, the keyboard and the option agree.
    ConvertOutputWindowText(m_state.iCurrentRadix, radix);
    m_state.iCurrentRadix = radix;
}

void Keypad::clickAngle(std::int16_t unit) noexcept
{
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
    // The digits that exist only in some modes follow the selected option, the others the mode.
    const std::int16_t option = m_selectedRadix;
    const std::int16_t radix = m_state.iCurrentRadix;
    const bool decOctHex = option == kRadixDec || option == kRadixOct || option == kRadixHex;
    const bool decHex = option == kRadixDec || option == kRadixHex;
    const bool hex = option == kRadixHex;
    const bool roman = radix == kRadixRoman;
    const bool romanHex = radix == kRadixRoman || radix == kRadixHex;
    const auto when = [](bool allowed, int index) {
        return allowed ? std::optional<int>(index) : std::nullopt;
    };
    switch (character) {
    case U'0':
        return when(!roman, 49);
    case U'1':
        return when(!roman, 42);
    case U'2':
        return when(decOctHex, 43);
    case U'3':
        return when(decOctHex, 44);
    case U'4':
        return when(decOctHex, 36);
    case U'5':
        return when(decOctHex, 37);
    case U'6':
        return when(decOctHex, 38);
    case U'7':
        return when(decOctHex, 30);
    case U'8':
        return when(decHex, 31);
    case U'9':
        return when(decHex, 32);
    case U'A':
    case U'a':
        return when(hex, 0);
    case U'B':
    case U'b':
        return when(hex, 1);
    case U'C':
    case U'c':
        return when(romanHex, 2);
    case U'D':
    case U'd':
        return when(romanHex, 3);
    case U'E':
    case U'e':
        return when(hex, 4);
    case U'F':
    case U'f':
        return when(hex, 5);
    case U'M':
    case U'm':
        return when(roman, 6);
    case U'L':
    case U'l':
        return when(roman, 7);
    case U'X':
    case U'x':
        return when(roman, 8);
    case U'V':
    case U'v':
        return when(roman, 9);
    case U'I':
    case U'i':
        return when(roman, 10);
    case U'.':
        return when(option == kRadixDec, 50);
    case U'/':
        return 27;
    case U'*':
        return 33;
    case U'+':
        return 45;
    case U'-':
        return 39;
    case U'=':
    case 13:
        return 51;
    case 8:
        return 21;
    case 27:
        return 11;
    default:
        return std::nullopt;
    }
}

std::string_view Keypad::caption(int index) const noexcept
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return {};
    }
    const KeypadButton& button = kKeypadButtons[static_cast<std::size_t>(index)];
    return m_invChecked && !button.invCaption.empty() ? button.invCaption : button.caption;
}

bool Keypad::enabled(int index) const noexcept
{
    return index >= 0 && index < kKeypadButtonCount &&
           kKeypadButtons[static_cast<std::size_t>(index)].enabledIn(m_state.iCurrentRadix);
}

double Keypad::GetOutputWindowNum() const
{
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
        SetOutputWindowNum(r);
    } catch (const MathError& error) {
        fail(error);
        s.iMathFunction = kNoOperation;
        return true;
    }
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
    return readDisplay(kRadixDec);
}

void Keypad::writeDisplay(double x, std::int16_t radix)
{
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
    if (!m_state.bEntered) {
        m_state.bEntered = true;
        m_display.assign(1, '.'); // not = ".", on which GCC 12 -O3 warns falsely (-Wrestrict)
    } else if (m_display.find('.') == std::string::npos) {
        m_display += '.';
    }
}

void Keypad::changeSign()
{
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
    if (!m_state.bFirstNum) {
        m_state.iMathFunction = kNoOperation;
    }
}

void Keypad::clearAll()
{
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
    if (s.iMathFunction == kNoOperation) {
        return;
    }
    double result = 0;
    if (ApplyMathFunction(result)) {
        return;
    }
    s.bEntered = false;
}

void Keypad::showPi()
{
    if (m_state.bError) {
        return;
    }
    try {
        SetOutputWindowNum(kPi);
        m_state.bEntered = true;
    } catch (const MathError& error) {
        fail(error);
    }
}

void Keypad::memoryKey(int index)
{
    KeypadVariables& s = m_state;
    try {
        switch (index) {
        case 28:
            // An error text stays until C, so bError never stands beside a number.
            if (s.xMemory != 0 && !s.bError) {
                SetOutputWindowNum(s.xMemory);
                s.bEntered = true;
            }
            break;
        case 34:
            s.xMemory = GetOutputWindowNum();
            break;
        case 40:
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

void Keypad::radixFunction(int index)
{
    try {
        const double v = GetOutputWindowNum();
        switch (index) {
        case 18:
            SetOutputWindowNum(MoreMath::Factorial(v));
            break;
        case 19:
            if (v < 0) {
                showError("Square Root of Negative Number");
            } else {
                SetOutputWindowNum(std::sqrt(v));
            }
            break;
        case 24:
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

bool Keypad::trigonometricKey(int index)
{
    const std::int16_t unit = m_state.iDegRadGrad;
    if (!m_invChecked) {
        try {
            const double x = readDecimalDisplay();
            double angle = x;
            if (unit == kAngleDeg) {
                angle = x * kPi / 180;
            } else if (unit == kAngleGrad) {
                angle = kPi * (x * 9 / 10) / 180;
            }
            checked::finite(angle);
            showDecimal(index == 12   ? std::sin(angle)
                        : index == 13 ? std::cos(angle)
                                      : std::tan(angle));
        } catch (const MathError& error) {
            fail(error);
        }
        return true;
    }
    if (index != 14 && m_state.bError) {
        return false; // "Asn" and "Acs" stop here, "Inv" still checked
    }
    try {
        const double x = readDecimalDisplay();
        const double r = index == 12 ? ArcSin(x) : index == 13 ? ArcCos(x) : std::atan(x);
        double shown = r;
        if (unit == kAngleDeg) {
            shown = 180 * r / kPi;
        } else if (unit == kAngleGrad) {
            shown = index == 13 ? 180 * (r * 10 / 9) / kPi : (180 * r / kPi) * 10 / 9;
        }
        showDecimal(shown);
        clickInv(false);
    } catch (const MathError& error) {
        fail(error); // "Inv" stays checked: the inverse was not done
    }
    return true;
}

void Keypad::conversionKey(int index)
{
    try {
        const double x = readDecimalDisplay();
        const bool back = m_invChecked;
        double r = 0;
        switch (index) {
        case 17:
            r = back ? x / 28.34952313 : x * 28.34952313;
            break;
        case 23:
            r = back ? x * 2.204623 : x / 2.204623;
            break;
        case 29:
            r = back ? x / 3.785412 : x * 3.785412;
            break;
        case 35:
            r = back ? x / 1.609344 : x * 1.609344;
            break;
        case 41:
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
