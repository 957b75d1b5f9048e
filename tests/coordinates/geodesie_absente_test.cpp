// Without the library geodesie_proj: every function that computes through it fails with the message that
// names the missing file, and asking again fails the same way.
#include "coordinates/geodesie.h"
#include "coordinates/geoide.h"
#include "coordinates/zones_voisines.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {
// A complete, well-formed definition, so a failure below can't be put down to its fields.
constexpr const char* LambertIIEtendu =
    "!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.89891889d,47.69601444d,2.33722917d,600000,2200000";
}  // namespace

TEST(GeodesieAbsente, ChaqueCalculNommeLeFichierManquant) {
#ifdef _WIN32
    const std::string attendu = "les calculs géodésiques de PROJ ne sont pas installés (geodesie_proj.dll introuvable)";
#else
    const std::string attendu = "les calculs géodésiques de PROJ ne sont pas installés (geodesie_proj.so introuvable)";
#endif
    // The first row is repeated at the end, after the other calculations have met the missing
    // library, so a failed load must leave nothing behind that changes the next answer.
    const struct {
        const char* nom;
        std::function<void()> calcul;
    } cas[] = {
        {"VerifierGeodesie", [] { VerifierGeodesie(); }},
        {"HauteurGeoide", [] { HauteurGeoide(LambertIIEtendu, 874500, 2519350); }},
        {"ZonesNtfVoisines", [] { ZonesNtfVoisines(LambertIIEtendu); }},
        {"ConversionWgs84", [] { ConversionWgs84(LambertIIEtendu); }},
        {"VerifierGeodesie, une seconde fois", [] { VerifierGeodesie(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            c.calcul();
            // Reached only if nothing was thrown; it records the failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& erreur) {
            // The expected side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(erreur.what(), attendu);
        }
    }
}
