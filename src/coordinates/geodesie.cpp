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
    static const TFonctionsGeodesie* fonctions = [] () -> const TFonctionsGeodesie* {
        for (const std::string& dossier : {DossierDuModule(), std::string(DOSSIER_GEODESIE_PROJ)}) {
            if (dossier.empty()) continue;
            Bibliotheque::Poignee bibliotheque = Bibliotheque::Charger(dossier + "/" + NOM_GEODESIE_PROJ);
            if (!bibliotheque) continue;
            // Kept loaded to the end of the run: the zones' conversions run its code.
            if (auto entree = reinterpret_cast<FonctionPointEntreeGeodesie>(
                    Bibliotheque::Symbole(bibliotheque, PointEntreeGeodesie)))
                return entree();
            Bibliotheque::Liberer(bibliotheque);
        }
        return nullptr;
    }();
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
