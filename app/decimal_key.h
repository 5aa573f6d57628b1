#pragma once

// The decimal point has three keys: "." on the main row; the numeric keypad's decimal key, which
// types the layout's separator ("," on German and most European layouts, "." elsewhere); and,
// where the person's locale writes decimals with a comma, the main row's "," as well. Whatever
// they type, they mean the point the calculators read.
namespace vq {

// The character a calculator takes for a typed one: the decimal point for either separator from
// the numeric keypad and for the locale's own decimal separator (localeDecimal, "," in German)
// from anywhere; the character itself otherwise, so that under a locale writing "." the main
// row's "," stays a comma.
char32_t decimalKeyCharacter(char32_t typed, bool onNumericKeypad, char32_t localeDecimal) noexcept;

} // namespace vq
