// Coordinates typed in the X and Y fields of a geographic system: the reading of their written forms must
// give a finite value or the number error, never a crash; a form written with the degree sign, read into
// a packed unit, never has minutes or seconds of 60 or more; any value reads back. The input's first byte
// chooses the axis (bit 0) and the unit (the other bits, modulo 5); the rest is the typed text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/angles.h"
#include "runtime/erreurs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    if (taille < 1) return 0;
    const int axe = (donnees[0] & 1) + 1;
    const int32_t unite = (donnees[0] >> 1) % 5;
    const std::string texte(reinterpret_cast<const char*>(donnees + 1), taille - 1);
    (void)EstFormeEcrite(texte);
    try {
        const double valeur = LireAngleEcrit(texte, axe, unite);
        if (!std::isfinite(valeur)) __builtin_trap();
        if ((texte.find("°") != std::string::npos || texte.find("º") != std::string::npos) &&
            MinutesOuSecondesHorsLimite(valeur, unite))
            __builtin_trap();
        if (AngleLisible(valeur, axe, unite).empty()) __builtin_trap();
    } catch (const Erreur&) {
        // Not a coordinate: the user gets the number error.
    }
    // Whatever double the input's bytes make reads back, NaN and infinities included.
    if (taille >= 9) {
        double brut;
        std::memcpy(&brut, donnees + 1, sizeof brut);
        (void)MinutesOuSecondesHorsLimite(brut, unite);
        if (AngleLisible(brut, axe, unite).empty()) __builtin_trap();
    }
    return 0;
}
