// Exact conversions between numbers and text, independent of the C locale (full stop as decimal separator).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whole number: optional leading spaces, optional sign, decimal digits or "$" and hexadecimal digits,
// nothing after them, within the 32-bit signed range.
// Raises "'texte' n'est pas une valeur entière correcte" otherwise.
int32_t TexteVersEntier(std::string_view texte);

// Decimal number: optional spaces, optional sign, digits with an optional full stop and fraction, an optional
// exponent (E or e, optional sign, digits), optional spaces; at least one digit or the full stop.
// Raises "'texte' n'est pas une valeur en virgule flottante correcte" otherwise, and for a value beyond
// the double range.
double TexteVersReel(std::string_view texte);

// Fixed notation with two decimals, rounded halves away from zero on the exact value of x
// (80.125 gives "80.13"), "-" in front when negative, no digit grouping.
std::string ReelVersTexte2Decimales(double x);

// The error texts of the two conversions.
std::string TexteErreurEntier(std::string_view texte);
std::string TexteErreurReel(std::string_view texte);
