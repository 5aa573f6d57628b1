/*
 * Holds the keypad's table of 52 keys and the lookups over it: from an action and caption to an
 * index, from a typed character or a shortcut text to the key that owns it, and from a key and an
 * arrow direction to the nearest usable key. Each lookup scans the table from index 0, so where
 * two keys could match, the earlier one wins. The table holds no radix state. Checks of what the
 * current mode allows are left to the usable() predicate that callers pass and to the keypad
 * engine.
 */
#include "keypad/key_table.h"

namespace vq {
namespace {

// Mode bits follow enabledIn, one bit per radix code minus one: R is Roman (code 1, bit 0), H
// hexadecimal, D decimal, O octal and B binary (code 5, bit 4); kAll enables a key in all five
// modes.
constexpr std::uint8_t R = 1 << 0;
constexpr std::uint8_t H = 1 << 1;
constexpr std::uint8_t D = 1 << 2;
constexpr std::uint8_t O = 1 << 3;
constexpr std::uint8_t B = 1 << 4;
constexpr std::uint8_t kAll = R | H | D | O | B;

// Short names that keep each table row on one or two lines.
constexpr ButtonFace kGrey = ButtonFace::Grey;
constexpr ButtonFace kBlue = ButtonFace::Blue;
constexpr ButtonFace kRed = ButtonFace::Red;

using A = KeyAction;
using W = TypedWhen;

} // namespace

// The letters are digits in the Roman and hexadecimal modes, so the functions' own characters
// are letters no mode uses, signs, or combinations with Ctrl (none of Ctrl+H, Ctrl+M and Ctrl+[,
// which type Backspace, Enter and Escape).
const std::array<KeypadButton, kKeypadButtonCount> kKeypadButtons = {{
    {"A", "", "A", "", A::Digit, kGrey, 8, 1, 1, H, "Aa", W::RadixHex, ""},
    {"B", "", "B", "", A::Digit, kGrey, 8, 1, 2, H, "Bb", W::RadixHex, ""},
    {"C", "", "C", "", A::Digit, kGrey, 8, 1, 3, R | H, "Cc", W::RadixRomanOrHex, ""},
    {"D", "", "D", "", A::Digit, kGrey, 8, 1, 4, R | H, "Dd", W::RadixRomanOrHex, ""},
    {"E", "", "E", "", A::Digit, kGrey, 8, 1, 5, H, "Ee", W::RadixHex, ""},
    {"F", "", "F", "", A::Digit, kGrey, 8, 1, 6, H, "Ff", W::RadixHex, ""},
    {"M", "", "M", "", A::Digit, kGrey, 8, 2, 1, R, "Mm", W::RadixRoman, ""},
    {"L", "", "L", "", A::Digit, kGrey, 8, 2, 2, R, "Ll", W::RadixRoman, ""},
    {"X", "", "X", "", A::Digit, kGrey, 8, 2, 3, R, "Xx", W::RadixRoman, ""},
    {"V", "", "V", "", A::Digit, kGrey, 8, 2, 4, R, "Vv", W::RadixRoman, ""},
    {"I", "", "I", "", A::Digit, kGrey, 8, 2, 5, R, "Ii", W::RadixRoman, ""},
    {"C", "", "Clear", "", A::ClearAll, kRed, 8, 2, 6, kAll, "\x1b", W::Always, ""},
    {"Sin", "Asn", "Sine", "Arc sine", A::Sine, kBlue, 8, 3, 3, D, "sS", W::Enabled, ""},
    {"Cos", "Acs", "Cosine", "Arc cosine", A::Cosine, kBlue, 8, 3, 4, D, "oO", W::Enabled, ""},
    {"Tan", "Atn", "Tangent", "Arc tangent", A::Tangent, kBlue, 8, 3, 5, D, "tT", W::Enabled, ""},
    {"CE", "", "Clear entry", "", A::ClearEntry, kRed, 8, 3, 6, kAll, "", W::Enabled, "Del"},
    {"PI", "", "Pi", "", A::Pi, kGrey, 8, 4, 1, kAll, "pP", W::Enabled, ""},
    {"Oz-Gm", "Gm-Oz", "Ounces to grams", "Grams to ounces", A::OuncesToGrams, kBlue, 8, 4, 2, D,
     "", W::Enabled, "Ctrl+O"},
    {"X!", "", "Factorial", "", A::Factorial, kBlue, 8, 4, 3, kAll, "!", W::Enabled, ""},
    {"Sqr", "", "Square root", "", A::SquareRoot, kBlue, 8, 4, 4, kAll, "@", W::Enabled, ""},
    {"1/X", "", "Reciprocal", "", A::Reciprocal, kBlue, 8, 4, 5, H | D, "rR", W::Enabled, ""},
    {"BS", "", "Backspace", "", A::Backspace, kRed, 8, 4, 6, kAll, "\b", W::Always, ""},
    {"MC", "", "Memory clear", "", A::MemoryClear, kGrey, 8, 5, 1, kAll, "", W::Enabled, "Ctrl+L"},
    {"Lb-Kg", "Kg-Lb", "Pounds to kilograms", "Kilograms to pounds", A::PoundsToKilograms, kBlue, 8,
     5, 2, D, "", W::Enabled, "Ctrl+B"},
    {"X^2", "", "Square", "", A::Square, kBlue, 8, 5, 3, kAll, "qQ", W::Enabled, ""},
    {"X^3", "", "Cube", "", A::Cube, kBlue, 8, 5, 4, kAll, "#", W::Enabled, ""},
    {"X^Y", "", "Power", "", A::Power, kBlue, 8, 5, 5, kAll, "^", W::Enabled, ""},
    {"/", "", "Divide", "", A::Divide, kGrey, 8, 5, 6, kAll, "/", W::Always, ""},
    {"MR", "", "Memory recall", "", A::MemoryRecall, kGrey, 8, 6, 1, kAll, "", W::Enabled,
     "Ctrl+R"},
    {"Gal-Ltr", "Ltr-Gal", "Gallons to litres", "Litres to gallons", A::GallonsToLitres, kBlue, 8,
     6, 2, D, "", W::Enabled, "Ctrl+G"},
    {"7", "", "7", "", A::Digit, kGrey, 8, 6, 3, H | D | O, "7", W::RadixDecOctHex, ""},
    {"8", "", "8", "", A::Digit, kGrey, 8, 6, 4, H | D, "8", W::RadixDecHex, ""},
    {"9", "", "9", "", A::Digit, kGrey, 8, 6, 5, H | D, "9", W::RadixDecHex, ""},
    {"X", "", "Multiply", "", A::Multiply, kGrey, 8, 6, 6, kAll, "*", W::Always, ""},
    {"MS", "", "Memory store", "", A::MemoryStore, kGrey, 8, 7, 1, kAll, "", W::Enabled, "Ctrl+S"},
    {"Mi-Km", "Km-Mi", "Miles to kilometres", "Kilometres to miles", A::MilesToKilometres, kBlue, 8,
     7, 2, D, "", W::Enabled, "Ctrl+K"},
    {"4", "", "4", "", A::Digit, kGrey, 8, 7, 3, H | D | O, "4", W::RadixDecOctHex, ""},
    {"5", "", "5", "", A::Digit, kGrey, 8, 7, 4, H | D | O, "5", W::RadixDecOctHex, ""},
    {"6", "", "6", "", A::Digit, kGrey, 8, 7, 5, H | D | O, "6", W::RadixDecOctHex, ""},
    {"-", "", "Subtract", "", A::Subtract, kGrey, 16, 7, 6, kAll, "-", W::Always, ""},
    {"M+", "", "Memory add", "", A::MemoryAdd, kGrey, 8, 8, 1, kAll, "", W::Enabled, "Ctrl+P"},
    {"In-Cm", "Cm-In", "Inches to centimetres", "Centimetres to inches", A::InchesToCentimetres,
     kBlue, 8, 8, 2, D, "", W::Enabled, "Ctrl+N"},
    {"1", "", "1", "", A::Digit, kGrey, 8, 8, 3, H | D | O | B, "1", W::RadixNotRoman, ""},
    {"2", "", "2", "", A::Digit, kGrey, 8, 8, 4, H | D | O, "2", W::RadixDecOctHex, ""},
    {"3", "", "3", "", A::Digit, kGrey, 8, 8, 5, H | D | O, "3", W::RadixDecOctHex, ""},
    {"+", "", "Add", "", A::Add, kGrey, 12, 8, 6, kAll, "+", W::Always, ""},
    {"M-", "", "Memory subtract", "", A::MemorySubtract, kGrey, 8, 9, 1, kAll, "", W::Enabled,
     "Ctrl+Q"},
    {"F - C", "C - F", "Fahrenheit to Celsius", "Celsius to Fahrenheit", A::FahrenheitToCelsius,
     kBlue, 8, 9, 2, D, "", W::Enabled, "Ctrl+F"},
    {"+/-", "", "Change sign", "", A::ChangeSign, kBlue, 8, 9, 3, H | D | O | B, "", W::Enabled,
     "F9"},
    {"0", "", "0", "", A::Digit, kGrey, 8, 9, 4, H | D | O | B, "0", W::RadixNotRoman, ""},
    {".", "", "Decimal point", "", A::DecimalPoint, kGrey, 20, 9, 5, kAll, ".", W::RadixDec, ""},
    {"=", "", "Equals", "", A::Equals, kGrey, 12, 9, 6, kAll, "=\r", W::Always, ""},
}};

// Actions other than Digit match on the action alone and ignore digit. For Digit the caption must
// match too, so keyIndex(KeyAction::Digit, "C") gives 2, the hexadecimal and Roman digit, not 11,
// the Clear key that also shows "C". Likewise keyIndex(KeyAction::Digit, "X") gives 8 rather than
// the Multiply key 33. Returns -1 when nothing matches, such as a Digit with an empty caption.
int keyIndex(KeyAction action, std::string_view digit) noexcept
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        if (key.action == action && (action != KeyAction::Digit || key.caption == digit)) {
            return i;
        }
    }
    return -1;
}

