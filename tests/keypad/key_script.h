#pragma once

#include "keypad/keypad_state.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>

namespace vq::test {

inline bool isDigitKey(int index)
{
    const std::string_view caption = kKeypadButtons[static_cast<std::size_t>(index)].caption;
    return index <= 10 || (caption.size() == 1 && caption[0] >= '0' && caption[0] <= '9');
}

inline int keyWithCaption(std::string_view caption, bool digit)
{
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        if (isDigitKey(i) == digit &&
            kKeypadButtons[static_cast<std::size_t>(i)].caption == caption) {
            return i;
        }
    }
    ADD_FAILURE() << "no key " << caption;
    return -1;
}

// Plays a key script. A character is a digit key (so C and X are digits), or one of + - * / = .;
// "[caption]" presses the other key of that caption ("[C]" clears all, "[1/X]"); "{Hex}" clicks
// a radix or angle option; "~" clicks "Inv"; "<text>" pastes the text. Blanks only separate.
inline void press(Keypad& k, std::string_view script)
{
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == ' ') {
            continue;
        }
        if (c == '~') {
            k.clickInv(!k.invChecked());
        } else if (c == '<') {
            const std::size_t end = script.find('>', i);
            k.TryPaste(script.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '[' || c == '{') {
            const std::size_t end = script.find(c == '[' ? ']' : '}', i);
            const std::string_view name = script.substr(i + 1, end - i - 1);
            i = end;
            if (c == '[') {
                k.dispatch(keyWithCaption(name, false));
                continue;
            }
            const std::string_view options[] = {"Rom", "Hex", "Dec", "Oct",
                                                "Bin", "Deg", "Rad", "Grad"};
            const auto found = std::find(std::begin(options), std::end(options), name);
            ASSERT_NE(found, std::end(options)) << name;
            const auto code = static_cast<std::int16_t>(found - std::begin(options) + 1);
            if (code <= kRadixBin) {
                k.clickRadix(code);
            } else {
                k.clickAngle(static_cast<std::int16_t>(code - kRadixBin));
            }
        } else if (c == '*') {
            k.dispatch(33);
        } else {
            const std::string_view key(&script[i], 1);
            k.dispatch(
                keyWithCaption(key, std::string_view("+-/=.").find(c) == std::string_view::npos));
        }
    }
}

// Types characters through the keyboard map.
inline void type(Keypad& k, std::string_view characters)
{
    for (const char c : characters) {
        if (const auto index = k.keyButton(static_cast<unsigned char>(c))) {
            k.dispatch(*index);
        }
    }
}

} // namespace vq::test
