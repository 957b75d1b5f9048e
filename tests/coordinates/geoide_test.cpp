// The geoid's height at a point of the model's own system, through PROJ and its EGM96 grid file.
#include "coordinates/geoide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Lambert II étendu as a country file defines it.
constexpr const char* LambertIIEtendu =
    "!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.89891889d,47.69601444d,2.33722917d,600000,2200000";
}  // namespace

TEST(HauteurGeoide, EGM96AuPointDuModele) {
#ifdef _WIN32
    GTEST_SKIP() << "the grid file stands in the installed conversion folder only";
#endif
    // Luxembourg city: 47.9 m (PROJ's cct on egm96_15.gtx at 6.132 E, 49.612 N); Marseille about 49.5 m.
    const std::optional<double> luxembourg = HauteurGeoide(LambertIIEtendu, 874500, 2519350);
    ASSERT_TRUE(luxembourg);
    EXPECT_NEAR(*luxembourg, 47.9, 0.2);
    const std::optional<double> marseille = HauteurGeoide(LambertIIEtendu, 846000, 1814000);
    ASSERT_TRUE(marseille);
    EXPECT_GT(*marseille, 45);
    EXPECT_LT(*marseille, 55);
    // A name holding commas: the fields are counted from the end.
    EXPECT_TRUE(HauteurGeoide("!DEM=Lambert, II, étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.89891889d,47.69601444d,"
                              "2.33722917d,600000,2200000",
                              874500, 2519350));
}

TEST(HauteurGeoide, SansReponsePlutotQuUneFausse) {
    for (const char* definition : {"", "!DEM=Lambert", "!DEM=Lambert II,4,NTF,-1,a,b,46.8d,45.9d,47.7d,2.3d,600000,2200000"}) {
        SCOPED_TRACE(definition);
        EXPECT_FALSE(HauteurGeoide(definition, 874500, 2519350));
    }
    EXPECT_FALSE(HauteurGeoide(LambertIIEtendu, std::nan(""), 2519350));
#ifndef _WIN32
    // Without the grid file: no height.
    const char* avant = std::getenv("PROJ_DATA");
    const std::string garde = avant ? avant : "";
    setenv("PROJ_DATA", "/nonexistent", 1);
    EXPECT_FALSE(HauteurGeoide(LambertIIEtendu, 874500, 2519350));
    if (avant) setenv("PROJ_DATA", garde.c_str(), 1); else unsetenv("PROJ_DATA");
#endif
}

#include "coordinates/zones_voisines.h"

TEST(ZonesNtfVoisines, LesAutresZonesVersLeModele) {
    const std::vector<TZoneVoisine> zones = ZonesNtfVoisines(LambertIIEtendu);
    std::vector<std::string> noms;
    for (const TZoneVoisine& z : zones) noms.push_back(z.Nom);
    // The model itself and Lambert II zone (a plain offset of Y) are left out.
    EXPECT_EQ(noms, (std::vector<std::string>{"Lambert I carto", "Lambert I zone", "Lambert III carto",
                                              "Lambert III zone", "Lambert IV carto", "Lambert IV zone"}));
    // Marseille in EPSG:27573 and EPSG:27563, back in EPSG:27572 (cs2cs: 846000, 1814000).
    const struct {
        const char* zone;
        double X, Y;
    } cas[] = {{"Lambert III carto", 845578.593, 3114054.839}, {"Lambert III zone", 845578.593, 114054.839}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.zone);
        const auto zone = std::find_if(zones.begin(), zones.end(), [&](const TZoneVoisine& z) { return z.Nom == c.zone; });
        ASSERT_NE(zone, zones.end());
        double X = c.X, Y = c.Y;
        ASSERT_TRUE(zone->VersModele(X, Y));
        EXPECT_NEAR(X, 846000, 0.05);
        EXPECT_NEAR(Y, 1814000, 0.05);
    }
    double X = std::nan(""), Y = 0;
    EXPECT_FALSE(zones.front().VersModele(X, Y));
    EXPECT_TRUE(ZonesNtfVoisines("!DEM=Lambert").empty());
}