std::optional<int> characterKey(char32_t character) noexcept
{
    // NUL and anything beyond ASCII are refused first, so the narrowing cast below keeps the
    // character as it was.
    if (character == 0 || character > 0x7F) {
        return std::nullopt;
    }
    // The first key whose characters hold the character is returned whether or not any mode
    // enables it; 'c' always gives key 2, never the Cosine key, which owns 'o'.
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        if (key.characters.find(static_cast<char>(character)) != std::string_view::npos) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> shortcutKey(std::string_view shortcut) noexcept
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        // Many keys have an empty shortcut field, so without the emptiness check an empty shortcut
        // would return key 0.
        if (!shortcut.empty() && kKeypadButtons[static_cast<std::size_t>(i)].shortcut == shortcut) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> neighbourKey(int index, GridStep step, const std::function<bool(int)>& usable)
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return std::nullopt;
    }
    // The grid is built afresh on each call from the table's rows and columns. Index 0 of each
    // dimension is unused so that 1-based rows and columns index it directly, and cells with no
    // key keep -1.
    constexpr int kRows = 9;
    constexpr int kColumns = 6;
    std::array<std::array<int, kColumns + 1>, kRows + 1> at{};
    for (auto& row : at) {
        row.fill(-1);
    }
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        at[static_cast<std::size_t>(key.row)][static_cast<std::size_t>(key.column)] = i;
    }
    const KeypadButton& from = kKeypadButtons[static_cast<std::size_t>(index)];
    // Each GridStep value makes exactly one of dRow and dColumn nonzero.
    const int dRow = step == GridStep::Up ? -1 : step == GridStep::Down ? 1 : 0;
    const int dColumn = step == GridStep::Left ? -1 : step == GridStep::Right ? 1 : 0;
    // The walk goes on past empty cells and keys usable() refuses until it leaves the grid. From
    // Sin, index 12 at row 3 column 3, Left finds columns 2 and 1 of row 3 empty and gives none.
    // From "7", index 30 at row 6 column 3, Left gives 29 if usable, else 28.
    for (int row = from.row + dRow, column = from.column + dColumn;
         row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
         row += dRow, column += dColumn) {
        const int key = at[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        if (key >= 0 && usable(key)) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace vq
