// The model's own system, named by its whole definition string.
#include <algorithm>
#include <cmath>

#include "kartoza_test.h"
#include "runtime/zones_ntf.h"

using namespace kartoza_test;

namespace {

using Definitions = SystemesCharges;

// The semi-minor axis as the program writes it: a × √(1 − e²) with two decimals.
std::string DemiPetitAxe(double a, double e) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.2f", a * std::sqrt(1 - e * e));
    return texte;
}

// A definition built from country-file values the way the program builds it (Angle2, Angle3, Angle1, Angle4).
std::string Definition(const std::string& nom, const std::string& angle1, const std::string& angle2,
                       const std::string& angle3, const std::string& angle4, const std::string& parametre1,
                       const std::string& parametre2) {
    return "!DEM=" + nom + ",4,NTF,-1,6378249.2," + DemiPetitAxe(6378249.2, 0.08248325676) + "," + angle2 + "d," +
           angle3 + "d," + angle1 + "d," + angle4 + "d," + parametre1 + "," + parametre2;
}

// The same with the values of an NTF zone as the country builder writes them.
std::string Definition(const std::string& nom, std::string_view code) {
    const ZoneNtf& z = *std::find_if(std::begin(ZonesNtf), std::end(ZonesNtf),
                                     [&](const ZoneNtf& zone) { return zone.Code == code; });
    auto texte = [](std::string_view v) { return std::string(v); };
    return Definition(nom, texte(z.Angle1), texte(z.Angle2), texte(z.Angle3), texte(MeridienParisNtf),
                      texte(z.Parametre1), texte(z.Parametre2));
}

TEST_F(Definitions, LaChaineDuProgrammeEstCelleAttendue) {
    EXPECT_EQ(Definition("Lambert II \xE9tendu", "LAMB2E"), DefinitionLambert2Etendu);
}

TEST_F(Definitions, LesZonesNTFDuFichierPaysDonnentLesMemesPointsQueLeurSysteme) {
    // Country-file values of the usual NTF Lambert zones, tangent cones written with their two secant
    // parallels, central meridian that of Paris; the name only has to begin with "Lambert", letter case aside.
    struct Zone {
        const char* systeme;
        std::string definition;
        double x, y;
    };
    const Zone zones[] = {
        {"30-LAMB1", Definition("Lambert I", "LAMB1"), 620000, 1150000},
        {"31-LAMB2E", DefinitionLambert2Etendu, 870000, 2010000},
        {"31-LAMB2E", Definition("LAMBERT 2 \xE9tendu", "LAMB2E"), 380000, 1820000},
        {"32-LAMB3", Definition("lambert III", "LAMB3"), 900000, 3150000},
        {"33-LAMB4", Definition("Lambert IV", "LAMB4"), 580000, 4200000},
    };
    for (const Zone& zone : zones) {
        for (const char* autre : {"10-WGS84", "11-RGF93", "12-NTF"}) {
            Resultat attendu = Convertir(zone.x, zone.y, zone.systeme, M, AUCUNE, autre, DEG, GREENWICH);
            Resultat obtenu = Convertir(zone.x, zone.y, zone.definition, M, AUCUNE, autre, DEG, GREENWICH);
            ASSERT_EQ(attendu.Code, 0);
            ASSERT_EQ(obtenu.Code, 0) << zone.definition;
            EXPECT_NEAR(obtenu.X, attendu.X, 1e-8) << zone.systeme << " " << autre;  // about a millimetre
            EXPECT_NEAR(obtenu.Y, attendu.Y, 1e-8) << zone.systeme << " " << autre;
        }
        for (const char* autre : {"20-LAMB93", "41-UTM31N", "31-LAMB2E"}) {
            Resultat attendu = Convertir(zone.x, zone.y, zone.systeme, M, AUCUNE, autre, M, AUCUNE);
            Resultat obtenu = Convertir(zone.x, zone.y, zone.definition, M, AUCUNE, autre, M, AUCUNE);
            ASSERT_EQ(obtenu.Code, 0) << zone.definition;
            EXPECT_NEAR(obtenu.X, attendu.X, 1e-3) << zone.systeme << " " << autre;
            EXPECT_NEAR(obtenu.Y, attendu.Y, 1e-3) << zone.systeme << " " << autre;
        }
    }
}

