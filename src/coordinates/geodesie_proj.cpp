// The entry point of the library geodesie_proj: the table of its functions, each kept from throwing, as the
// program calls them across the library's boundary.
#include "coordinates/geodesie_proj.h"

#include <exception>

#include "platform/bibliotheque.h"

namespace {
std::optional<double> HauteurGeoide(std::string_view definition, double X, double Y) {
    try {
        return geodesie_proj::HauteurGeoide(definition, X, Y);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<TZoneVoisine> ZonesNtfVoisines(std::string_view definition) {
    try {
        return geodesie_proj::ZonesNtfVoisines(definition);
    } catch (const std::exception&) {
        return {};
    }
}

TConversionWgs84 ConversionWgs84(std::string_view definition) {
    try {
        return geodesie_proj::ConversionWgs84(definition);
    } catch (const std::exception&) {
        return {};
    }
}

const TFonctionsGeodesie Fonctions{HauteurGeoide, ZonesNtfVoisines, ConversionWgs84};
}  // namespace

POINT_ENTREE_BIBLIOTHEQUE const TFonctionsGeodesie* FonctionsGeodesieProj() { return &Fonctions; }
