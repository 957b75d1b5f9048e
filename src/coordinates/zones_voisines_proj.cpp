/*
 * Turns the model's definition string into PROJ pipelines and hands them back as functions that
 * convert a point in place. Both entry functions read the projection and ellipsoid from the last
 * twelve fields, create one PROJ context and build their operations on it. The returned functions
 * share ownership of operation and context, so they stay usable after the call; as they share a
 * PROJ context, they must not run in several threads at once. An unusable definition gives an
 * empty result.
 */
#include "coordinates/geodesie_proj.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "runtime/nombres.h"
#include "runtime/texte.h"
#include "runtime/zones_ntf.h"

namespace {
// A Lambert projection's parameters, in degrees and metres.
struct TLambert {
    // The order matters: both functions below fill this structure by position.
    double Lat0 = 0, Lat1 = 0, Lat2 = 0, Lon0 = 0, X0 = 0, Y0 = 0;
};

// Ten significant digits keep a false northing such as 6199695.768 to the millimetre.
std::string Proj(const TLambert& l, const std::string& ellipsoide) {
    char texte[300];
    std::snprintf(texte, sizeof texte, "+proj=lcc +lat_0=%.10g +lat_1=%.10g +lat_2=%.10g +lon_0=%.10g +x_0=%.10g +y_0=%.10g %s",
                  l.Lat0, l.Lat1, l.Lat2, l.Lon0, l.X0, l.Y0, ellipsoide.c_str());
    return texte;
}

double Degres(std::string_view champ) {
    if (champ.ends_with('d') || champ.ends_with('D')) champ.remove_suffix(1);
    return TexteVersReel(champ);
}

bool Proche(double a, double b) { return std::abs(a - b) < 1e-6; }

// The PROJ context and one conversion, shared by the copies of a zone's function.
struct TConversion {
    struct Liberer {
        void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
        void operator()(PJ* p) const { proj_destroy(p); }
    };
    // Declared before Operation so that it is destroyed after it: a PJ must not outlive its
    // context. The last conversion to go frees the context.
    std::shared_ptr<PJ_CONTEXT> Contexte;
    std::unique_ptr<PJ, Liberer> Operation;
};
}  // namespace

std::vector<TZoneVoisine> geodesie_proj::ZonesNtfVoisines(std::string_view definition) {
    std::vector<TZoneVoisine> zones;
    TLambert modele;
    std::string ellipsoideModele;
    try {
        const std::vector<std::string_view> champs = Decouper(definition, ',');
        // The size test also keeps the subtraction below from wrapping around. Counting from the
        // end lets the name hold commas: with 13 fields, c(4) is champs[5].
        if (champs.size() < 12 || !definition.starts_with("!DEM=")) return zones;
        const auto c = [&](size_t k) { return champs[champs.size() - 12 + k]; };
        modele = {Degres(c(6)), Degres(c(7)), Degres(c(8)), Degres(c(9)), TexteVersReel(c(10)), TexteVersReel(c(11))};
        ellipsoideModele = "+a=" + std::string(c(4)) + " +b=" + std::string(c(5));
        // Parsed only to reject a bad number here, since the pipeline takes the ellipsoid's axes
        // as text.
        TexteVersReel(c(4));
        TexteVersReel(c(5));
    } catch (const std::exception&) {
        return zones;
    }
    std::shared_ptr<PJ_CONTEXT> contexte(proj_context_create(), TConversion::Liberer());
    if (!contexte) return zones;
    proj_log_level(contexte.get(), PJ_LOG_NONE);
    const std::string clarke =
        "+a=" + std::string(DemiGrandAxeClarke) + " +e=" + std::string(ExcentriciteClarke);
    const std::string versModele = Proj(modele, ellipsoideModele);
    for (const ZoneNtf& z : ZonesNtf) {
        // Filled in TLambert's order, so Angle2 is the latitude of origin. This stands outside the
        // try: an exception is turned into an empty list by the library's wrapper.
        const TLambert carto{TexteVersReel(z.Angle2), TexteVersReel(z.Angle3), TexteVersReel(z.Angle1),
                             TexteVersReel(MeridienParisNtf), TexteVersReel(z.Parametre1), TexteVersReel(z.Parametre2)};
        TLambert zone = carto;
        // A false northing of 3200000 becomes 200000.
        zone.Y0 = std::fmod(carto.Y0, 1000000);
        const std::string base(z.NomProjection.substr(0, z.NomProjection.find(" étendu")));
        const bool deux = z.NomProjection.ends_with("étendu");
        for (const auto& [lambert, nom] : {std::pair{carto, base + (deux ? " étendu" : " carto")},
                                           std::pair{zone, base + " zone"}}) {
            // Y0 is left out here and compared modulo 1000 km below: 200000 against a model's
            // 2200000 leaves a remainder of 0, so both variants of the model's own zone are
            // skipped.
            const bool memeCone = Proche(lambert.Lat0, modele.Lat0) && Proche(lambert.Lon0, modele.Lon0) &&
                                  Proche(lambert.X0, modele.X0);
            // The model itself, or a plain offset of its Y by whole thousands of kilometres.
            if (memeCone && std::abs(std::fmod(lambert.Y0 - modele.Y0, 1000000)) < 1e-3) continue;
            // Zone metres go back to longitude and latitude, then into the model's projection,
            // with no datum shift between as both are taken to be on NTF.
            const std::string pipeline =
                "+proj=pipeline +step +inv " + Proj(lambert, clarke) + " +step " + versModele;
            auto conversion = std::make_shared<TConversion>();
            conversion->Contexte = contexte;
            conversion->Operation.reset(proj_create(contexte.get(), pipeline.c_str()));
            if (!conversion->Operation) continue;
            // std::function needs a copyable callable, hence the shared pointer around the
            // move-only TConversion. X and Y are written only once both results are finite, so a
            // failure leaves them unchanged; PROJ reports one as HUGE_VAL.
            zones.push_back({nom, [conversion](double& X, double& Y) {
                                 if (!std::isfinite(X) || !std::isfinite(Y)) return false;
                                 PJ_COORD p = proj_trans(conversion->Operation.get(), PJ_FWD, proj_coord(X, Y, 0, 0));
                                 if (!std::isfinite(p.xy.x) || !std::isfinite(p.xy.y)) return false;
                                 X = p.xy.x;
                                 Y = p.xy.y;
                                 return true;
                             }});
        }
    }
    return zones;
}

