// The geoid's height at a point of the model's own system, through PROJ and its EGM96 grid file.
#include "coordinates/geoide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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
