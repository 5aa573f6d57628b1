/*
 * Builds the texts a screen reader hears after keypad presses, radix clicks and refused keys, from
 * the keypad's state alone. A caller takes snapshot() before a press and passes it to
 * spokenPress() after, which compares display, memory, Inv and the pending operation to decide
 * what changed. memoryText() writes the memory as the current mode would, and radixName() names
 * the mode in refusals. Parts are combined with joined(), so an empty part never leaves a stray
 * comma.
 */
#include "keypad/spoken_keypad.h"

#include "app/math_error.h"
#include "app/number_text.h"
#include "keypad/radix_codecs.h"

namespace vq {
namespace {

// Only two non-empty parts get a comma: ("12", "Memory 60") gives "12, Memory 60", while ("", "Inv
// off") gives "Inv off".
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

// The keys that every mode leaves enabled although only decimal mode gives them an effect.
bool inertInMode(KeyAction action, std::int16_t radix)
{
    return (action == KeyAction::DecimalPoint || action == KeyAction::ChangeSign) &&
           radix != kRadixDec;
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
    const KeypadVariables& s = keypad.state();
    // Pending needs no error, an operation chosen and bFirstNum set; "=" with it false is spoken
    // as "Nothing to calculate".
    return {keypad.display(), s.xMemory, keypad.invChecked(),
            !s.bError && s.bFirstNum && s.iMathFunction != kNoOperation};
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
    // Decimal mode has no case here, the writers give "" below 1, and an overflow was cleared
    // above, so all of these fall back to the decimal text, or "" when even that fails.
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
    // Checked first, so an inert key never reads the display; while an error shows, the error
    // display is spoken rather than a refusal.
    if (!keypad.state().bError && inertInMode(action, keypad.state().iCurrentRadix)) {
        return spokenRefusal(keypad, index);
    }

    // "12." sounds like "12": a point the key has just put there is said.
    std::string value = spokenValue(display);
    const bool newPoint = action == KeyAction::DecimalPoint && !keypad.state().bError &&
                          display != before.display && display.ends_with('.');
    if (newPoint) {
        // The last character of the spoken value is replaced by "point"; when nothing remains,
        // "point" stands without a leading space.
        value.pop_back();
        value += value.empty() ? "point" : " point";
    }

    std::string changes;
    const bool memoryKey = action == KeyAction::MemoryStore || action == KeyAction::MemoryAdd ||
                           action == KeyAction::MemorySubtract || action == KeyAction::MemoryClear;
    // The memory is not spoken while an error shows, even after a memory key.
    if ((memoryKey || keypad.state().xMemory != before.memory) && !keypad.state().bError) {
        changes = "Memory " + spokenDisplay(memoryText(keypad));
    }
    if (before.invChecked && !keypad.invChecked()) {
        changes = joined(changes, "Inv off");
    } else if (action == KeyAction::ClearAll && keypad.invChecked()) {
        changes = joined(changes, "Inv still on"); // C leaves it, and the next function inverts
    }
    if (action == KeyAction::Equals && !before.pending && !keypad.state().bError) {
        // Capitalised when it opens the text, lower case after a comma.
        changes =
            joined(changes, changes.empty() ? "Nothing to calculate" : "nothing to calculate");
    }

    if (displayTold) {
        // The result may be empty when neither a new point nor any change is to be said.
        return joined(newPoint ? "point" : "", changes);
    }
    // The display is said when it changed, and whenever nothing else is.
    if (display == before.display && !changes.empty()) {
        return changes;
    }
    return joined(value, changes);
}

std::string spokenRadixClick(const Keypad& keypad, std::int16_t requested)
{
    if (keypad.state().iCurrentRadix != requested) {
        // The mode differs from the one asked for only when the keypad refused the change.
        return std::string(kRadixRefused);
    }
    return spokenValue(keypad.display());
}

std::string spokenRefusal(const Keypad& keypad, int index)
{
    if (index < 0 || index >= kKeypadButtonCount) {
        return {};
    }
    return std::string(keypad.spokenName(index)) + ": not in " +
           std::string(radixName(keypad.state().iCurrentRadix)) + " mode";
}

} // namespace vq
