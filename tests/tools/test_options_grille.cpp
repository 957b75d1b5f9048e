// The country builder's command line, its grid and its target systems.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <proj.h>

#include "creer_pays/grille.h"
#include "creer_pays/options.h"
#include "creer_pays/systemes.h"
#include "erreur_attendue.h"

namespace {

// Arguments that are neither options nor option values are positional: the last one becomes the
// destination and those before it the sources. The first call gives only --pas and --prefixe as
// options, so the checks after it pin the defaults.
TEST(Options, ValeursLuesEtValeursParDefaut) {
    OptionsPays o = AnalyserOptions({"mnt.tif", "sortie", "--pas", "50", "--prefixe", "LUX"});
    EXPECT_EQ(o.Sources, std::vector<std::string>{"mnt.tif"});
    EXPECT_EQ(o.Destination, "sortie");
    EXPECT_EQ(o.Pas, 50);
    EXPECT_EQ(o.Prefixe, "LUX");
    // Without --nom the country takes the tile prefix as its name, hence LUX twice.
    EXPECT_EQ(o.Nom, "LUX");
    // The target system when neither --systeme nor --lambert is given; a changed default would
    // silently move countries built without either option.
    EXPECT_EQ(o.Systeme.Crs, "EPSG:27572");
    EXPECT_FALSE(o.Ecraser);
    EXPECT_EQ(o.Echantillonnage, Reechantillonnage::Bilineaire);
    // Zero stands for exact positions, the same value that "--precision exacte" gives further
    // down.
    EXPECT_EQ(o.EcartPosition, 0);

    // Options may come before, between or after the positional arguments. Here "a.tif" and "b" are
    // separated by --nom and its value, and must still be read as source then destination. The
    // system name is in lower case to show that case does not matter.
    o = AnalyserOptions({"--ecraser", "--systeme", "cc44", "a.tif", "--nom", "Mon pays", "b", "--prefixe", "P_1-",
                         "--pas", "25"});
    EXPECT_EQ(o.Sources, std::vector<std::string>{"a.tif"});
    EXPECT_EQ(o.Destination, "b");
    EXPECT_EQ(o.Pas, 25);
    EXPECT_EQ(o.Prefixe, "P_1-");
    EXPECT_EQ(o.Nom, "Mon pays");
    EXPECT_EQ(o.Systeme.Crs, "EPSG:3944");
    EXPECT_TRUE(o.Ecraser);

    // Several sources before the destination; the sources' system as a code, a GDAL definition or a name.
    o = AnalyserOptions({"a.asc", "dalles", "c.asc", "sortie", "--pas", "25", "--prefixe", "P", "--systeme-source",
                         "2154"});
    EXPECT_EQ(o.Sources, (std::vector<std::string>{"a.asc", "dalles", "c.asc"}));
    EXPECT_EQ(o.Destination, "sortie");
    // A bare number gets the "EPSG:" prefix, so 2154 becomes EPSG:2154.
    EXPECT_EQ(o.SystemeSource, "EPSG:2154");
    // Text that already names its authority is kept as typed, lower case included, while a known
    // system name such as lamb93 is replaced by its EPSG code.
    EXPECT_EQ(AnalyserOptions({"a", "b", "--pas=5", "--prefixe=T", "--systeme-source=epsg:4326"}).SystemeSource,
              "epsg:4326");
    EXPECT_EQ(AnalyserOptions({"a", "b", "--pas=5", "--prefixe=T", "--systeme-source=lamb93"}).SystemeSource,
              "EPSG:2154");
    // With --decrire there is no destination: both positional arguments are sources, and --pas and
    // --prefixe stop being mandatory.
    o = AnalyserOptions({"--decrire", "a.asc", "b.asc"});
    EXPECT_TRUE(o.Decrire);
    EXPECT_EQ(o.Sources, (std::vector<std::string>{"a.asc", "b.asc"}));

    // Order of the eight numbers: latitude of origin, two parallels, central meridian, false
    // easting, false northing, semi-major axis, eccentricity. The space before 45.9 is deliberate:
    // it must be gone from Angle3 below.
    o = AnalyserOptions({"a", "b", "--pas", "5", "--prefixe", "X", "--lambert",
                         "46.8, 45.9,47.7,2.5,600000,2200000,6378137,0.08"});
    EXPECT_EQ(o.Systeme.NomProjection, "Lambert");
    // The numbered angles do not follow the order of the command line: the four values 46.8, 45.9,
    // 47.7, 2.5 land in Angle2, Angle3, Angle1 and Angle4. Swapping two of them would still give a
    // plausible projection, so each is checked.
    EXPECT_EQ(o.Systeme.Angle2, "46.8");  // latitude of origin, then the parallels as given
    EXPECT_EQ(o.Systeme.Angle3, "45.9");
    EXPECT_EQ(o.Systeme.Angle1, "47.7");
    EXPECT_EQ(o.Systeme.Angle4, "2.5");
    EXPECT_EQ(o.Systeme.Parametre1, "600000");
    EXPECT_EQ(o.Systeme.Parametre2, "2200000");
    EXPECT_EQ(o.Systeme.DemiGrandAxe, "6378137");
    EXPECT_EQ(o.Systeme.Excentricite, "0.08");
    // The fields above keep the typed text, but the PROJ string is written from the parsed doubles
    // with 17 significant digits, enough to give back the same double. That is why 46.8 appears as
    // 46.799999999999997 while 2.5, exact in binary, stays short.
    EXPECT_EQ(o.Systeme.Crs,
              "+proj=lcc +lat_0=46.799999999999997 +lat_1=45.899999999999999 +lat_2=47.700000000000003 +lon_0=2.5 "
              "+x_0=600000 +y_0=2200000 +a=6378137 +e=0.080000000000000002 +units=m +no_defs +type=crs");
    // Asking for help must succeed alone, although sources, destination, --pas and --prefixe are
    // all missing.
    EXPECT_TRUE(AnalyserOptions({"--aide"}).Aide);
}

// "--option=valeur" reads as "--option valeur"; the value runs to the end of the argument, "=" included.
TEST(Options, ValeurApresUnEgal) {
    // The same settings are written once as separate arguments and once joined with "=", then
    // checked by a single loop, so the two spellings cannot drift apart. Only the joined list ends
    // with --ecraser, a flag that takes no value.
    const std::vector<std::string> separes = {"a", "b", "--pas", "25", "--prefixe", "X", "--nom", "h=2 km",
                                              "--reechantillonnage", "moyenne", "--precision", "rapide",
                                              "--lambert", "46.8,45.9,47.7,2.5,600000,2200000,6378137,0.08"};
    const OptionsPays s = AnalyserOptions(separes);
    // The split is at the first "=" only: "--nom=h=2 km" gives the option --nom and the value "h=2
    // km".
    const OptionsPays j = AnalyserOptions({"a", "b", "--pas=25", "--prefixe=X", "--nom=h=2 km",
                                           "--reechantillonnage=moyenne", "--precision=rapide",
                                           "--lambert=46.8,45.9,47.7,2.5,600000,2200000,6378137,0.08", "--ecraser"});
    for (const OptionsPays* o : {&s, &j}) {
        EXPECT_EQ(o->Pas, 25);
        EXPECT_EQ(o->Prefixe, "X");
        EXPECT_EQ(o->Nom, "h=2 km");
        EXPECT_EQ(o->Echantillonnage, Reechantillonnage::Moyenne);
        // The word "rapide" is shorthand for an allowed position error of 0.1 m.
        EXPECT_EQ(o->EcartPosition, 0.1);
        EXPECT_EQ(o->Systeme.Excentricite, "0.08");
    }
    EXPECT_EQ(s.Systeme.Crs, j.Systeme.Crs);
    EXPECT_TRUE(j.Ecraser);
    EXPECT_EQ(AnalyserOptions({"a", "b", "--pas=5", "--prefixe=T", "--systeme=lamb93"}).Systeme.Crs, "EPSG:2154");
    // A repeated --precision is accepted and the last one wins: "rapide" sets 0.1, then "exacte"
    // puts it back to 0. A second --systeme is refused instead, as the next test shows.
    EXPECT_EQ(AnalyserOptions({"a", "b", "--pas=5", "--prefixe=T", "--precision", "rapide", "--precision", "exacte",
                               "--reechantillonnage", "bilineaire"})
                  .EcartPosition,
              0);
    // A plain number is also accepted, as an error in metres.
    EXPECT_EQ(AnalyserOptions({"a", "b", "--pas=5", "--prefixe=T", "--precision=0.5"}).EcartPosition, 0.5);
    EXPECT_TRUE(AnalyserOptions({"--help"}).Aide);
}

// Each row holds a complete command line and the exact text the user must see. Close cases are
// kept apart on purpose: "--pas" as last argument lacks a value, whereas "--pas=" has an empty one
// that fails as a number. "-5" and "-2" after an option are read as its value, not as unknown
// options.
TEST(Options, Refus) {
    const std::vector<std::string> base = {"a.tif", "b"};
    // Among the --lambert rows, a decimal comma in "0,08" makes nine fields instead of eight, so
    // the count is what refuses it. Parallels of -10 and 10 are each valid latitudes, but placed
    // symmetrically about the equator they give a cone constant of zero, for which the conic
    // formulas have no solution.
    struct Cas {
        std::vector<std::string> Arguments;
        // Compared whole, accents and « » included, so rewording a message means changing its row
        // here.
        std::string Message;
    } cas[] = {
        {{"a.tif", "--pas", "50", "--prefixe", "T"},
         "Il faut au moins une SOURCE et une DESTINATION, dans cet ordre (--aide pour l'usage)"},
        {{"--decrire", "--pas", "50"}, "Il faut au moins une SOURCE à décrire (--aide pour l'usage)"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--systeme-source", "LAMB7"},
         "Système des sources inconnu : « LAMB7 » (un code EPSG comme 2154, ou l'un de LAMB2E, LAMB93, LAMB1, LAMB3, "
         "LAMB4, CC42 à CC50)"},
        {{"a", "b", "--prefixe", "T"}, "L'option --pas est obligatoire (par exemple --pas 50)"},
        {{"a", "b", "--pas", "50"}, "L'option --prefixe est obligatoire (par exemple --prefixe LUX)"},
        {{"a", "b", "--pas"}, "L'option --pas attend une valeur"},
        {{"a", "b", "--pas", "0", "--prefixe", "T"}, "L'option --pas attend un nombre entier de mètres positif, pas « 0 »"},
        {{"a", "b", "--pas", "-5", "--prefixe", "T"}, "L'option --pas attend un nombre entier de mètres positif, pas « -5 »"},
        {{"a", "b", "--pas", "12.5", "--prefixe", "T"}, "L'option --pas attend un nombre entier de mètres positif, pas « 12.5 »"},
        {{"a", "b", "--pas", "$10", "--prefixe", "T"}, "L'option --pas attend un nombre entier de mètres positif, pas « $10 »"},
        {{"a", "b", "--pas", "50", "--prefixe", "A/B"},
         "Le préfixe des dalles « A/B » ne peut contenir que des lettres sans accent, des chiffres, _ et -"},
        {{"a", "b", "--pas", "50", "--prefixe", "É"},
         "Le préfixe des dalles « É » ne peut contenir que des lettres sans accent, des chiffres, _ et -"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--vite"}, "Option inconnue : « --vite » (--aide pour l'usage)"},
        // The country file's definition string describes Lambert conformal conics only.
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--systeme", "utm31n"},
         "Système « utm31n » impossible : le fichier pays ne décrit que des projections coniques conformes de "
         "Lambert (sa chaîne de définition n'a ni zone ni facteur d'échelle), UTM n'y a pas de place ; choisissez "
         "l'un de LAMB2E, LAMB93, LAMB1, LAMB3, LAMB4, CC42 à CC50 ou --lambert"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--systeme", "CC51"},
         "Système inconnu : « CC51 » (systèmes connus : LAMB2E, LAMB93, LAMB1, LAMB3, LAMB4, CC42 à CC50)"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--systeme", "LAMB93", "--systeme", "LAMB1"},
         "Un seul système cible : --systeme ou --lambert, une fois"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--lambert", "1,2,3,4,5,6,7"},
         "L'option --lambert attend huit nombres séparés par des virgules : LAT0,LAT1,LAT2,LON0,X0,Y0,A,E "
         "(« 1,2,3,4,5,6,7 »)"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--lambert", "46,45,47,3,0,0,6378137,0,08"},
         "L'option --lambert attend huit nombres séparés par des virgules : LAT0,LAT1,LAT2,LON0,X0,Y0,A,E "
         "(« 46,45,47,3,0,0,6378137,0,08 »)"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--lambert", "46,45,47,3,x0,0,6378137,0.08"},
         "L'option --lambert attend huit nombres séparés par des virgules : LAT0,LAT1,LAT2,LON0,X0,Y0,A,E "
         "(« x0 » n'est pas un nombre)"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--lambert", "46,45,95,3,0,0,6378137,0.08"},
         "Paramètres Lambert incorrects : latitudes entre -90 et 90, méridien entre -180 et 180"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--lambert", "0,-10,10,3,0,0,6378137,0.08"},
         "Paramètres Lambert incorrects : parallèles symétriques de part et d'autre de l'équateur"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--lambert", "46,45,47,3,0,0,6378137,1"},
         "Paramètres Lambert incorrects : demi-grand axe positif, excentricité de 0 à moins de 1"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--nom", ""}, "Le nom du pays doit tenir sur une ligne, sans être vide"},
        {{"a", "b", "--pas=", "--prefixe", "T"}, "L'option --pas attend un nombre entier de mètres positif, pas «  »"},
        {{"a", "b", "--pas", "50", "--prefixe="},
         "Le préfixe des dalles «  » ne peut contenir que des lettres sans accent, des chiffres, _ et -"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--ecraser=oui"}, "L'option --ecraser n'attend pas de valeur"},
        {{"--aide=1"}, "L'option --aide n'attend pas de valeur"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--vite=1"}, "Option inconnue : « --vite » (--aide pour l'usage)"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--precision", "lente"},
         "L'option --precision attend exacte, rapide ou un écart en mètres positif, pas « lente »"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--precision", "0"},
         "L'option --precision attend exacte, rapide ou un écart en mètres positif, pas « 0 »"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--precision", "-2"},
         "L'option --precision attend exacte, rapide ou un écart en mètres positif, pas « -2 »"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--precision", "nan"},
         "L'option --precision attend exacte, rapide ou un écart en mètres positif, pas « nan »"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--precision"}, "L'option --precision attend une valeur"},
        {{"a", "b", "--pas", "50", "--prefixe", "T", "--reechantillonnage=cubique"},
         "L'option --reechantillonnage attend bilineaire ou moyenne, pas « cubique »"},
    };
    // Parsing happens inside the lambda so that its error reaches TexteErreur, which hands back
    // the text to compare.
    for (const Cas& c : cas) EXPECT_EQ(TexteErreur([&] { AnalyserOptions(c.Arguments); }), c.Message);
}

// The extent is widened outwards to multiples of the step: at 50 m, -120.5 goes down to -150 and
// 99.9 up to 100, giving 250 / 50 + 1 = 6 points. A flat extent at y = 30 becomes 0 to 50, while
// one already on a multiple, y = 200, keeps a single point.
TEST(Grille, CoinsMultiplesDuPasEtDallesCommeLesCompteLeLecteur) {
    struct Cas {
        double XMin, YMin, XMax, YMax;
        int Pas;
        // Tiles hold 256 points a side and the last one may be partly filled: 256 points need one
        // tile, 257 need two, and 649 need three. The row with 323 × 99 tiles is the largest
        // accepted at 99 rows, and the last row starts on the lowest 32-bit integer, which is
        // still allowed.
        GrillePays Attendue;  // Pas and the point counts aside
    } cas[] = {
        {-120.5, 30, 99.9, 30, 50, {-150, 0, 100, 50, 50, 6, 2, 1, 1}},
        {100, 200, 12900, 200, 50, {100, 200, 12900, 200, 50, 257, 1, 2, 1}},  // 257 points: a second column
        {100, 200, 12850, 12999.99, 50, {100, 200, 12850, 13000, 50, 256, 257, 1, 2}},
        {0, 0, 323 * 256 - 1, 99 * 256 - 1, 1, {0, 0, 82687, 25343, 1, 82688, 25344, 323, 99}},  // 31977 tiles
        {-2147483648.0, 0, -2147483000.0, 10, 1, {-2147483648, 0, -2147483000, 10, 1, 649, 11, 3, 1}},
    };
    for (const Cas& c : cas) {
        const GrillePays g = CalculerGrille(c.XMin, c.YMin, c.XMax, c.YMax, c.Pas);
        const GrillePays& a = c.Attendue;
        EXPECT_EQ(g.XMin, a.XMin);
        EXPECT_EQ(g.YMin, a.YMin);
        EXPECT_EQ(g.XMax, a.XMax);
        EXPECT_EQ(g.YMax, a.YMax);
        // The step must come back unchanged, so it is compared with the input rather than with the
        // expected grid.
        EXPECT_EQ(g.Pas, c.Pas);
        // XMax is printed on failure to tell which row of the table is at fault.
        EXPECT_EQ(g.NbPointsX, a.NbPointsX) << c.XMax;
        EXPECT_EQ(g.NbPointsY, a.NbPointsY);
        EXPECT_EQ(g.NbColonnes, a.NbColonnes) << c.XMax;
        EXPECT_EQ(g.NbLignes, a.NbLignes);
    }
}

// Two separate limits are exercised. 324 × 99 respects the bounds set by tile names but makes
// 32076 tiles, over 32000; 1 × 100 and 677 × 1 are tiny countries whose tiles could not be named.
// The messages also switch between "colonne" and "colonnes", "ligne" and "lignes".
TEST(Grille, Refus) {
    // Shared by three rows: an upper corner one past the largest 32-bit integer, a lower corner of
    // -2147483648.5 that rounds down out of range, and corners of ±2000000000 that each fit
    // although the 4000000000 m between them does not. That last extent would also need far too
    // many columns, so the range must be checked before the tiles are counted.
    const std::string hors = "L'emprise de la source dans le système cible dépasse les coordonnées qu'un fichier pays "
                             "peut contenir (entiers de 32 bits)";
    struct Cas {
        double XMin, YMin, XMax, YMax;
        // The refused step 8388608 times the 256 points of a tile is 2147483648, just past a
        // signed 32-bit integer; 8388607 still fits. A step of 0 has to be stopped before anything
        // is divided by it.
        int Pas;
        std::string Message;
    } cas[] = {
        {0, 0, 324 * 256 - 1, 99 * 256 - 1, 1,
         "Grille trop grande : 324 colonnes × 99 lignes de dalles au pas de 1 m, soit 32076 dalles, plus que les "
         "32000 qu'un pays peut compter. Choisissez un pas plus grand ou une source plus petite."},
        {0, 0, 50, 100 * 256 - 1, 1,
         "Grille trop grande : 1 colonne × 100 lignes de dalles au pas de 1 m, alors que les noms de dalles "
         "permettent au plus 676 colonnes et 99 lignes. Choisissez un pas plus grand ou une source plus petite."},
        {0, 0, 677 * 256 - 1, 0, 1,
         "Grille trop grande : 677 colonnes × 1 ligne de dalles au pas de 1 m, alors que les noms de dalles "
         "permettent au plus 676 colonnes et 99 lignes. Choisissez un pas plus grand ou une source plus petite."},
        {0, 0, 10, 10, 0, "Le pas de la grille doit être un entier positif"},
        {0, 0, 10, 10, 8388608, "Le pas de la grille est trop grand (au plus 8388607)"},
        {0, 0, 2147483648.0, 10, 1, hors},
        {-2147483648.5, 0, 10, 10, 1, hors},
        {-2000000000, 0, 2000000000, 10, 50, hors},
        {0, 0, NAN, 10, 50, "L'emprise de la source n'a pas pu être calculée dans le système cible"},
        {10, 0, 0, 10, 50, "L'emprise de la source n'a pas pu être calculée dans le système cible"},
    };
    // A NaN bound and a minimum above its maximum get the same message, since both mean that the
    // extent could not be computed. NaN compares false with everything, so a simple "min > max"
    // test would let it through.
    for (const Cas& c : cas)
        EXPECT_EQ(TexteErreur([&] { CalculerGrille(c.XMin, c.YMin, c.XMax, c.YMax, c.Pas); }), c.Message);
}

// The country file's values of every named system describe the same projection as its EPSG CRS: both
// project the same points within a tenth of a millimetre.
TEST(Systemes, LesValeursDuFichierPaysDecriventLeSystemeEpsg) {
    const char* noms[] = {"LAMB2E", "LAMB1", "LAMB3", "LAMB4", "LAMB93", "CC42", "CC43", "CC44",
                          "CC45",   "CC46",  "CC47",  "CC48",  "CC49",   "CC50"};
    // One context serves every PROJ object of the test and is destroyed last, after the objects
    // created in it.
    PJ_CONTEXT* contexte = proj_context_create();
    for (const char* nom : noms) {
        const SystemeCible s = SystemeNomme(nom);
        // The EPSG projection as a bare operation (its datum shift left out), longitudes from Greenwich.
        PJ* crs = proj_create(contexte, s.Crs.c_str());
        ASSERT_NE(crs, nullptr) << nom;
        // PROJ keeps ownership of the returned text, which lives with the object; the copy into a
        // std::string is what allows editing it.
        std::string officielle = proj_as_proj_string(contexte, crs, PJ_PROJ_4, nullptr);
        // With +type=crs the string would describe a coordinate system, and proj_trans needs an
        // operation. Removing the marker makes proj_create build the projection itself.
        for (const char* retirer : {" +type=crs", " +no_defs"}) {
            const size_t p = officielle.find(retirer);
            if (p != std::string::npos) officielle.erase(p, std::string(retirer).size());
        }
        const size_t p = officielle.find(" +towgs84=");
        // The search for the end starts at p + 1 because the match begins with a space: from p it
        // would find that same space and erase nothing. If +towgs84 is the last parameter, find
        // returns npos and erase runs to the end of the string.
        if (p != std::string::npos) officielle.erase(p, officielle.find(' ', p + 1) - p);
        // Built only from the fields written to the country file, with the same angle order as
        // --lambert: Angle2 for the origin, Angle3 and Angle1 for the parallels, Angle4 for the
        // meridian. The two strings may differ in form, for instance one parallel with a scale
        // factor against two parallels, so projected points are compared rather than text.
        const std::string fichier = "+proj=lcc +lat_0=" + s.Angle2 + " +lat_1=" + s.Angle3 + " +lat_2=" + s.Angle1 +
                                    " +lon_0=" + s.Angle4 + " +x_0=" + s.Parametre1 + " +y_0=" + s.Parametre2 +
                                    " +a=" + s.DemiGrandAxe + " +e=" + s.Excentricite + " +units=m";
        PJ* a = proj_create(contexte, officielle.c_str());
        PJ* b = proj_create(contexte, fichier.c_str());
        ASSERT_NE(a, nullptr) << officielle;
        ASSERT_NE(b, nullptr) << fichier;
        const double lat0 = std::stod(s.Angle2), lon0 = std::stod(s.Angle4);
        // Nine points around each system's own origin, on both sides of it in latitude and
        // longitude, so that a wrong parallel or meridian shows up as well as a wrong offset.
        for (double dlat : {-1.2, 0.0, 0.9})
            for (double dlon : {-3.0, 0.4, 2.5}) {
                // A bare projection takes radians, longitude first.
                const PJ_COORD g = proj_coord(proj_torad(lon0 + dlon), proj_torad(lat0 + dlat), 0, 0);
                const PJ_COORD xa = proj_trans(a, PJ_FWD, g), xb = proj_trans(b, PJ_FWD, g);
                EXPECT_NEAR(xa.xy.x, xb.xy.x, 1e-4) << nom << " " << dlat << " " << dlon;
                EXPECT_NEAR(xa.xy.y, xb.xy.y, 1e-4) << nom << " " << dlat << " " << dlon;
            }
        proj_destroy(a);
        proj_destroy(b);
        proj_destroy(crs);
    }
    proj_context_destroy(contexte);
    // The lookup ignores case here too, and the readable name is separate from the short code.
    EXPECT_EQ(SystemeNomme("lamb2e").NomProjection, "Lambert II étendu");
    EXPECT_EQ(SystemeNomme("LAMB93").NomProjection, "Lambert 93");
    EXPECT_EQ(SystemeNomme("CC50").NomProjection, "Lambert CC50");
}

// The ellipsoids the conversion library takes, as PROJ gives them for the geographic systems it builds on
// (NTF, RGF93, WGS 84), pass without a warning; others get one.
TEST(Systemes, AvertissementPourUnEllipsoideQueLaConversionIgnore) {
    for (const char* nom : {"LAMB2E", "LAMB1", "LAMB3", "LAMB4", "LAMB93", "CC42", "CC50"})
        EXPECT_EQ(AvertissementEllipsoide(SystemeNomme(nom)), "") << nom;

    // Passes through the text form a user would type, with only the ellipsoid varying. Ten
    // decimals for the axis and fifteen for the eccentricity keep rounding far below the
    // differences tested.
    auto lambert = [](double a, double e) {
        char parametres[200];
        std::snprintf(parametres, sizeof parametres, "46.8,45.9,47.7,2.5,600000,2200000,%.10f,%.15f", a, e);
        return SystemeLambert(parametres);
    };
    PJ_CONTEXT* contexte = proj_context_create();
    for (const char* crs : {"EPSG:4275", "EPSG:4171", "EPSG:4326"}) {
        PJ* geographique = proj_create(contexte, crs);
        // This returns a new object, to be destroyed separately from the geographic system it came
        // from.
        PJ* ellipsoide = proj_get_ellipsoid(contexte, geographique);
        double a = 0, b = 0, inverse = 0;
        int calcule = 0;
        ASSERT_TRUE(proj_ellipsoid_get_parameters(contexte, ellipsoide, &a, &b, &calcule, &inverse)) << crs;
        // PROJ gives the two semi-axes while the option wants the eccentricity, hence e = sqrt(1 -
        // (b/a)²).
        const double e = std::sqrt(1 - (b / a) * (b / a));
        // The values have been recomputed and rounded to text, so the check must allow a tiny
        // difference, yet an axis 0.6 m longer has to trigger the warning. Axis and eccentricity
        // are altered one at a time to prove that both are examined.
        EXPECT_EQ(AvertissementEllipsoide(lambert(a, e)), "") << crs;
        EXPECT_NE(AvertissementEllipsoide(lambert(a + 0.6, e)), "") << crs;
        EXPECT_NE(AvertissementEllipsoide(lambert(a, e * 1.0001)), "") << crs;  // the semi-minor axis 4 m off
        proj_destroy(ellipsoide);
        proj_destroy(geographique);
    }
    proj_context_destroy(contexte);
    // An unfamiliar ellipsoid is accepted by SystemeLambert and only warned about; the message
    // repeats both numbers as they were typed.
    EXPECT_EQ(AvertissementEllipsoide(SystemeLambert("46.8,45.9,47.7,2.5,600000,2200000,6377397.155,0.0816968312")),
              "Attention : l'ellipsoïde de ce système (demi-grand axe 6377397.155, excentricité 0.0816968312) n'est "
              "ni Clarke 1880 (IGN), ni GRS 80, ni WGS 84 ; la bibliothèque de conversion ne le connaît pas et le "
              "mode converti de la calculatrice ne fonctionnera pas avec ce pays");
}

}  // namespace
