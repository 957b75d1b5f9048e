#include "runtime/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "erreur_attendue.h"
#include "runtime/nombres.h"

namespace {

using namespace unites_angle;

TEST(LireAngleEcrit, FormesLuesDansChaqueUnite) {
    struct Cas {
        const char* texte;
        int axe;
        int32_t unite;
        double valeur;
    };
    const Cas cas[] = {
        // The same latitude written four ways, read in decimal degrees.
        {"49°36'41.76\"", 1, DegresDecimaux, 49.6116},
        {"N 49° 36′ 41,76″", 1, DegresDecimaux, 49.6116},
        {"49°36’41.76’’N", 1, DegresDecimaux, 49.6116},
        {"49º36'41.76''  n", 1, DegresDecimaux, 49.6116},
        // Packed in the two packed units: DD.MMSSss and DD.MMmmmm.
        {"49°36'41.76\"", 1, DegresMinutesSecondes, 49.364176},
        {"49°36.696'", 1, DegresMinutesSecondes, 49.364176},
        {"49.6116°", 1, DegresMinutesSecondes, 49.364176},
        {"49°36'41.76\"", 1, DegresMinutes, 49.36696},
        // Minutes without their sign after the degrees, seconds after the minutes.
        {"49°36", 1, DegresMinutes, 49.36},
        {"49°36'41", 1, DegresMinutesSecondes, 49.3641},
        // South and west are negative; O (ouest) and W both; a sign in front as well.
        {"49°30' S", 1, DegresDecimaux, -49.5},
        {"6°13'19\" O", 2, DegresMinutesSecondes, -6.1319},
        {"W 6.5°", 2, DegresDecimaux, -6.5},
        {"-6°30'", 2, DegresDecimaux, -6.5},
        {"E6°30'", 2, DegresDecimaux, 6.5},
        // A number alone with a letter: the number in the unit, the letter its sign.
        {"49.5116 N", 1, DegresMinutesSecondes, 49.5116},
        {"6.1319 o", 2, DegresDecimaux, -6.1319},
        // Grades and radians from degrees.
        {"90°", 1, Grades, 100},
        {"180° E", 2, Radians, 3.141592653589793},
        // Beyond 90 degrees is the converter's business, not the reading's.
        {"91°N", 1, DegresDecimaux, 91},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_TRUE(EstFormeEcrite(c.texte));
        EXPECT_NEAR(LireAngleEcrit(c.texte, c.axe, c.unite), c.valeur, 1e-12);
    }
}

TEST(LireAngleEcrit, FormesRefuseesAvecLeMessageDesNombres) {
    struct Cas {
        const char* texte;
        int axe;
    };
    const Cas cas[] = {
        {"49°61'", 1},          // minutes of 60 or more
        {"49°30'60\"", 1},      // seconds likewise
        {"49°36'41.76\" E", 1}, // a longitude's letter on the latitude
        {"N 6°", 2},            // and the other way round
        {"-49° S", 1},          // a sign and a letter
        {"N 49° S", 1},         // two letters
        {"49.5°36'", 1},        // decimals before the last part
        {"49°'", 1},            // half-typed
        {"°36'", 1},
        {"49° 36' 41\" 12", 1}, // a fourth part
        {"49'36°", 1},          // parts out of order
        {"49°36\"", 1},         // seconds without minutes
        {"49°36''", 1},
        {"49 36 N", 1},         // two numbers without signs
        {"N", 1},
        {"°", 1},
        {"49.°", 1},
        {"1e3°", 1},
        {"  ", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(TexteErreur([&] { LireAngleEcrit(c.texte, c.axe, DegresDecimaux); }), TexteErreurReel(c.texte));
    }
}

TEST(EstFormeEcrite, LesNombresSimplesNEnSontPas) {
    for (const char* texte : {"49.6116", "-6.1319", "1e3", "1E3", " 12 ", "", "12,5"}) {
        SCOPED_TRACE(texte);
        EXPECT_FALSE(EstFormeEcrite(texte));
    }
}

TEST(AngleLisible, ValeurRelueDansSonUnite) {
    struct Cas {
        double valeur;
        int axe;
        int32_t unite;
        const char* texte;
    };
    const Cas cas[] = {
        {49.5116, 1, DegresMinutesSecondes, "49°51'16\" N"},
        {49.364176, 1, DegresMinutesSecondes, "49°36'41.76\" N"},
        {-6.1319, 2, DegresMinutesSecondes, "6°13'19\" O"},
        // Minutes of 60 or more shown as read: what the user must see.
        {49.6116, 1, DegresMinutesSecondes, "49°61'16\" N"},
        {49.3641, 1, DegresMinutes, "49°36.41' N"},
        {49.6116, 1, DegresDecimaux, "49.6116° N"},
        {6.1319, 2, DegresDecimaux, "6.1319° E"},
        {-0.0, 2, DegresDecimaux, "0° E"},
        {55.124, 1, Grades, "55.124 gr N"},
        {-0.5, 1, Radians, "0.5 rad S"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(AngleLisible(c.valeur, c.axe, c.unite), c.texte);
    }
}

TEST(MinutesOuSecondesHorsLimite, SeulementDansLesUnitesPackees) {
    struct Cas {
        double valeur;
        int32_t unite;
        bool hors;
    };
    const Cas cas[] = {
        {49.6116, DegresMinutesSecondes, true},  {49.5960, DegresMinutesSecondes, true},
        {49.5959, DegresMinutesSecondes, false}, {-49.6116, DegresMinutesSecondes, true},
        {49.6116, DegresMinutes, true},          {49.5999, DegresMinutes, false},
        {49.6116, DegresDecimaux, false},        {NAN, DegresMinutesSecondes, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.valeur);
        EXPECT_EQ(MinutesOuSecondesHorsLimite(c.valeur, c.unite), c.hors);
    }
}

}  // namespace
