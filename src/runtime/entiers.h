// Checked 32-bit arithmetic and the conversions from floating point to whole numbers.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "erreurs.h"

// Sum, difference and product of two 32-bit integers; "Débordement d'entier" when the result does not fit.
inline int32_t Ajouter(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) LeverDebordement();
    return r;
}
inline int32_t Soustraire(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) LeverDebordement();
    return r;
}
inline int32_t Multiplier(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) LeverDebordement();
    return r;
}
// Integer division truncating toward zero; "Division par zéro" for b = 0.
inline int32_t Diviser(int32_t a, int32_t b) {
    if (b == 0) LeverDivisionParZero();
    if (a == INT32_MIN && b == -1) LeverDebordement();
    return a / b;
}

// Nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), as a double.
double ArrondiPairReel(double x);

// Rounded (halves to even) or truncated toward zero; "Erreur de vérification d'étendue" outside the range
// of the result type, NaN included.
int32_t Arrondi32(double x);
int64_t Arrondi64(double x);
int32_t Tronque32(double x);
int64_t Tronque64(double x);

// Narrows a 64-bit value; "Erreur de vérification d'étendue" when it does not fit 32 bits.
int32_t VersEntier32(int64_t v);

// Arrondi32 and Tronque32 inline, for the altitude lookups: the same results and the same range error, without
// library calls while the value lies inside the 32-bit range (values near or beyond its limits, and NaN, take
// the general path). ArrondiRapide32 also rounds a long double, an extended sum, without passing through double.
template <typename Reel>
    requires std::is_same_v<Reel, double> || std::is_same_v<Reel, long double>
[[gnu::noinline]] int32_t ArrondiHorsPlage32(Reel x);

template <typename Reel>
    requires std::is_same_v<Reel, double> || std::is_same_v<Reel, long double>
[[gnu::always_inline]] inline int32_t ArrondiRapide32(Reel x) {
    const Reel m = x < 0 ? -x : x;
    if (m < Reel{2147483647.0}) {
        if constexpr (std::numeric_limits<Reel>::digits == 53 && FLT_EVAL_METHOD == 0) {
            // Adding and removing 2^52 rounds to a whole number in the default mode (halves to even).
            constexpr double Aimant = 4503599627370496.0;
            const double r = (m + Aimant) - Aimant;
            return static_cast<int32_t>(x < 0 ? -r : r);
        } else {
            // The extended sum: its fraction after truncation is exact whatever precision the machine (or
            // an emulator) gives long double. Bitwise operators keep it free of mispredicted branches.
            const int64_t entier = static_cast<int64_t>(m);
            const Reel ecart = m - static_cast<Reel>(entier);
            const int64_t r =
                entier + static_cast<int64_t>((ecart > Reel{0.5}) | ((ecart == Reel{0.5}) & ((entier & 1) != 0)));
            return static_cast<int32_t>(x < 0 ? -r : r);
        }
    }
    return ArrondiHorsPlage32(x);
}

// The values near or beyond the limits of the 32-bit range, and NaN, out of line.
template <typename Reel>
    requires std::is_same_v<Reel, double> || std::is_same_v<Reel, long double>
int32_t ArrondiHorsPlage32(Reel x) {
    // Whole after rounding, and so exact in double for the range check.
    const Reel bas = std::floor(x), ecart = x - bas;
    const Reel r = ecart > Reel{0.5} || (ecart == Reel{0.5} && std::fmod(bas, Reel{2}) != 0) ? bas + 1 : bas;
    return Arrondi32(static_cast<double>(r));
}

inline int32_t TronqueRapide32(double x) {
    if (x > -2147483648.0 && x < 2147483648.0) return static_cast<int32_t>(x);
    return Tronque32(x);
}
