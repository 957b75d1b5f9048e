/*
 * Checks the reading of integers and reals from text and the writing of reals with two decimals.
 * Readings must be exact, and a refused text must appear unchanged, in quotes, in the error
 * message. Writing rounds halves away from zero on the exact binary value, which is tested on
 * chosen values and then against printf on pseudo-random ones. One test switches the process's C
 * locale and must restore it before checking anything.
 */
#include "runtime/nombres.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "erreur_attendue.h"

namespace {

struct CasEntier {
    const char* texte;
    int32_t valeur;
};

TEST(TexteVersEntier, FormesAcceptees) {
    // The range applies after the sign: -$80000000 is INT32_MIN, while $80000000 alone is refused
    // in the next test. Length is no limit either, since leading zeros add nothing to the value.
    const CasEntier cas[] = {
        {"600", 600},           {"  -12", -12},         {"+7", 7},
        {"$1F", 31},            {"$1f", 31},            {"-$10", -16},
        {"0", 0},               {"-0", 0},              {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"$7FFFFFFF", 2147483647},
        {"-$80000000", INT32_MIN},  {"00000000000000000000042", 42},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(TexteVersEntier(c.texte), c.valeur);
    }
}

TEST(TexteVersEntier, FormesRefuseesAvecLeTexteDansLeMessage) {
    // Blanks are accepted only as spaces in front: "600 " and a leading tab are refused, unlike
    // the trailing spaces that TexteVersReel takes.
    const char* cas[] = {
        "600 ",  "",     " ",     "12a",  "$",    "2147483648", "-2147483649", "$80000000", "$100000000",
        "1.5",   "0x10", "+",     "-",    "+-1",  "--1",        "1 2",         "$G",        "\t5",
        "12$",   "99999999999999999999",
    };
    for (const char* texte : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(TexteErreur([&] { TexteVersEntier(texte); }),
                  "'" + std::string(texte) + "' n'est pas une valeur entière correcte");
    }
}

struct CasReel {
    const char* texte;
    double valeur;  // the compiler's correctly rounded reading of the same literal
};

TEST(TexteVersReel, FormesAccepteesLuesExactement) {
    const CasReel cas[] = {
        {"1e3", 1e3},
        {" 12.5 ", 12.5},
        {"-0.5", -0.5},
        {".5", .5},
        {"5.", 5.},
        {"1E-2", 1E-2},
        {"+3", 3},
        {"1e+5", 1e+5},
        {"0.1", 0.1},
        {"0.30000000000000004", 0.30000000000000004},
        {"6378388.0", 6378388.0},
        {"0.0818191910428", 0.0818191910428},
        // Halfway between two doubles: the even one.
        {"9007199254740993", 9007199254740993.0},
        {"1.7976931348623157e308", DBL_MAX},
        {"2.2250738585072014E-308", DBL_MIN},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"  -7.25e-1  ", -0.725},
        {".", 0.0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        // Exact equality on purpose: a reading one unit off in the last place must fail.
        EXPECT_EQ(TexteVersReel(c.texte), c.valeur);
    }
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(TexteVersReel("-0")));
}

TEST(TexteVersReel, FormesRefuseesAvecLeTexteDansLeMessage) {
    // Includes forms that the C library's strtod takes, such as inf, nan and 0x10, and values
    // beyond the largest double.
    const char* cas[] = {
        "12,5", "", " ", "abc", "1e", "1.2.3", "e5", "1e+", "1 2", "--1", "+-1", "-", "+",
        "inf", "nan", "0x10", "1e5.5", "1.5e3x", "$10", "1e400", "-1e400",
    };
    for (const char* texte : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(TexteErreur([&] { TexteVersReel(texte); }),
                  "'" + std::string(texte) + "' n'est pas une valeur en virgule flottante correcte");
    }
}

TEST(TexteVersReel, SousLeMinimumLuCommeZeroAuDelaDuMaximumRefuse) {
    // A value too small for a double reads as zero, whichever way it is written; a value too large is an
    // error, whichever way it is written.
    std::string petit = "0." + std::string(400, '0') + "1";
    std::string grand = "1" + std::string(400, '0');
    // The last one is 1e-324, less than half the smallest subnormal (about 4.94e-324), so its
    // nearest double is zero.
    const std::string petits[] = {"1e-400", "-1e-400", petit, petit + "e-5", "0.0001e-320"};
    for (const auto& texte : petits) {
        SCOPED_TRACE(texte.substr(0, 20));
        EXPECT_EQ(TexteVersReel(texte), 0.0);
    }
    // The whole value decides, not the digits or the exponent alone: "1000e306" is 1e309 and grand
    // with e-10 is 1e390, both above about 1.8e308, while grand with e-100 comes back to 1e300 and
    // is read.
    const std::string grands[] = {"1e400", grand, grand + "e-10", "1000e306", grand + "." + std::string(10, '0')};
    for (const auto& texte : grands) {
        SCOPED_TRACE(texte.substr(0, 20));
        EXPECT_EQ(TexteErreur([&] { TexteVersReel(texte); }),
                  "'" + texte + "' n'est pas une valeur en virgule flottante correcte");
    }
    // Just inside the range from the other side of the exponent.
    EXPECT_EQ(TexteVersReel(grand + "e-100"), 1e300);
}

