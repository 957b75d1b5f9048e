/*
 * Checks the reading of numbers as typed or pasted in French notation: decimal comma or point, and
 * thousands separated by ordinary or non-breaking spaces. Altitudes also take a trailing "m" and
 * are rounded to an integer, with a flag telling so. A refused text must give the message that
 * carries it as typed.
 */
#include "runtime/nombres_francais.h"

#include <gtest/gtest.h>

#include <string>

#include "erreur_attendue.h"
#include "runtime/nombres.h"

namespace {
// As separate literals these join their neighbours at compile time, and digits that follow, as in
// NBSP "519", cannot be taken into the hex escape.
#define NBSP "\xC2\xA0"
#define NNBSP "\xE2\x80\xAF"

TEST(LireReelFrancais, FormesDesTableurs) {
    const struct {
        const char* texte;
        double valeur;
    } cas[] = {
        {"874500,5", 874500.5},
        {" 339 ", 339},
        {"\t339\t", 339},
        {NBSP "339" NNBSP, 339},
        {"864 663", 864663},
        {"2 519 350,25", 2519350.25},
        {"2" NBSP "519" NBSP "350", 2519350},
        {"883" NNBSP "197.3", 883197.3},
        {"-1 000", -1000},
        // What TexteVersReel reads reads the same.
        {"612.5", 612.5},
        {"  -12.5e2 ", -1250},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"+7", 7},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_DOUBLE_EQ(LireReelFrancais(c.texte), c.valeur);
    }
}

TEST(LireReelFrancais, RefusAvecLeTexteTelQuIlEtaitTape) {
    // Past the first group, which has one to three digits, each group needs exactly three: "1234
    // 567", "12 34" and "1 2345" all fail.
    for (const char* texte : {"", " ", "12a", "12 34", "1234 567", "1 2345", "1 234 56", "12 ,5", "1,5 0", "1,2,3",
                              "deux cents", "1 000e3 4", "- 5", "5 m"}) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(TexteErreur([&] { LireReelFrancais(texte); }), TexteErreurReel(texte));
    }
}

TEST(LireAltitudeFrancaise, EntiersDecimauxEtUnite) {
    const struct {
        const char* texte;
        int32_t valeur;
        // True when rounding changed the value: "850,5" gives 850 and true, "850.0" gives 850 and
        // false. Halves go to the even neighbour, so "851.5" gives 852.
        bool arrondie;
    } cas[] = {
        {"850", 850, false},      {" 287 m", 287, false},      {"287m", 287, false},
        {"287" NBSP "m", 287, false}, {"1 250", 1250, false},  {"1" NNBSP "250 m", 1250, false},
        {"850,5", 850, true},     {"851.5", 852, true},        {"-0,4", 0, true},
        {"850.0", 850, false},    {"$1F", 31, false},          {"-2147483648", INT32_MIN, false},
        {"348,7 m", 349, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const TAltitudeLue z = LireAltitudeFrancaise(c.texte);
        EXPECT_EQ(z.Valeur, c.valeur);
        EXPECT_EQ(z.Arrondie, c.arrondie);
    }
    // "2147483647.6" is refused because it rounds to 2147483648, past INT32_MAX.
    for (const char* texte : {"", "m", " m", ".", "348Perte de la Sûre", "2147483648", "2147483647.6", "12 34", "1e10",
                              "85O", "850 mm"}) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(TexteErreur([&] { LireAltitudeFrancaise(texte); }), TexteErreurEntier(texte));
    }
}
}  // namespace