TEST_F(Definitions, UnPointGPSVaDansLeSystemeDuModeleEtRevient) {
    // As the program does it: a cave in WGS 84 decimal degrees into the model's system, in metres.
    Resultat modele = Convertir(45.0, 5.5, "10-WGS84", DEG, GREENWICH, DefinitionLambert2Etendu, M, AUCUNE);
    Resultat lambert = Convertir(45.0, 5.5, "10-WGS84", DEG, GREENWICH, "31-LAMB2E", M, AUCUNE);
    ASSERT_EQ(modele.Code, 0);
    EXPECT_NEAR(modele.X, lambert.X, 1e-3);
    EXPECT_NEAR(modele.Y, lambert.Y, 1e-3);
    Resultat retour = Convertir(modele.X, modele.Y, DefinitionLambert2Etendu, M, AUCUNE, "10-WGS84", DEG, GREENWICH);
    EXPECT_NEAR(retour.X, 45.0, 1e-9);
    EXPECT_NEAR(retour.Y, 5.5, 1e-9);
    // The model's system to itself is the identity.
    Resultat meme = Convertir(812345.678, 2012345.678, DefinitionLambert2Etendu, M, AUCUNE, DefinitionLambert2Etendu,
                              KM, AUCUNE);
    EXPECT_NEAR(meme.X, 812.345678, 1e-9);
    EXPECT_NEAR(meme.Y, 2012.345678, 1e-9);
}

TEST_F(Definitions, UnModeleSurLEllipsoideDeRGF93PrendRGF93) {
    // Lambert 93 written by the program: the datum field says NTF, the axes are those of GRS 80.
    const std::string lambert93 = "!DEM=Lambert 93,4,NTF,-1,6378137," + DemiPetitAxe(6378137, 0.0818191910428) +
                                  ",46.5d,44d,49d,3d,700000,6600000";
    for (const auto& [x, y] : {std::pair{700000.0, 6600000.0}, std::pair{950000.0, 6350000.0}}) {
        Resultat attendu = Convertir(x, y, "20-LAMB93", M, AUCUNE, "10-WGS84", DEG, GREENWICH);
        Resultat obtenu = Convertir(x, y, lambert93, M, AUCUNE, "10-WGS84", DEG, GREENWICH);
        ASSERT_EQ(obtenu.Code, 0);
        EXPECT_NEAR(obtenu.X, attendu.X, 1e-9);
        EXPECT_NEAR(obtenu.Y, attendu.Y, 1e-9);
    }
    // The datum named RGF93 or WGS84 is taken as well.
    const std::string wgs = "!DEM=Lambert,4,WGS84,-1,6378137,6356752.31,46.5d,44d,49d,3d,700000,6600000";
    EXPECT_EQ(Convertir(700000, 6600000, wgs, M, AUCUNE, "10-WGS84", DEG, GREENWICH).Code, 0);
}

TEST_F(Definitions, UneDefinitionFautiveEchoueEtLaissePasserLaSuivante) {
    const std::string bonne = DefinitionLambert2Etendu;
    auto remplacer = [&](const std::string& ancien, const std::string& nouveau) {
        std::string texte = bonne;
        texte.replace(texte.find(ancien), ancien.size(), nouveau);
        return texte;
    };
    const std::string cas[] = {
        "!DEM=",
        "!DEM",
        "DEM=Lambert II,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,2.337229167d,600000,2200000",
        remplacer("Lambert II \xE9tendu", "Mercator"),
        remplacer("Lambert II \xE9tendu", "Lamber"),
        remplacer("Lambert II \xE9tendu", "Lambert, II"),  // a comma in the name shifts every field
        remplacer(",2200000", ""),
        bonne + ",0",
        remplacer("NTF", "ED50"),
        remplacer("6378249.2", "abc"),
        remplacer("6378249.2", ""),
        remplacer("6378249.2", "1e400"),
        remplacer("6378249.2", "6378137"),           // no known ellipsoid has these axes
        remplacer("6356515.00", "6400000"),          // b > a
        remplacer("46.8d", "46.8"),                  // no "d"
        remplacer("46.8d", "46.8 d x"),
        remplacer("46.8d", "95d"),
        remplacer("45.898918889d", "-47.696014444d"),  // parallels symmetric about the equator: no cone
        remplacer("2.337229167d", "nand"),
        remplacer("2.337229167d", "400d"),
        remplacer("600000", "6e5x"),
        remplacer(",2200000", ",inf"),
        bonne + std::string(5000, ' '),
        std::string("!DEM=") + std::string(100000, ','),
    };
    for (const std::string& definition : cas) {
        Resultat r = Convertir(600000, 2200000, definition, M, AUCUNE, "10-WGS84", DEG, GREENWICH);
        EXPECT_NE(r.Code, 0) << definition.substr(0, 120);
        EXPECT_TRUE(std::isnan(r.X) && std::isnan(r.Y)) << definition.substr(0, 120);
        Resultat inverse = Convertir(46.8, 2.3, "10-WGS84", DEG, GREENWICH, definition, M, AUCUNE);
        EXPECT_NE(inverse.Code, 0) << definition.substr(0, 120);
    }
    EXPECT_EQ(Convertir(600000, 2200000, bonne, M, AUCUNE, "10-WGS84", DEG, GREENWICH).Code, 0);
    // Blanks around the fields are tolerated, as the country file keeps values as written.
    EXPECT_EQ(Convertir(600000, 2200000, remplacer(",46.8d,", ", 46.8d ,"), M, AUCUNE, "10-WGS84", DEG, GREENWICH).Code,
              0);
}

}  // namespace
