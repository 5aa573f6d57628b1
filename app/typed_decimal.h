#pragma once

#include "app/decimal_key.h"

#include <QKeyEvent>
#include <QLocale>

namespace vq {

// The character a key event types as the calculators take it, by the locale's decimal separator
// (the default locale: the person's, from LC_NUMERIC or LANG); 0 when it types no one character.
inline char32_t typedCharacter(const QKeyEvent& event)
{
    if (event.text().size() != 1) {
        return 0;
    }
    const QString separator = QLocale().decimalPoint();
    return decimalKeyCharacter(event.text().front().unicode(),
                               event.modifiers().testFlag(Qt::KeypadModifier),
                               separator.size() == 1 ? separator.front().unicode() : U'.');
}

} // namespace vq
