#include "fuzz/fuzz_support.h"
#include "keypad/keypad_state.h"

#include <cstdint>
#include <string>

// The keypad driven by any sequence of presses, typed characters, radix, angle and Inv clicks and
// reopenings. After every event the state must be sound: no "inf" or "nan" on the display, an
// error flag exactly when a red "ERROR - " text is shown, and "C" always back to a black "0.".
namespace {

// Each event takes two bytes. A display can hold a 2-million-letter numeral that every key reads
// again, so the time limit holds per event (one key press), and the events per input are capped.
constexpr std::size_t kMaxEvents = 64;

void checkSound(const vq::Keypad& keypad)
{
    // The spellings a printed infinity or not-a-number takes; a plain find keeps a display of
    // millions of letters cheap to check.
    for (const char* word : {"inf", "Inf", "INF", "nan", "NaN", "NAN"}) {
        FUZZ_CHECK(keypad.display().find(word) == std::string::npos);
    }
    const bool errorText = keypad.display().starts_with("ERROR - ");
    FUZZ_CHECK(keypad.state().bError == errorText);
    FUZZ_CHECK((keypad.displayColour() == vq::kDisplayRed) == errorText);
    FUZZ_CHECK(keypad.displayColour() == vq::kDisplayRed ||
               keypad.displayColour() == vq::kDisplayBlack);
    const auto& state = keypad.state();
    FUZZ_CHECK(state.iMathFunction >= vq::kNoOperation && state.iMathFunction <= vq::kPower);
    FUZZ_CHECK(state.iCurrentRadix >= vq::kRadixRoman && state.iCurrentRadix <= vq::kRadixBin);
    FUZZ_CHECK(state.iDegRadGrad >= vq::kAngleDeg && state.iDegRadGrad <= vq::kAngleGrad);
    for (int i = 0; i < vq::kKeypadButtonCount; ++i) {
        FUZZ_CHECK(keypad.enabled(i) == vq::kKeypadButtons[i].enabledIn(state.iCurrentRadix));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vq::Keypad keypad;
    for (std::size_t event = 0; event + 1 < size && event / 2 < kMaxEvents; event += 2) {
        const SlowInputGuard guard;
        const std::uint8_t kind = data[event];
        const std::uint8_t value = data[event + 1];
        switch (kind % 8) {
        case 0:
        case 1:
        case 2:
            keypad.dispatch(value % vq::kKeypadButtonCount);
            break;
        case 3:
        case 4:
            if (const auto button = keypad.keyButton(value)) {
                keypad.dispatch(*button);
            }
            break;
        case 5:
            keypad.clickRadix(static_cast<std::int16_t>(value % 7)); // 0 and 6 are no modes
            break;
        case 6:
            keypad.clickAngle(static_cast<std::int16_t>(value % 5));
            break;
        default:
            if (value == 255) {
                keypad.load(); // close and reopen
            } else {
                keypad.clickInv(value % 2 == 1);
            }
            break;
        }
        checkSound(keypad);
    }
    keypad.dispatch(vq::KeyAction::ClearAll);
    checkSound(keypad);
    FUZZ_CHECK(keypad.display() == "0." && !keypad.state().bError &&
               keypad.displayColour() == vq::kDisplayBlack);
    return 0;
}
