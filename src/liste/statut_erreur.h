// The red rule of the cave list: which errors are shown in red, in the grid and on the map.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/nombres.h"

// An error whose magnitude is over this many metres is shown in red.
inline constexpr int32_t LimiteErreur = 100;

// How a cave's error is shown: beyond LimiteErreur either way (red), within it (black), or no value (grey).
enum class StatutCavite { Ecart, Accord, SansValeur };

inline StatutCavite StatutErreur(int64_t erreur) {
    return std::llabs(erreur) > LimiteErreur ? StatutCavite::Ecart : StatutCavite::Accord;
}

// The status of an error cell's text: a whole number is judged by the rule, anything else (empty, not a
// number) has no value.
inline StatutCavite StatutErreur(std::string_view erreur) {
    if (erreur.empty()) return StatutCavite::SansValeur;
    try {
        return StatutErreur(TexteVersEntier(erreur));
    } catch (...) {
        return StatutCavite::SansValeur;
    }
}
