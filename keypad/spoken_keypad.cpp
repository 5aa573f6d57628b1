#include "keypad/spoken_keypad.h"

#include "app/math_error.h"
#include "app/number_text.h"
#include "keypad/radix_codecs.h"

namespace vq {
namespace {

std::string joined(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty()) {
        return first + second;
    }
    return first + ", " + second;
}

// An empty display (zero in the hexadecimal, octal and binary modes) is said as a screen reader
// says an empty line.
std::string spokenValue(std::string_view display)
{
    return display.empty() ? std::string("blank") : spokenDisplay(display);
}

// The mode a typed character's key waits for: digits that exist in some modes only follow the
// selected option, as the keyboard does.
std::int16_t decidingRadix(const Keypad& keypad, const KeypadButton& key)
{
    switch (key.typedWhen) {
    case TypedWhen::DecOctHexSelected:
    case TypedWhen::DecHexSelected:
    case TypedWhen::HexSelected:
    case TypedWhen::DecSelected:
        return keypad.selectedRadix();
    default:
        return keypad.state().iCurrentRadix;
    }
}

} // namespace

std::string_view radixName(std::int16_t radix) noexcept
{
    switch (radix) {
    case kRadixRoman:
        return "Roman";
    case kRadixHex:
        return "Hex";
    case kRadixDec:
        return "Decimal";
    case kRadixOct:
        return "Octal";
    case kRadixBin:
        return "Binary";
    default:
        return {};
    }
}

std::string_view angleName(std::int16_t unit) noexcept
{
    switch (unit) {
    case kAngleDeg:
        return "Degrees";
    case kAngleRad:
        return "Radians";
    case kAngleGrad:
        return "Grads";
    default:
        return {};
    }
}

KeypadSnapshot snapshot(const Keypad& keypad)
{
    return {keypad.display(), keypad.state().xMemory, keypad.invChecked()};
}

std::string memoryText(const Keypad& keypad)
{
    const double memory = keypad.state().xMemory;
    std::string text;
    try {
        switch (keypad.state().iCurrentRadix) {
        case kRadixRoman:
            text = GetDecRomanStr(memory);
            break;
        case kRadixHex:
            text = GetDecHexStr(memory);
            break;
        case kRadixOct:
            text = GetDecOctStr(memory);
            break;
        case kRadixBin:
            text = GetDecBinStr(memory);
            break;
        default:
            break;
        }
    } catch (const MathError&) {
        text.clear(); // beyond what the mode can write
    }
    return text.empty() ? numberToText(memory).value_or("") : text;
}

std::string spokenPress(const Keypad& keypad, int index, const KeypadSnapshot& before,
                        bool displayTold)
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return {};
    }
    const KeyAction action = kKeypadButtons[static_cast<std::size_t>(index)].action;
    const std::string& display = keypad.display();

    // "12." sounds like "12": a point the key has just put there is said.
    std::string value = spokenValue(display);
    const bool newPoint = action == KeyAction::DecimalPoint && !keypad.state().bError &&
                          display != before.display && display.ends_with('.');
    if (newPoint) {
        value.pop_back();
        value += value.empty() ? "point" : " point";
    }

    std::string changes;
    const bool memoryKey = action == KeyAction::MemoryStore || action == KeyAction::MemoryAdd ||
                           action == KeyAction::MemorySubtract || action == KeyAction::MemoryClear;
    if ((memoryKey || keypad.state().xMemory != before.memory) && !keypad.state().bError) {
        changes = "Memory " + spokenDisplay(memoryText(keypad));
    }
    if (before.invChecked && !keypad.invChecked()) {
        changes = joined(changes, "Inv off");
    }

    if (displayTold) {
        return joined(newPoint ? "point" : "", changes);
    }
    // The display is said when it changed, and whenever nothing else is.
    if (display == before.display && !changes.empty()) {
        return changes;
    }
    return joined(value, changes);
}

std::string spokenRadixClick(const Keypad& keypad, std::int16_t radixBefore)
{
    if (keypad.state().iCurrentRadix == radixBefore && keypad.selectedRadix() != radixBefore) {
        return "Radix unchanged: clear the error first";
    }
    return spokenValue(keypad.display());
}

std::string spokenRefusal(const Keypad& keypad, int index)
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return {};
    }
    const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(index)];
    return std::string(keypad.spokenName(index)) + ": not in " +
           std::string(radixName(decidingRadix(keypad, key))) + " mode";
}

} // namespace vq
