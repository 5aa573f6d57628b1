#pragma once

// The numeric keypad's decimal key types the keyboard layout's decimal separator: "," on German
// and most European layouts, "." elsewhere. Whatever it types, it means the decimal point.
namespace vq {

// The character a calculator takes for a typed one: the decimal point for either separator from
// the numeric keypad, the character itself otherwise (the main row's "," stays a comma).
char32_t decimalKeyCharacter(char32_t typed, bool onNumericKeypad) noexcept;

} // namespace vq
