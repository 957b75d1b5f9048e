// Conversions between the listed systems: published reference values, cs2cs, the units and prime meridians,
// and the failures.
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "kartoza_test.h"

using namespace kartoza_test;

namespace {

using Conversions = SystemesCharges;

// Lambert II étendu against Lambert 93 and RGF93, from PROJ's own test data (values computed by other means
// than PROJ, through the NTF grid; one point of it, far outside France, is left out). The geographic values
// are the RGF93 coordinates of the same points in that data, in packed degrees.minutes seconds (latitude,
// longitude).
struct PointReference {
    // Lambert II étendu easting and northing, in metres.
    double X2E, Y2E;
    double X93, Y93;
    // 50.2359771845 reads as 50° 23' 59.771845", about 50.39994 in decimal degrees. The sign
    // covers the whole value: -3.5749405145 is 3° 57' 49.405145" west.
    double LatitudeDMS, LongitudeDMS;
};
// The fourth point is the projection's false origin, (600000, 2200000), at latitude 52 grades or
// 46.8° in NTF. Its latitude here is 46° 47' 59.80" rather than 46° 48' because RGF93 is another
// datum.
constexpr PointReference PointsReference[] = {
    {600000.0000, 2600545.4523, 652760.737, 7033791.243, 50.2359771845, 2.2011423924},
    {135638.3592, 2418760.4094, 187194.062, 6855928.882, 48.3559712172, -3.5749405145},
    {998137.3947, 2413822.2844, 1049052.258, 6843776.562, 48.3559783256, 7.4412143980},
    {600000.0000, 2200000.0000, 649398.872, 6633524.191, 46.4759802984, 2.2011495198},
    {311552.5340, 1906457.4840, 358799.172, 6342652.486, 44.0559825188, -1.1548924060},
    {960488.4138, 1910172.8812, 1007068.686, 6340907.237, 44.0600051702, 6.5012227649},
    {600000.0000, 1699510.8340, 645204.279, 6133556.746, 42.1800082444, 2.2011775473},
};

TEST_F(Conversions, Lambert2EtenduVersLambert93EtRetourSelonLesValeursPubliees) {
    for (const PointReference& p : PointsReference) {
        Resultat l93 = Convertir(p.X2E, p.Y2E, "31-LAMB2E", M, AUCUNE, "20-LAMB93", M, AUCUNE);
        ASSERT_EQ(l93.Code, 0);
        EXPECT_NEAR(l93.X, p.X93, 0.001) << p.X2E << " " << p.Y2E;
        EXPECT_NEAR(l93.Y, p.Y93, 0.001) << p.X2E << " " << p.Y2E;

        // The way back starts from the table's Lambert 93 values, not from the result just
        // computed, so an error made in one direction can't be cancelled by the opposite error in
        // the other.
        Resultat retour = Convertir(p.X93, p.Y93, "20-LAMB93", M, AUCUNE, "31-LAMB2E", M, AUCUNE);
        ASSERT_EQ(retour.Code, 0);
        EXPECT_NEAR(retour.X, p.X2E, 0.001);
        EXPECT_NEAR(retour.Y, p.Y2E, 0.001);

        // Both sides are in kilometres here, so the tolerance of 1e-6 is the same millimetre as
        // above. The code isn't checked, but a NaN result would fail the comparisons.
        Resultat km = Convertir(p.X2E / 1000, p.Y2E / 1000, "31-LAMB2E", KM, AUCUNE, "20-LAMB93", KM, AUCUNE);
        EXPECT_NEAR(km.X, p.X93 / 1000, 1e-6);
        EXPECT_NEAR(km.Y, p.Y93 / 1000, 1e-6);
    }
}

TEST_F(Conversions, Lambert2EtenduEtCoordonneesGeographiquesEnDegresMinutesSecondes) {
    // The published pairs agree with each other to 6 mm; 1e-7 in packed form is a thousandth of a second.
    for (const PointReference& p : PointsReference) {
        // One set of expected values serves both systems, as they are taken to coincide.
        for (const char* geographique : {"11-RGF93", "10-WGS84"}) {
            Resultat geo = Convertir(p.X2E, p.Y2E, "31-LAMB2E", M, AUCUNE, geographique, DMS, GREENWICH);
            ASSERT_EQ(geo.Code, 0);
            // In packed form 1e-4 is one second, so 3e-8 is 0.0003", about 9 mm of latitude.
            // Packed values jump by 0.0040 where the seconds pass from 60 to 0, so plain
            // subtraction works only because no point of the table lies that close to a whole
            // minute. A new point must keep to this.
            EXPECT_NEAR(geo.X, p.LatitudeDMS, 3e-8) << geographique << " " << p.X2E << " " << p.Y2E;
            EXPECT_NEAR(geo.Y, p.LongitudeDMS, 3e-8) << geographique << " " << p.X2E << " " << p.Y2E;

            Resultat plan = Convertir(p.LatitudeDMS, p.LongitudeDMS, geographique, DMS, GREENWICH, "31-LAMB2E", M,
                                      AUCUNE);
            ASSERT_EQ(plan.Code, 0);
            // 8 mm leaves a little room over the 6 mm to which the published pairs agree.
            EXPECT_NEAR(plan.X, p.X2E, 0.008);
            EXPECT_NEAR(plan.Y, p.Y2E, 0.008);
        }
    }
}

TEST_F(Conversions, ExempleDeLInstitutNationalPourLambertI) {
    // The agency's worked example of the Lambert projection (zone I, NTF, longitude from Greenwich, radians):
    // X = 1029705.083 m, Y = 272723.849 m with the zone's false northing of 200000 m; Lambert I as used
    // here carries 1200000 m.
    const double longitude = 0.145512099, latitude = 0.872664626;
    // Latitude goes first, in the system's axis order, although the worked example is stated by
    // longitude. 0.872664626 rad is 50°.
    Resultat greenwich = Convertir(latitude, longitude, "12-NTF", RAD, GREENWICH, "30-LAMB1", M, AUCUNE);
    ASSERT_EQ(greenwich.Code, 0);
    EXPECT_NEAR(greenwich.X, 1029705.083, 0.002);
    // The expected northing is the published 272723.849 plus the 1000000 m between the two false
    // northings.
    EXPECT_NEAR(greenwich.Y, 1272723.849, 0.002);

    // The same longitude counted from Paris (0.04079234433 rad east of Greenwich).
    Resultat paris = Convertir(latitude, longitude - 0.04079234433, "12-NTF", RAD, PARIS, "30-LAMB1", M, AUCUNE);
    // The longitude passed was 0.145512099 - 0.04079234433 = 0.10471975467 rad, or 6° east of
    // Paris. It must land on the same plane point as the Greenwich longitude did.
    ASSERT_EQ(paris.Code, 0);
    EXPECT_NEAR(paris.X, 1029705.083, 0.002);
    EXPECT_NEAR(paris.Y, 1272723.849, 0.002);

    // Starting from the computed plane point rather than the published one, which is rounded to
    // the millimetre, allows a tolerance of 1e-11 rad, less than a tenth of a millimetre on the
    // ground.
    Resultat inverse = Convertir(greenwich.X, greenwich.Y, "30-LAMB1", M, AUCUNE, "12-NTF", RAD, GREENWICH);
    EXPECT_NEAR(inverse.X, latitude, 1e-11);
    EXPECT_NEAR(inverse.Y, longitude, 1e-11);
}

TEST_F(Conversions, LeMeridienDeParisEtLesGradesDesZonesLambert) {
    // Each NTF Lambert zone has its origin on the Paris meridian: longitude 0 from Paris, 0 grades.
    struct Zone {
        const char* nom;
        // Latitude of origin in grades, 0.9 degree each (52 grades is 46.8°), and the northing
        // expected there in metres.
        double grades, y;
    };
    const Zone zones[] = {{"30-LAMB1", 55, 1200000}, {"31-LAMB2E", 52, 2200000}, {"32-LAMB3", 49, 3200000},
                          {"33-LAMB4", 46.85, 4185861.369}};
    for (const Zone& zone : zones) {
        Resultat origine = Convertir(zone.grades, 0, "12-NTF", GRADES, PARIS, zone.nom, M, AUCUNE);
        ASSERT_EQ(origine.Code, 0) << zone.nom;
        // Zone IV has a false easting of its own, 234.358 m. The std::string makes this a
        // comparison of text; two const char* would be compared by address.
        EXPECT_NEAR(origine.X, zone.nom == std::string("33-LAMB4") ? 234.358 : 600000, 0.001) << zone.nom;
        EXPECT_NEAR(origine.Y, zone.y, 0.001) << zone.nom;

        Resultat retour = Convertir(origine.X, origine.Y, zone.nom, M, AUCUNE, "12-NTF", GRADES, PARIS);
        EXPECT_NEAR(retour.X, zone.grades, 1e-10) << zone.nom;
        EXPECT_NEAR(retour.Y, 0, 1e-10) << zone.nom;
        // From Greenwich the same longitude is 2.5969213 grades.
        Resultat greenwich = Convertir(origine.X, origine.Y, zone.nom, M, AUCUNE, "12-NTF", GRADES, GREENWICH);
        // 2.5969213 grades times 0.9 is 2.3372292°, or 2° 20' 14.025", the longitude of the Paris
        // meridian. This shows that the origin code alone moves the longitude.
        EXPECT_NEAR(greenwich.Y, 2.5969213, 1e-7) << zone.nom;
    }
}

TEST_F(Conversions, LesSystemesNTFPrennentLaGrilleVersWGS84CommeVersRGF93) {
    // WGS 84 and RGF93 coincide for PROJ; Lambert II étendu reaches both through the same NTF grid shift,
    // straight or by way of Lambert 93.
    for (const PointReference& p : PointsReference) {
        // Four routes to the same geographic point are compared: straight to WGS 84, straight to
        // RGF93, through Lambert 93, and through NTF latitude and longitude.
        Resultat wgs = Convertir(p.X2E, p.Y2E, "31-LAMB2E", M, AUCUNE, "10-WGS84", DEG, GREENWICH);
        Resultat rgf = Convertir(p.X2E, p.Y2E, "31-LAMB2E", M, AUCUNE, "11-RGF93", DEG, GREENWICH);
        Resultat l93 = Convertir(p.X2E, p.Y2E, "31-LAMB2E", M, AUCUNE, "20-LAMB93", M, AUCUNE);
        Resultat parL93 = Convertir(l93.X, l93.Y, "20-LAMB93", M, AUCUNE, "10-WGS84", DEG, GREENWICH);
        // This step only undoes the projection and stays on the NTF datum; the next conversion
        // then applies the datum shift alone. Splitting the two must give the same point as the
        // direct conversion.
        Resultat ntf = Convertir(p.X2E, p.Y2E, "31-LAMB2E", M, AUCUNE, "12-NTF", DEG, GREENWICH);
        Resultat ntfVersWgs = Convertir(ntf.X, ntf.Y, "12-NTF", DEG, GREENWICH, "10-WGS84", DEG, GREENWICH);
        // The codes are checked once all six calls are made. A failure in an intermediate step
        // also reaches the later ones that take its output.
        for (const Resultat& r : {wgs, rgf, l93, parL93, ntf, ntfVersWgs}) ASSERT_EQ(r.Code, 0);
        EXPECT_NEAR(wgs.X, rgf.X, 1e-9);
        EXPECT_NEAR(wgs.Y, rgf.Y, 1e-9);
        // The detour through Lambert 93 gets ten times the tolerance of the other routes.
        EXPECT_NEAR(wgs.X, parL93.X, 1e-8);  // 1e-8 degree is about a millimetre
        EXPECT_NEAR(wgs.Y, parL93.Y, 1e-8);
        EXPECT_NEAR(wgs.X, ntfVersWgs.X, 1e-9);
        EXPECT_NEAR(wgs.Y, ntfVersWgs.Y, 1e-9);
    }
}

TEST_F(Conversions, CommeCs2cs) {
    if (!Cs2csPresent()) GTEST_SKIP() << "cs2cs absent";
    // cs2cs takes each CRS in its authority's axis order, which is the library's too (latitude first,
    // easting first). The NTF Lambert zones are compared to RGF93, whose grid shift the library also takes
    // towards WGS 84 (cs2cs would take a 2 m Helmert shift there).
    struct Cas {
        // Each system is given twice: by its name in the library's list and by the EPSG code
        // handed to cs2cs.
        const char *source, *crsSource;
        int32_t uniteSource;
        const char *destination, *crsDestination;
        int32_t uniteDestination;
        // The tolerance is in the destination's unit: 1e-3 for metres, 1e-8 or 1e-9 for degrees.
        // The coordinates follow the source's axis order, so a geographic row reads latitude, then
        // longitude.
        double x, y, tolerance;
    };
    const Cas cas[] = {
        {"31-LAMB2E", "EPSG:27572", M, "20-LAMB93", "EPSG:2154", M, 870000, 2010000, 1e-3},
        {"31-LAMB2E", "EPSG:27572", M, "20-LAMB93", "EPSG:2154", M, 680000, 1900000, 1e-3},
        {"20-LAMB93", "EPSG:2154", M, "31-LAMB2E", "EPSG:27572", M, 900000, 6450000, 1e-3},
        {"31-LAMB2E", "EPSG:27572", M, "10-WGS84", "EPSG:4171", DEG, 380000, 1820000, 1e-8},
        {"10-WGS84", "EPSG:4171", DEG, "32-LAMB3", "EPSG:27573", M, 43.1, 5.9, 1e-3},
        {"33-LAMB4", "EPSG:27574", M, "11-RGF93", "EPSG:4171", DEG, 580000, 200000, 1e-8},
        {"10-WGS84", "EPSG:4326", DEG, "41-UTM31N", "EPSG:32631", M, 44.5, 3.6, 1e-3},
        {"40-UTM30N", "EPSG:32630", M, "10-WGS84", "EPSG:4326", DEG, 720000, 4760000, 1e-9},
        {"42-UTM32N", "EPSG:32632", M, "20-LAMB93", "EPSG:2154", M, 300000, 5100000, 1e-3},
        {"25-CC46", "EPSG:3946", M, "20-LAMB93", "EPSG:2154", M, 1700000, 5200000, 1e-3},
        {"21-CC42", "EPSG:3942", M, "29-CC50", "EPSG:3950", M, 1650000, 1200000, 1e-3},
        {"13-ED50", "EPSG:4230", DEG, "10-WGS84", "EPSG:4326", DEG, 43.2, -0.5, 1e-8},
        {"30-LAMB1", "EPSG:27571", M, "12-NTF", "EPSG:4275", DEG, 600000, 1150000, 1e-9},
    };
    for (const Cas& c : cas) {
        auto attendu = Cs2cs(c.crsSource, c.crsDestination, c.x, c.y);
        // The program is known to be present by now, so an empty answer means that its run failed,
        // and the test fails rather than skips.
        ASSERT_TRUE(attendu.has_value()) << c.crsSource << " " << c.crsDestination;
        // The meridian code follows from the unit: the table holds only M for projected systems
        // and DEG for geographic ones. A row in another unit, such as KM, would need this choice
        // extended.
        Resultat r = Convertir(c.x, c.y, c.source, c.uniteSource, c.uniteSource == M ? AUCUNE : GREENWICH,
                               c.destination, c.uniteDestination, c.uniteDestination == M ? AUCUNE : GREENWICH);
        ASSERT_EQ(r.Code, 0) << c.source << " " << c.destination;
        EXPECT_NEAR(r.X, attendu->first, c.tolerance) << c.source << " " << c.destination;
        EXPECT_NEAR(r.Y, attendu->second, c.tolerance) << c.source << " " << c.destination;
    }
}

TEST_F(Conversions, UTMEtRetour) {
    // The central meridian of zone 31 (3° E) on the equator: 500000 m east, 0 m north.
    Resultat centre = Convertir(0, 3, "10-WGS84", DEG, GREENWICH, "41-UTM31N", M, AUCUNE);
    ASSERT_EQ(centre.Code, 0);
    // 500000 m is the false easting that UTM gives its central meridian.
    EXPECT_NEAR(centre.X, 500000, 1e-6);
    EXPECT_NEAR(centre.Y, 0, 1e-6);
    for (const char* zone : {"40-UTM30N", "41-UTM31N", "42-UTM32N"}) {
        // The same point serves all three zones. Longitude 2.9° belongs to zone 31, so it lies
        // 5.9° from the central meridian of zone 30 and 6.1° from that of zone 32, well outside
        // the usual 3°. The return must still be exact there.
        Resultat plan = Convertir(45.1, 2.9, "10-WGS84", DEG, GREENWICH, zone, KM, AUCUNE);
        Resultat retour = Convertir(plan.X, plan.Y, zone, KM, AUCUNE, "10-WGS84", DEG, GREENWICH);
        // Only the second code is checked: a failed first conversion would hand NaN to the second,
        // which is expected to refuse it.
        ASSERT_EQ(retour.Code, 0) << zone;
        EXPECT_NEAR(retour.X, 45.1, 1e-9) << zone;
        EXPECT_NEAR(retour.Y, 2.9, 1e-9) << zone;
    }
}

TEST_F(Conversions, LesUnitesAngulairesEntreElles) {
    // WGS 84 to itself: only the units and the meridians apply. Latitude first, longitude second.
    struct Cas {
        double lat, lon;
        int32_t unite, origine;
        // The same position in decimal degrees from Greenwich, worked out by hand from the packed
        // fields.
        double latDegres, lonDegres;
    };
    // 2° 20' 14.025" east of Greenwich, about 2.3372292°. Rows counted from Paris with longitude 0
    // must give this value.
    const double paris = 2.0 + 20.0 / 60 + 14.025 / 3600;
    // 45.301550 in DMS is 45° 30' 15.50", while 45.305 in DM is 45° 30.5'. With zero degrees the
    // sign still counts: -0.0030 in DMS is -30", so -0.5 / 60. A geographic system with AUCUNE is
    // counted from Greenwich.
    const Cas cas[] = {
        {45.301550, 2.0, DMS, GREENWICH, 45 + 30.0 / 60 + 15.5 / 3600, 2.0},
        {45.30155, 2.3015, DMS, GREENWICH, 45 + 30.0 / 60 + 15.5 / 3600, 2 + 30.0 / 60 + 15.0 / 3600},
        {-45.301550, -0.0030, DMS, GREENWICH, -(45 + 30.0 / 60 + 15.5 / 3600), -0.5 / 60},
        {45.595999999, 0.0000001, DMS, GREENWICH, 45 + 59.0 / 60 + 59.99999 / 3600, 0.001 / 3600},
        {45.305, 2.3, DM, GREENWICH, 45 + 30.5 / 60, 2.5},
        {-0.3, 12.45125, DM, GREENWICH, -0.5, 12 + 45.125 / 60},
        {46.8, -1.25, DEG, GREENWICH, 46.8, -1.25},
        {46.8, -1.25, DEG, AUCUNE, 46.8, -1.25},
        {52, 0, GRADES, GREENWICH, 46.8, 0},
        {52, 0, GRADES, PARIS, 46.8, paris},
        {std::numbers::pi / 4, -std::numbers::pi / 180, RAD, GREENWICH, 45, -1},
        {45, 0, DEG, PARIS, 45, paris},
        {45, 0.0, DMS, PARIS, 45, paris},
    };
    for (const Cas& c : cas) {
        Resultat degres = Convertir(c.lat, c.lon, "10-WGS84", c.unite, c.origine, "10-WGS84", DEG, GREENWICH);
        ASSERT_EQ(degres.Code, 0) << c.lat << " " << c.lon << " unité " << c.unite;
        EXPECT_NEAR(degres.X, c.latDegres, 1e-11) << c.lat << " unité " << c.unite;
        EXPECT_NEAR(degres.Y, c.lonDegres, 1e-11) << c.lon << " unité " << c.unite;

        // The way back packs the exact expected degrees, so unpacking and packing are tested
        // apart. For DMS rows 1e-11 is a ten-millionth of a second.
        Resultat retour = Convertir(c.latDegres, c.lonDegres, "10-WGS84", DEG, GREENWICH, "10-WGS84", c.unite, c.origine);
        ASSERT_EQ(retour.Code, 0);
        EXPECT_NEAR(retour.X, c.lat, 1e-11) << c.lat << " unité " << c.unite;
        EXPECT_NEAR(retour.Y, c.lon, 1e-11) << c.lon << " unité " << c.unite;
    }
}

TEST_F(Conversions, LesFormesPackeesReportentSoixanteSecondesEtMinutes) {
    struct Cas {
        double degres;
        int32_t unite;
        double packe;
    };
    // Seconds are rounded before the fields are put together, and a full 60 carries upwards. 45°
    // 29' 59.9999999" must give 45.30; without the carry it would give about 45.296, far beyond
    // the tolerance of 1e-12.
    const Cas cas[] = {
        {45.9999999999, DMS, 46.0},                       // 59.9999996" rounds to the next degree
        {45 + 29.0 / 60 + 59.9999999 / 3600, DMS, 45.30},  // and to the next minute
        {-(1 + 59.9999999999 / 3600), DMS, -1.0100},
        {45 + 59.999999999 / 60, DM, 46.0},
        {45 + 30.0 / 60 + 15.5 / 3600, DMS, 45.301550},
        {0.5 / 3600, DMS, 0.000050},
    };
    for (const Cas& c : cas) {
        // The same angle goes in as latitude and as longitude, so both outputs go through the
        // packing. The angles therefore have to stay within the range of a latitude.
        Resultat r = Convertir(c.degres, c.degres, "10-WGS84", DEG, GREENWICH, "10-WGS84", c.unite, GREENWICH);
        ASSERT_EQ(r.Code, 0);
        EXPECT_NEAR(r.X, c.packe, 1e-12) << c.degres;
        EXPECT_NEAR(r.Y, c.packe, 1e-12) << c.degres;
        // No minutes or seconds field reaches 60.
        double minutesSecondes = std::fabs(r.X) * 100 - std::floor(std::fabs(r.X)) * 100;
        // The value holds the minutes, with the seconds as hundredths: 45.301550 gives 30.155, and
        // an uncarried 45.60 would give 60.
        EXPECT_LT(minutesSecondes, 60.0) << c.degres;
    }
}

TEST_F(Conversions, LesEchecsDonnentNaNEtUnCodeNonNul) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Cas {
        const char* quoi;
        double x, y;
        std::string source;
        int32_t uniteS, origineS;
        std::string destination;
        int32_t uniteD, origineD;
    };
    // The rows cover names, unit codes, units of the wrong kind, meridian codes, packed fields at
    // 60 (45.3060 is 45° 30' 60") and values out of range. 1e300 is finite, so a test for infinity
    // alone wouldn't stop it. At -90° the northern cone's projection goes to infinity, while
    // -89.9° gives a finite but very distant point.
    const Cas cas[] = {
        {"source inconnue", 600000, 2200000, "LAMB9", M, AUCUNE, "10-WGS84", DEG, GREENWICH},
        {"destination inconnue", 46, 2, "10-WGS84", DEG, GREENWICH, "", M, AUCUNE},
        {"nom en minuscules", 46, 2, "wgs84", DEG, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"unité 7", 46, 2, "10-WGS84", 7, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"unité -1", 46, 2, "10-WGS84", -1, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"mètres pour un géographique", 46, 2, "10-WGS84", M, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"degrés pour un projeté", 46, 2, "10-WGS84", DEG, GREENWICH, "20-LAMB93", DEG, AUCUNE},
        {"origine 3", 46, 2, "10-WGS84", DEG, 3, "20-LAMB93", M, AUCUNE},
        {"origine de destination -1", 600000, 2200000, "31-LAMB2E", M, AUCUNE, "10-WGS84", DEG, -1},
        {"latitude au-delà du pôle", 95, 2, "10-WGS84", DEG, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"minutes à 60", 45.60, 2, "10-WGS84", DMS, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"secondes à 60", 45.3060, 2, "10-WGS84", DMS, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"minutes décimales à 60", 45.60, 2, "10-WGS84", DM, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"NaN", nan, 2, "10-WGS84", DEG, GREENWICH, "20-LAMB93", M, AUCUNE},
        {"infini", 600000, inf, "31-LAMB2E", M, AUCUNE, "10-WGS84", DEG, GREENWICH},
        {"immense", 1e300, 1e300, "31-LAMB2E", M, AUCUNE, "10-WGS84", DEG, GREENWICH},
        {"pôle opposé au cône", -90, 2, "10-WGS84", DEG, GREENWICH, "31-LAMB2E", M, AUCUNE},
        {"résultat à des milliers de kilomètres", -89.9, 2, "10-WGS84", DEG, GREENWICH, "31-LAMB2E", M, AUCUNE},
    };
    for (const Cas& c : cas) {
        Resultat r = Convertir(c.x, c.y, c.source, c.uniteS, c.origineS, c.destination, c.uniteD, c.origineD);
        // Only a non-zero code is required; which one isn't fixed here.
        EXPECT_NE(r.Code, 0) << c.quoi;
        // Convertir fills the output with -1 beforehand, so NaN in both places proves that the
        // library wrote them on failure.
        EXPECT_TRUE(std::isnan(r.X) && std::isnan(r.Y)) << c.quoi << " : " << r.X << " " << r.Y;
    }
    // A failure leaves nothing behind: the next good conversion works.
    EXPECT_EQ(Convertir(46.5, 3, "10-WGS84", DEG, GREENWICH, "20-LAMB93", M, AUCUNE).Code, 0);
}

