// Checked 32-bit arithmetic and the conversions from floating point to whole numbers.
#pragma once

#include <cstdint>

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
