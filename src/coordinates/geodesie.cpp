// The geoid, the other NTF zones and WGS 84 degrees through the library geodesie_proj, loaded at the first
// call: beside the program first, then in its build or install folder.
#include "coordinates/geodesie.h"

#include <stdexcept>
#include <string>

#include "coordinates/geodesie_proj.h"
#include "coordinates/geoide.h"
#include "platform/bibliotheque.h"

namespace {
const TFonctionsGeodesie& Geodesie() {
    static const TFonctionsGeodesie* fonctions = TableBibliotheque<TFonctionsGeodesie>(
        {DossierDuModule(), std::string(DOSSIER_GEODESIE_PROJ)}, NOM_GEODESIE_PROJ, PointEntreeGeodesie);
    if (!fonctions) throw std::runtime_error(std::string(TexteGeodesieAbsente));
    return *fonctions;
}
}  // namespace

void VerifierGeodesie() { Geodesie(); }

std::optional<double> HauteurGeoide(std::string_view definition, double X, double Y) {
    return Geodesie().HauteurGeoide(definition, X, Y);
}

std::vector<TZoneVoisine> ZonesNtfVoisines(std::string_view definition) {
    return Geodesie().ZonesNtfVoisines(definition);
}

TConversionWgs84 ConversionWgs84(std::string_view definition) { return Geodesie().ConversionWgs84(definition); }