TEST_F(Conversions, PointeursNuls) {
    double entree[2] = {46, 2};
    // Ones rather than NaN, so that the check after the first call shows a real write.
    double sortie[2] = {1, 1};
    // Conversion is called directly because Convertir always passes valid pointers.
    EXPECT_NE(Conversion(nullptr, "10-WGS84", DEG, GREENWICH, sortie, "20-LAMB93", M, AUCUNE, 2), 0);
    EXPECT_TRUE(std::isnan(sortie[0]) && std::isnan(sortie[1]));
    EXPECT_NE(Conversion(entree, nullptr, DEG, GREENWICH, sortie, "20-LAMB93", M, AUCUNE, 2), 0);
    EXPECT_NE(Conversion(entree, "10-WGS84", DEG, GREENWICH, sortie, nullptr, M, AUCUNE, 2), 0);
    // With no output array the return code is the only sign of failure.
    EXPECT_NE(Conversion(entree, "10-WGS84", DEG, GREENWICH, nullptr, "20-LAMB93", M, AUCUNE, 2), 0);
}

TEST_F(Conversions, RienNEstEcritAuDelaDesDeuxPremiersDoubles) {
    const unsigned char temoin = 0xA5;
    // A listed name, an unknown name, a full definition and a definition of empty fields take the
    // call through both success and failure, and neither may write too far.
    const char* sources[] = {"31-LAMB2E", "LAMB9", DefinitionLambert2Etendu.c_str(), "!DEM=,,,,,,,,,,,,,,,,,,,,,,"};
    for (const char* source : sources) {
        // 9 lies outside the unit codes 0 to 6, so this pass makes the destination's unit the
        // error.
        for (int32_t unite : {DEG, DMS, DM, 9}) {
            alignas(double) unsigned char tampon[64];
            std::memset(tampon, temoin, sizeof tampon);
            double entree[2] = {600000, 2200000};
            // The output starts 8 bytes in, which keeps it aligned for a double and leaves guard
            // bytes on both sides: 0 to 7 before, 24 to 63 after. Bytes 8 to 23 are the two
            // doubles that may change.
            auto* sortie = reinterpret_cast<double*>(tampon + 8);
            // The code is ignored, since the guard bytes must hold whether the conversion succeeds
            // or not.
            Conversion(entree, source, M, AUCUNE, sortie, "10-WGS84", unite, GREENWICH, 2);
            for (std::size_t i = 0; i < sizeof tampon; ++i) {
                if (i < 8 || i >= 24) {
                    EXPECT_EQ(tampon[i], temoin) << source << " octet " << i;
                }
            }
        }
    }
}

}  // namespace
