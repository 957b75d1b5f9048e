/*
 * Checks the rounding, truncation, narrowing and overflow-checked arithmetic of integers, mostly
 * at the edges of their ranges. Accepted inputs are compared with exact results; refused ones run
 * inside TexteErreur, whose text must equal the expected message. The general rounding functions
 * are tested against fixed values first, then serve as the reference for the fast inline forms.
 */
#include "runtime/entiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "erreur_attendue.h"

namespace {

const std::string Etendue = "Erreur de vérification d'étendue";
// Conversions report Etendue and arithmetic reports Debordement, so a function raising the wrong
// kind of error fails here too.
const std::string Debordement = "Débordement d'entier";
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infini = std::numeric_limits<double>::infinity();

TEST(ArrondiPairReel, MoitiesVersLeVoisinPair) {
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and taking the floor would
    // give 1, because the sum itself rounds up to 1.0. The values near 4503599627370496 (2^52) are
    // the last doubles that can still hold a half.
    const std::pair<double, double> cas[] = {
        {2.5, 2},     {3.5, 4},      {-2.5, -2},  {-3.5, -4},  {0.5, 0},   {-0.5, 0},   {1.5, 2},
        {2.4, 2},     {2.6, 3},      {-2.6, -3},  {0.49999999999999994, 0}, {-0.49999999999999994, 0},
        {4503599627370495.5, 4503599627370496.0},  {4503599627370494.5, 4503599627370494.0},
        {9007199254740993.0, 9007199254740992.0},  {1e300, 1e300},  {-1e300, -1e300},
    };
    for (const auto& [x, attendu] : cas) {
        SCOPED_TRACE(x);
        // -0.0 equals 0.0 in this comparison, so the sign of a zero result is not checked.
        EXPECT_EQ(ArrondiPairReel(x), attendu);
    }
}

TEST(Arrondi32, DansLEtendueEtAuDela) {
    // The two ends differ because halves go to the even neighbour: -2147483648.5 goes to
    // -2147483648 and stays in range, while 2147483647.5 goes to 2147483648 and leaves it.
    const std::pair<double, int32_t> cas[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.49999999999999994, 0},
        {2147483647.4, 2147483647}, {-2147483648.4, INT32_MIN}, {-2147483648.5, INT32_MIN},
        {2147483646.5, 2147483646},
    };
    for (const auto& [x, attendu] : cas) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Arrondi32(x), attendu);
    }
    // 2147483647.5 rounds to 2147483648, one past the range.
    const double hors[] = {2147483647.5, 2147483648.0, -2147483649.0, -2147483648.6, NaN, Infini, -Infini};
    for (double x : hors) {
        SCOPED_TRACE(x);
        EXPECT_EQ(TexteErreur([&] { Arrondi32(x); }), Etendue);
    }
}

