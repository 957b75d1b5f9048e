#include "entiers.h"

#include <cmath>

double ArrondiPairReel(double x) {
    double bas = std::floor(x);
    double ecart = x - bas;
    if (ecart > 0.5) return bas + 1.0;
    if (ecart < 0.5) return bas;
    return std::fmod(bas, 2.0) == 0.0 ? bas : bas + 1.0;
}

namespace {
// Whether x lies in the range of a signed integer of the given width (2^(bits-1) is exact in double).
bool DansEtendue(double x, int bits) {
    double limite = std::ldexp(1.0, bits - 1);
    return x >= -limite && x < limite;  // false for NaN
}
}  // namespace

int32_t Arrondi32(double x) {
    double r = ArrondiPairReel(x);
    if (!DansEtendue(r, 32)) LeverEtendue();
    return static_cast<int32_t>(r);
}
int64_t Arrondi64(double x) {
    double r = ArrondiPairReel(x);
    if (!DansEtendue(r, 64)) LeverEtendue();
    return static_cast<int64_t>(r);
}
int32_t Tronque32(double x) {
    double r = std::trunc(x);
    if (!DansEtendue(r, 32)) LeverEtendue();
    return static_cast<int32_t>(r);
}
int64_t Tronque64(double x) {
    double r = std::trunc(x);
    if (!DansEtendue(r, 64)) LeverEtendue();
    return static_cast<int64_t>(r);
}
int32_t VersEntier32(int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) LeverEtendue();
    return static_cast<int32_t>(v);
}
