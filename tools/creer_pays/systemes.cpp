/*
 * Builds the set of strings that describes a Lambert projection, either from a known name or from
 * eight typed numbers, and checks its ellipsoid. Both routes fill the same SystemeCible: one CRS
 * string for the projection library, and separate texts for the country file. The two must
 * describe the same projection, so a change to one needs the matching change to the other. Bad
 * input leaves by an Erreur, whereas an unfamiliar ellipsoid only yields a warning text.
 */
#include "systemes.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"
#include "runtime/zones_ntf.h"

namespace {

// Kept as text because SystemeCible carries its ellipsoid values as strings;
// AvertissementEllipsoide parses them back.
constexpr const char* DemiGrandAxeGrs80 = "6378137";
constexpr const char* ExcentriciteGrs80 = "0.0818191910428";

// The zones differ in their angles and offsets but share the Paris meridian and the Clarke
// ellipsoid, which are therefore filled in here.
SystemeCible Systeme(const ZoneNtf& zone) {
    SystemeCible s;
    s.Crs = zone.Epsg;
    s.NomProjection = zone.NomProjection;
    s.Angle1 = zone.Angle1;
    s.Angle2 = zone.Angle2;
    s.Angle3 = zone.Angle3;
    s.Angle4 = MeridienParisNtf;
    s.Parametre1 = zone.Parametre1;
    s.Parametre2 = zone.Parametre2;
    s.DemiGrandAxe = DemiGrandAxeClarke;
    s.Excentricite = ExcentriciteClarke;
    return s;
}

// Seventeen significant digits let any double be read back unchanged. 42.75 is exact in binary and
// stays "42.75", but 46.1 becomes "46.100000000000001".
std::string Nombre(double x) {
    char tampon[40];
    std::snprintf(tampon, sizeof tampon, "%.17g", x);
    return tampon;
}

}  // namespace

// Written by hand and quoted in the error messages, so it must follow any change to the names
// SystemeNomme takes.
std::string NomsSystemes() { return "LAMB2E, LAMB93, LAMB1, LAMB3, LAMB4, CC42 à CC50"; }

SystemeCible SystemeNomme(std::string_view nom) {
    const std::string cle = MajusculesAscii(nom);
    for (const ZoneNtf& zone : ZonesNtf)
        if (cle == zone.Code) return Systeme(zone);
    if (cle == "LAMB93")
        return {"EPSG:2154", "Lambert 93", "49", "46.5", "44", "3", "700000", "6600000", DemiGrandAxeGrs80,
                ExcentriciteGrs80};
    // The parallels lie 0.75 degrees either side of the origin latitude. CC42 gives EPSG:3942,
    // parallels 42.75 and 41.25, and a false northing of (42 - 41) * 1000000 + 200000 = 1200000.
    if (cle.size() == 4 && cle.compare(0, 2, "CC") == 0 && cle[2] == '4' && cle[3] >= '2' && cle[3] <= '9') {
        const int n = 40 + (cle[3] - '0');
        return {"EPSG:39" + std::to_string(n), "Lambert CC" + std::to_string(n), Nombre(n + 0.75),
                std::to_string(n), Nombre(n - 0.75), "3", "1700000",
                std::to_string((n - 41) * 1000000 + 200000), DemiGrandAxeGrs80, ExcentriciteGrs80};
    }
    // Stands apart because the test above requires a '4' as third character.
    if (cle == "CC50")
        return {"EPSG:3950", "Lambert CC50", "50.75", "50", "49.25", "3", "1700000", "9200000",
                DemiGrandAxeGrs80, ExcentriciteGrs80};
    if (cle.starts_with("UTM"))
        throw Erreur("Système « " + std::string(nom) + " » impossible : le fichier pays ne décrit que des projections "
                     "coniques conformes de Lambert (sa chaîne de définition n'a ni zone ni facteur d'échelle), "
                     "UTM n'y a pas de place ; choisissez l'un de " + NomsSystemes() + " ou --lambert");
    throw Erreur("Système inconnu : « " + std::string(nom) + " » (systèmes connus : " + NomsSystemes() + ")");
}

