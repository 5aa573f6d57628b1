#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// The one description of the keypad's 52 keys: what each shows, what it does, what a screen
// reader calls it, where it sits, in which radix modes it works and which keys of the keyboard
// press it. The window draws from it, the engine dispatches on its actions, the keyboard map and
// the accessibility layer read it.
namespace vq {

inline constexpr int kKeypadButtonCount = 52;

// Radix mode codes, as kept in iCurrentRadix.
inline constexpr std::int16_t kRadixRoman = 1;
inline constexpr std::int16_t kRadixHex = 2;
inline constexpr std::int16_t kRadixDec = 3;
inline constexpr std::int16_t kRadixOct = 4;
inline constexpr std::int16_t kRadixBin = 5;

enum class ButtonFace { Grey, Blue, Red };

// What a counted press of a key does.
enum class KeyAction {
    Digit, // appends the key's caption
    DecimalPoint,
    ChangeSign,
    Backspace,
    ClearEntry,
    ClearAll,
    MemoryClear,
    MemoryRecall,
    MemoryStore,
    MemoryAdd,
    MemorySubtract,
    Sine,
    Cosine,
    Tangent,
    OuncesToGrams,
    PoundsToKilograms,
    GallonsToLitres,
    MilesToKilometres,
    InchesToCentimetres,
    FahrenheitToCelsius,
    Reciprocal,
    Pi,
    Factorial,
    SquareRoot,
    Square,
    Cube,
    Power,
    Divide,
    Multiply,
    Subtract,
    Add,
    Equals,
};

// When a typed character of the key presses it, by the radix mode in force: a refused radix click
// leaves the checked option on that mode, so the options, the keys and the keyboard follow one.
enum class TypedWhen {
    Always,
    RadixNotRoman,
    RadixDecOctHex,
    RadixDecHex,
    RadixHex,
    RadixDec,
    RadixRoman,
    RadixRomanOrHex,
    Enabled, // the key works in the current mode
};

struct KeypadButton
{
    std::string_view caption;
    std::string_view invCaption; // empty for the keys that "Inv" does not relabel
    std::string_view spokenName; // unique in the window, whatever "Inv" shows
    std::string_view invSpokenName;
    KeyAction action;
    ButtonFace face;
    int pointSize;
    int row;            // 1 to 9
    int column;         // 1 to 6
    std::uint8_t modes; // bit (radix code - 1) set: enabled in that radix mode
    // Typed characters that press the key (8 Backspace, 13 Enter, 27 Escape) and when they do.
    std::string_view characters;
    TypedWhen typedWhen;
    // A further key combination in portable text ("Ctrl+R", "Del", "F9"), pressed while enabled.
    std::string_view shortcut;

    int leftTwips() const noexcept { return 120 + 720 * (column - 1); }
    int topTwips() const noexcept { return 1080 + 720 * (row - 1); }
    bool enabledIn(std::int16_t radix) const noexcept
    {
        return radix >= kRadixRoman && radix <= kRadixBin && ((modes >> (radix - 1)) & 1U) != 0;
    }
};

// Indexed like the window's picture boxes pbButton(0) to pbButton(51).
extern const std::array<KeypadButton, kKeypadButtonCount> kKeypadButtons;

// The keys that "Inv" relabels, in the order their faces are redrawn.
inline constexpr std::array<int, 9> kInvRelabelledButtons = {17, 35, 29, 41, 47, 23, 12, 13, 14};

// The index of the first key with that action (for a digit, the caption decides).
int keyIndex(KeyAction action, std::string_view digit = {}) noexcept;

// The key that a typed character or a key combination ("Ctrl+R") belongs to, whatever the mode.
std::optional<int> characterKey(char32_t character) noexcept;
std::optional<int> shortcutKey(std::string_view shortcut) noexcept;

enum class GridStep { Left, Right, Up, Down };

// The key an arrow moves the focus to: the nearest key in that direction in the same row or
// column for which usable() holds, passing over empty cells and unusable keys; none at the edge.
std::optional<int> neighbourKey(int index, GridStep step, const std::function<bool(int)>& usable);

} // namespace vq
