// Numbers as French spreadsheets and users write them: blanks around, thousands separated by a space, a
// no-break space (U+00A0) or a narrow no-break space (U+202F), a decimal comma or full stop. Every form that
// TexteVersReel and TexteVersEntier read still reads the same. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

// A decimal number; raises "'texte' n'est pas une valeur en virgule flottante correcte", the text as typed.
// Thousands groups must have three digits each after the first group ("2 519 350", not "25 19").
double LireReelFrancais(std::string_view texte);

// A recorded altitude in whole metres: a whole number (decimal, or "$" and hexadecimal digits) or a decimal
// one rounded to the nearest metre with halves to the even one, optionally followed by " m".
struct TAltitudeLue {
    int32_t Valeur = 0;
    bool Arrondie = false;  // the text had a fraction, which the rounding dropped
};
// Raises "'texte' n'est pas une valeur entière correcte", the text as typed, for anything else and for a
// value outside the 32-bit signed range.
TAltitudeLue LireAltitudeFrancaise(std::string_view texte);