TEST(TexteVersReel, IndependantDeLaLocaleC) {
    const char* noms[] = {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "de_DE.UTF-8"};
    // Copied into a string because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    const char* trouvee = nullptr;
    for (const char* nom : noms)
        if (std::setlocale(LC_NUMERIC, nom)) {
            trouvee = nom;
            break;
        }
    // Leaving here needs no restoring: a setlocale call that fails does not change the locale.
    if (!trouvee) GTEST_SKIP() << "aucune locale à virgule décimale installée";
    char essai[16];
    std::snprintf(essai, sizeof essai, "%.1f", 12.5);
    // The results are collected under the comma locale and checked only once the old one is back;
    // an ASSERT that returned earlier would leave the comma to the tests that follow.
    double lu = 0, refus = 0;
    std::string texteRefus, ecrit;
    lu = TexteVersReel("12.5");
    texteRefus = TexteErreur([&] { refus = TexteVersReel("12,5"); });
    ecrit = ReelVersTexte2Decimales(80.125);
    std::setlocale(LC_NUMERIC, avant.c_str());
    ASSERT_STREQ(essai, "12,5") << trouvee;  // the locale really uses the comma
    EXPECT_EQ(lu, 12.5);
    EXPECT_EQ(texteRefus, "'12,5' n'est pas une valeur en virgule flottante correcte");
    EXPECT_EQ(ecrit, "80.13");
}

struct CasTexte {
    double valeur;
    const char* texte;
};

TEST(ReelVersTexte2Decimales, ArrondiSurLaValeurBinaireExacte) {
    const CasTexte cas[] = {
        {80.125, "80.13"},  // exactly 80.125: away from zero, where printf gives 80.12
        {80.0, "80.00"},
        {-80.125, "-80.13"},
        {0.125, "0.13"},
        {0.375, "0.38"},
        {-1.005, "-1.00"},  // binary -1.00499999999999989...
        {1.115, "1.11"},    // binary 1.11499999999999999...
        {2.675, "2.67"},    // binary 2.67499999999999982...
        {99.995, "100.00"}, // binary 99.99500000000000454...
        {-99.995, "-100.00"},
        {9.999, "10.00"},
        {0.005, "0.01"},    // binary 0.00500000000000000010...
        {0.0, "0.00"},
        {6356515.0, "6356515.00"},
        {6356911.946127947, "6356911.95"},
        {4503599627370495.5, "4503599627370495.50"},
        {1e20, "100000000000000000000.00"},
        {-123456789012.345, "-123456789012.35"},  // binary -123456789012.34500122...
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(ReelVersTexte2Decimales(c.valeur), c.texte);
    }
    // The largest double has 309 integer digits, all written out.
    std::string max = ReelVersTexte2Decimales(DBL_MAX);
    // The 3 added characters are the point and two decimals, both zero since a double this large
    // is an integer.
    EXPECT_EQ(max.size(), 309u + 3u);
    EXPECT_EQ(max.substr(0, 6), "179769");
    EXPECT_EQ(max.substr(max.size() - 3), ".00");
}

TEST(ReelVersTexte2Decimales, UneValeurArrondieAZeroNaPasDeSigne) {
    const double cas[] = {-0.001, -0.0, -0.004999, -1e-300};
    for (double x : cas) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ReelVersTexte2Decimales(x), "0.00");
    }
    EXPECT_EQ(ReelVersTexte2Decimales(-0.005), "-0.01");  // binary -0.00500000000000000010...
}

TEST(ReelVersTexte2Decimales, CommePrintfHorsDesMilieuxExacts) {
    // printf rounds the exact binary value correctly, ties to even; the two can differ only on an exact
    // tie, which for two decimals is a value whose eighths are odd (x.125, x.375, x.625, x.875).
    std::mt19937_64 alea(12345);
    // The generator has a fixed seed, but the standard leaves this distribution's algorithm to the
    // library, so the values may differ between platforms.
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    int milieux = 0;
    for (int i = 0; i < 20000; ++i) {
        // The scale runs from 2^-10 to 2^49, so x goes from values that print as zero to about
        // 2.8e14 in magnitude.
        double echelle = std::ldexp(1.0, static_cast<int>(alea() % 60) - 10);
        double x = (fraction(alea) - 0.5) * echelle;
        if (i % 4 == 0) x = std::round(x * 8) / 8;  // many exact ties
        char attendu[512];
        std::snprintf(attendu, sizeof attendu, "%.2f", x);
        std::string texte = attendu;
        double huitiemes = x * 8;
        // Multiplying by 8 is exact, being a power of two. 0.375 gives 3, odd, so a tie; 0.25
        // gives 2, even, and already has two decimals.
        bool milieu = huitiemes == std::trunc(huitiemes) && std::fmod(huitiemes, 2) != 0;
        if (milieu) {
            if (std::fabs(x) > 1e9) continue;  // x + 0.001 below would not be exact enough
            ++milieux;
            // Away from zero: the printed value moves one hundredth outward when printf went to even.
            char loin[512];
            // The nudge takes the value just past the tie without reaching the next one: 0.125,
            // which printf writes 0.12, becomes 0.126 and gives 0.13.
            std::snprintf(loin, sizeof loin, "%.2f", x + (x > 0 ? 0.001 : -0.001));
            texte = loin;
        }
        // printf keeps the sign of a negative value that rounds to zero; ReelVersTexte2Decimales
        // drops it.
        if (texte == "-0.00") texte = "0.00";
        // Stops at the first mismatch rather than reporting thousands; hexfloat shows the exact
        // binary value to reproduce it.
        ASSERT_EQ(ReelVersTexte2Decimales(x), texte) << std::hexfloat << x;
    }
    // Makes sure the tie branch was really exercised; without it, a change to the draw above could
    // leave only ordinary values tested.
    EXPECT_GT(milieux, 1000);
}

}  // namespace