TConversionWgs84 geodesie_proj::ConversionWgs84(std::string_view definition) {
    TConversionWgs84 resultat;
    TLambert modele;
    std::string a, b;
    try {
        const std::vector<std::string_view> champs = Decouper(definition, ',');
        if (champs.size() < 12 || !definition.starts_with("!DEM=")) return resultat;
        const auto c = [&](size_t k) { return champs[champs.size() - 12 + k]; };
        modele = {Degres(c(6)), Degres(c(7)), Degres(c(8)), Degres(c(9)), TexteVersReel(c(10)), TexteVersReel(c(11))};
        a = std::string(c(4));
        b = std::string(c(5));
        TexteVersReel(a);
        TexteVersReel(b);
    } catch (const std::exception&) {
        return resultat;
    }
    std::shared_ptr<PJ_CONTEXT> contexte(proj_context_create(), TConversion::Liberer());
    if (!contexte) return resultat;
    proj_log_level(contexte.get(), PJ_LOG_NONE);
    const std::string ellipsoide = "+a=" + a + " +b=" + b;
    // NTF's Clarke 1880 ellipsoid: the datum shift from WGS 84 (EPSG:1193).
    const bool ntf = std::abs(TexteVersReel(a) - 6378249.2) < 0.5;
    // The shift goes through geocentric coordinates. The three offsets lead from NTF to WGS 84,
    // hence the inverted helmert step. A semi-major axis of 6378137 is 112.2 m off the test value,
    // so such a model gets no shift.
    const std::string decalage = ntf ? " +step +proj=cart +ellps=WGS84 +step +inv +proj=helmert +x=-168 +y=-60 +z=320"
                                       " +step +inv +proj=cart " + ellipsoide
                                     : std::string();
    // PROJ's projections take radians, so the degrees are converted first, longitude before
    // latitude.
    const std::string pipeline = "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad" + decalage +
                                 " +step " + Proj(modele, ellipsoide);
    auto conversion = std::make_shared<TConversion>();
    conversion->Contexte = contexte;
    conversion->Operation.reset(proj_create(contexte.get(), pipeline.c_str()));
    if (!conversion->Operation) return resultat;
    // Makes one function per direction over the same operation; PJ_INV runs the pipeline's steps
    // backwards, from model metres to degrees. Either function alone keeps the operation alive.
    auto sens = [conversion](PJ_DIRECTION direction) {
        return [conversion, direction](double& X, double& Y) {
            if (!std::isfinite(X) || !std::isfinite(Y)) return false;
            PJ_COORD p = proj_trans(conversion->Operation.get(), direction, proj_coord(X, Y, 0, 0));
            if (!std::isfinite(p.xy.x) || !std::isfinite(p.xy.y) || p.xy.x == HUGE_VAL) return false;
            X = p.xy.x;
            Y = p.xy.y;
            return true;
        };
    };
    resultat.VersModele = sens(PJ_FWD);
    resultat.VersWgs84 = sens(PJ_INV);
    return resultat;
}
