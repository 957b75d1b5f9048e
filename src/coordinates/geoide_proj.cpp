#include "coordinates/geodesie_proj.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "runtime/nombres.h"
#include "runtime/texte.h"

namespace {
struct LibererContexte {
    void operator()(PJ_CONTEXT* c) const { proj_context_destroy(c); }
};
struct LibererPj {
    void operator()(PJ* p) const { proj_destroy(p); }
};

// A field of the definition as a number, a trailing "d" (degrees) dropped.
double Champ(std::string_view champ) {
    if (champ.ends_with('d') || champ.ends_with('D')) champ.remove_suffix(1);
    return TexteVersReel(champ);
}

// The PROJ pipeline from the model's Lambert projection to the geoid's height at the point: the
// projection inverted, then the vertical grid applied to a height of 0.
std::string Pipeline(std::string_view definition) {
    const std::vector<std::string_view> champs = Decouper(definition, ',');
    if (champs.size() < 12) return {};
    // The last eleven fields: the name before them may itself hold commas.
    const auto c = [&](size_t k) { return Champ(champs[champs.size() - 12 + k]); };
    char texte[512];
    std::snprintf(texte, sizeof texte,
                  "+proj=pipeline +step +inv +proj=lcc +lat_0=%.10g +lat_1=%.10g +lat_2=%.10g +lon_0=%.10g "
                  "+x_0=%.10g +y_0=%.10g +a=%.10g +b=%.10g +step +proj=vgridshift +grids=egm96_15.gtx +multiplier=1",
                  c(6), c(7), c(8), c(9), c(10), c(11), c(4), c(5));
    return texte;
}
}  // namespace

std::optional<double> geodesie_proj::HauteurGeoide(std::string_view definition, double X, double Y) {
    std::string pipeline;
    try {
        pipeline = Pipeline(definition);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (pipeline.empty() || !std::isfinite(X) || !std::isfinite(Y)) return std::nullopt;
    std::unique_ptr<PJ_CONTEXT, LibererContexte> contexte(proj_context_create());
    if (!contexte) return std::nullopt;
    proj_log_level(contexte.get(), PJ_LOG_NONE);
#ifdef DOSSIER_GRILLES
    // On Windows the grid file stands beside the conversion library's own data, unless PROJ's own data folder
    // is named, which is then looked in first.
    std::vector<const char*> dossiers;
    if (const char* donnees = std::getenv("PROJ_DATA"); donnees && *donnees) dossiers.push_back(donnees);
    dossiers.push_back(DOSSIER_GRILLES);
    proj_context_set_search_paths(contexte.get(), static_cast<int>(dossiers.size()), dossiers.data());
#endif
    std::unique_ptr<PJ, LibererPj> operation(proj_create(contexte.get(), pipeline.c_str()));
    if (!operation) return std::nullopt;
    PJ_COORD point = proj_coord(X, Y, 0, 0);
    point = proj_trans(operation.get(), PJ_FWD, point);
    if (proj_errno(operation.get()) != 0 || !std::isfinite(point.xyz.z)) return std::nullopt;
    return point.xyz.z;
}
