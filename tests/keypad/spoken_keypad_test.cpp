#include "key_script.h"
#include "keypad/spoken_keypad.h"

#include <gtest/gtest.h>

namespace vq {
namespace {

using test::keyWithCaption;
using test::press;

struct PressCase
{
    std::string_view before; // key script played first
    std::string_view key;    // the caption of the key whose press is heard
    bool digit;
    bool displayTold; // the focus has just moved to the display
    std::string_view heard;
};

TEST(SpokenKeypad, APressIsHeardWithWhatTheDisplayDoesNotShow)
{
    const PressCase cases[] = {
        {"12", ".", false, false, "12 point"},
        {"", ".", false, false, "point"}, // a new entry starts with the point
        {"12.", "5", true, false, "12.5"},
        {"12.", ".", false, false, "12."}, // a second point is ignored: nothing new to say
        {"5", "+", false, false, "5"},     // nothing changed: the display is said again
        {"60", "MS", false, false, "Memory 60"},
        {"60[MS][CE]5", "M+", false, false, "Memory 65"},
        {"60[MS][CE]5", "M-", false, false, "Memory 55"},
        {"60[MS]", "MC", false, false, "Memory 0"},
        {"60[MS]", "MR", false, false, "60"},
        {"60[MS]", "C", false, false, "0., Memory 0"},
        {"{Hex}FF", "MS", false, false, "Memory FF"},
        {"~.5", "Sin", false, false, "30, Inv off"},
        {"12", ".", false, true, "point"},
        {"60", "MS", false, true, "Memory 60"},
        {"~.5", "Sin", false, true, "Inv off"},
        {"5", "X^2", false, true, ""}, // the screen reader reads the display by itself
        {"2~", "Sin", false, false, "ERROR - Invalid argument"},
        // Keys every mode leaves enabled say why they do nothing, as when typed.
        {"{Hex}F", ".", false, false, "Decimal point: not in Hex mode"},
        {"{Rom}X", ".", false, true, "Decimal point: not in Roman mode"},
        {"{Oct}7", "+/-", false, true, "Change sign: not in Octal mode"},
        {"~5", "C", false, false, "0., Inv still on"},
        {"~5[MS]", "C", false, true, "Memory 0, Inv still on"},
        // "=" with nothing pending must not sound like a result.
        {"2+3=", "=", false, false, "Nothing to calculate"},
        {"7", "=", false, true, "Nothing to calculate"},
        {"1*1", "=", false, false, "1"},
        {"5+", "=", false, false, "10"},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + std::string(c.key));
        Keypad k;
        press(k, c.before);
        const KeypadSnapshot before = snapshot(k);
        const int index = keyWithCaption(c.key, c.digit);
        k.dispatch(index);
        EXPECT_EQ(spokenPress(k, index, before, c.displayTold), c.heard);
    }
}

TEST(SpokenKeypad, ALongDisplayAndMemoryAreHeardCounted)
{
    Keypad k;
    press(k, "2147483647[MS]{Rom}");
    ASSERT_EQ(k.display().size(), 2147490U);
    const KeypadSnapshot before = snapshot(k);
    const int store = keyWithCaption("MS", false);
    k.dispatch(store);
    const std::string heard = spokenPress(k, store, before, false);
    EXPECT_EQ(heard, "Memory 2147483 times M DCXLVII, 2147490 characters");
}

TEST(SpokenKeypad, RadixClicksAndRefusedKeysSayWhyNothingHappened)
{
    Keypad k;
    press(k, "255");
    k.clickRadix(kRadixHex);
    EXPECT_EQ(spokenRadixClick(k, kRadixHex), "FF");
    EXPECT_EQ(spokenRefusal(k, *characterKey('s')), "Sine: not in Hex mode");
    press(k, "[C]");
    k.clickRadix(kRadixOct);
    EXPECT_EQ(spokenRadixClick(k, kRadixOct), "blank"); // zero has no octal text
    press(k, "{Hex}FF");
    k.clickRadix(kRadixBin);
    EXPECT_EQ(spokenRefusal(k, *characterKey('2')), "2: not in Binary mode");
    EXPECT_EQ(spokenRefusal(k, *shortcutKey("Ctrl+O")), "Ounces to grams: not in Binary mode");

    press(k, "{Dec}[C]1/0=");
    ASSERT_TRUE(k.state().bError);
    k.clickRadix(kRadixOct);
    EXPECT_EQ(spokenRadixClick(k, kRadixOct), "Radix unchanged: clear the error first");
    // The keys then answer for the mode in force, the one left checked.
    EXPECT_EQ(spokenRefusal(k, *characterKey('a')), "A: not in Decimal mode");
    EXPECT_EQ(angleName(kAngleRad), "Radians");
}

// A keyboard user reaches every key from the display with one key or combination.
TEST(KeyTable, EveryKeyHasACharacterOrAShortcut)
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& key = kKeypadButtons[static_cast<std::size_t>(i)];
        SCOPED_TRACE(key.spokenName);
        EXPECT_FALSE(key.characters.empty() && key.shortcut.empty());
        if (!key.characters.empty()) {
            EXPECT_EQ(characterKey(static_cast<unsigned char>(key.characters[0])), i);
        }
        if (!key.shortcut.empty()) {
            EXPECT_EQ(shortcutKey(key.shortcut), i);
        }
    }
    EXPECT_EQ(characterKey('z'), std::nullopt);
    EXPECT_EQ(shortcutKey("Ctrl+Z"), std::nullopt);
}

} // namespace
} // namespace vq