SystemeCible SystemeLambert(std::string_view parametres) {
    const std::string attendu =
        "L'option --lambert attend huit nombres séparés par des virgules : LAT0,LAT1,LAT2,LON0,X0,Y0,A,E";
    std::vector<std::string> champs;
    for (std::string_view champ : Decouper(parametres, ',')) champs.emplace_back(SansBlancs(champ, " "));
    // Must come before the loop, which indexes exactly eight fields.
    if (champs.size() != 8) throw Erreur(attendu + " (« " + std::string(parametres) + " »)");
    double v[8];
    for (int i = 0; i < 8; ++i) {
        try {
            v[i] = TexteVersReel(champs[i]);
        } catch (const Erreur&) {
            throw Erreur(attendu + " (« " + champs[i] + " » n'est pas un nombre)");
        }
    }
    const double lat0 = v[0], lat1 = v[1], lat2 = v[2], lon0 = v[3], a = v[6], e = v[7];
    // Strict bounds exclude the poles, and a NaN fails the comparisons, so it is refused too.
    auto latitude = [](double l) { return l > -90 && l < 90; };
    if (!latitude(lat0) || !latitude(lat1) || !latitude(lat2) || !(lon0 >= -180 && lon0 <= 180))
        throw Erreur("Paramètres Lambert incorrects : latitudes entre -90 et 90, méridien entre -180 et 180");
    // With parallels such as 45 and -45 the cone flattens into a cylinder and its constant becomes
    // zero, which the conic formulas divide by.
    if (lat1 + lat2 == 0) throw Erreur("Paramètres Lambert incorrects : parallèles symétriques de part et d'autre de l'équateur");
    if (!(a > 0) || !(e >= 0 && e < 1))
        throw Erreur("Paramètres Lambert incorrects : demi-grand axe positif, excentricité de 0 à moins de 1");
    // The country file keeps the values as typed; PROJ gets the numbers as read, nothing else of the text.
    SystemeCible s;
    s.Crs = "+proj=lcc +lat_0=" + Nombre(lat0) + " +lat_1=" + Nombre(lat1) + " +lat_2=" + Nombre(lat2) +
            " +lon_0=" + Nombre(lon0) + " +x_0=" + Nombre(v[4]) + " +y_0=" + Nombre(v[5]) + " +a=" + Nombre(a) +
            " +e=" + Nombre(e) + " +units=m +no_defs +type=crs";
    s.NomProjection = "Lambert";
    // The typed order differs from the field order: "46.5,44,49,3,..." puts 46.5 in Angle2, 44 in
    // Angle3 and 49 in Angle1.
    s.Angle2 = champs[0];
    s.Angle3 = champs[1];
    s.Angle1 = champs[2];
    s.Angle4 = champs[3];
    s.Parametre1 = champs[4];
    s.Parametre2 = champs[5];
    s.DemiGrandAxe = champs[6];
    s.Excentricite = champs[7];
    return s;
}

std::string AvertissementEllipsoide(const SystemeCible& s) {
    struct Ellipsoide {
        double DemiGrandAxe, DemiPetitAxe;
    };
    static constexpr Ellipsoide connus[] = {
        {6378249.2, 6356515.0},            // Clarke 1880 (IGN)
        {6378137.0, 6356752.314140356},    // GRS 80
        {6378137.0, 6356752.314245179},    // WGS 84
    };
    const double a = TexteVersReel(s.DemiGrandAxe), e = TexteVersReel(s.Excentricite);
    // The semi-minor axis follows from b = a * sqrt(1 - e²). A sphere of radius 6378137 (e = 0)
    // gets b = 6378137, some 21 km from the GRS 80 value, and so draws the warning.
    const double b = a * std::sqrt(1 - e * e);
    for (const Ellipsoide& connu : connus)
        if (std::fabs(a - connu.DemiGrandAxe) <= 0.5 && std::fabs(b - connu.DemiPetitAxe) <= 0.5) return {};
    return "Attention : l'ellipsoïde de ce système (demi-grand axe " + s.DemiGrandAxe + ", excentricité " +
           s.Excentricite + ") n'est ni Clarke 1880 (IGN), ni GRS 80, ni WGS 84 ; la bibliothèque de conversion "
           "ne le connaît pas et le mode converti de la calculatrice ne fonctionnera pas avec ce pays";
}