TEST(Arrondi64, LimitesDuType) {
    // -2^63 is exactly a double, but INT64_MAX is not: the double after the largest accepted one
    // is 2^63 itself, refused below.
    EXPECT_EQ(Arrondi64(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(Arrondi64(-2.5), -2);
    EXPECT_EQ(Arrondi64(1e18), 1000000000000000000);
    EXPECT_EQ(TexteErreur([] { Arrondi64(9223372036854775808.0); }), Etendue);
    EXPECT_EQ(TexteErreur([] { Arrondi64(NaN); }), Etendue);
}

TEST(Tronque, VersZero) {
    EXPECT_EQ(Tronque32(-2.7), -2);
    EXPECT_EQ(Tronque32(2.7), 2);
    EXPECT_EQ(Tronque32(-0.9), 0);
    // The range applies to the value once its fraction is dropped, so everything strictly between
    // -2147483649 and 2147483648 is accepted, wider than for Arrondi32.
    EXPECT_EQ(Tronque32(2147483647.9), 2147483647);
    EXPECT_EQ(Tronque32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(TexteErreur([] { Tronque32(2147483648.0); }), Etendue);
    EXPECT_EQ(TexteErreur([] { Tronque32(-2147483649.0); }), Etendue);
    EXPECT_EQ(TexteErreur([] { Tronque32(NaN); }), Etendue);
    // Doubles near 1e15 are 0.125 apart, so the half is really present and really dropped.
    EXPECT_EQ(Tronque64(-1e15 - 0.5), -1000000000000000);
    EXPECT_EQ(TexteErreur([] { Tronque64(-Infini); }), Etendue);
}

// The inline forms give what Arrondi32 and Tronque32 give, range error included, on both sides of the
// point where they leave their fast path.
TEST(ArrondiRapide32, CommeLesFormesGenerales) {
    const double cas[] = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 3.5, 2.4, -2.6, 0.49999999999999994,
                          255.5, 256.5, 4503599627370495.5, 2147483646.5, 2147483646.9, 2147483647.0,
                          2147483647.4, 2147483647.5, 2147483648.0, -2147483647.5, -2147483648.0,
                          -2147483648.4, -2147483648.5, -2147483648.6, -2147483649.0, 1e300, NaN, Infini, -Infini};
    // Turns a result or an error message into text, so that one comparison covers both outcomes.
    // An exception other than Erreur escapes and fails the test.
    auto resultat = [](auto f) {
        try {
            return std::to_string(f());
        } catch (const Erreur& e) {
            return std::string(e.what());
        }
    };
    for (double x : cas) {
        SCOPED_TRACE(x);
        EXPECT_EQ(resultat([&] { return ArrondiRapide32(x); }), resultat([&] { return Arrondi32(x); }));
        // Widening a double to long double is exact, so the long double form must agree with the
        // double one on these values.
        EXPECT_EQ(resultat([&] { return ArrondiRapide32(static_cast<long double>(x)); }),
                  resultat([&] { return Arrondi32(x); }));
        EXPECT_EQ(resultat([&] { return TronqueRapide32(x); }), resultat([&] { return Tronque32(x); }));
    }
}

// An extended sum just off a half rounds on its own value, where a rounding to double first would make it a
// half and send it to the even neighbour.
TEST(ArrondiRapide32, SommeEtendue) {
    // 2.5 + 2^-60 needs 62 significant bits; with the 53 of a double the epsilon would vanish and
    // the cases would become plain halves.
    if (std::numeric_limits<long double>::digits <= 53) GTEST_SKIP() << "long double sans précision étendue";
    const long double epsilon = std::ldexp(1.0L, -60);
    const std::pair<long double, int32_t> cas[] = {
        {0.5L + epsilon, 1}, {2.5L + epsilon, 3}, {2.5L - epsilon, 2}, {-2.5L - epsilon, -3},
        {100.5L, 100},       {101.5L, 102},       {-0.5L + epsilon, 0},
    };
    for (const auto& [x, attendu] : cas) EXPECT_EQ(ArrondiRapide32(x), attendu) << static_cast<double>(x);
}

TEST(VersEntier32, Retrecissement) {
    EXPECT_EQ(VersEntier32(INT32_MIN), INT32_MIN);
    EXPECT_EQ(VersEntier32(INT32_MAX), INT32_MAX);
    // The int64_t operand makes the addition 64-bit; in int, INT32_MAX + 1 would overflow before
    // reaching the function.
    EXPECT_EQ(TexteErreur([] { VersEntier32(int64_t{INT32_MAX} + 1); }), Etendue);
    EXPECT_EQ(TexteErreur([] { VersEntier32(int64_t{INT32_MIN} - 1); }), Etendue);
}

TEST(ArithmetiqueVerifiee, ResultatsEtDebordements) {
    EXPECT_EQ(Ajouter(INT32_MAX - 1, 1), INT32_MAX);
    EXPECT_EQ(Soustraire(INT32_MIN + 1, 1), INT32_MIN);
    // The product is exactly -2^31, the lowest value; the same factors with a positive sign give
    // 2^31 and must be refused.
    EXPECT_EQ(Multiplier(-65536, 32768), INT32_MIN);
    EXPECT_EQ(Diviser(-7, 2), -3);  // toward zero
    EXPECT_EQ(Diviser(7, -2), -3);
    EXPECT_EQ(Diviser(INT32_MIN, 1), INT32_MIN);

    EXPECT_EQ(TexteErreur([] { Ajouter(INT32_MAX, 1); }), Debordement);
    EXPECT_EQ(TexteErreur([] { Ajouter(INT32_MIN, -1); }), Debordement);
    EXPECT_EQ(TexteErreur([] { Soustraire(INT32_MIN, 1); }), Debordement);
    // The result would be 2^31: the lowest value has no positive counterpart, which is also why
    // multiplying or dividing it by -1 overflows.
    EXPECT_EQ(TexteErreur([] { Soustraire(0, INT32_MIN); }), Debordement);
    EXPECT_EQ(TexteErreur([] { Multiplier(65536, 32768); }), Debordement);
    EXPECT_EQ(TexteErreur([] { Multiplier(INT32_MIN, -1); }), Debordement);
    EXPECT_EQ(TexteErreur([] { Diviser(INT32_MIN, -1); }), Debordement);
    EXPECT_EQ(TexteErreur([] { Diviser(1, 0); }), "Division par zéro");
    EXPECT_EQ(TexteErreur([] { Diviser(0, 0); }), "Division par zéro");
}

}  // namespace
