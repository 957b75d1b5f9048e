/*
 * Turns a comma-separated text description of a Lambert projection into a DefinitionLambert.
 * EstDefinition tests only the prefix; LireDefinition tests it again, splits the rest into fields,
 * converts them by position through Nombre and Angle, then checks their ranges together. Failures
 * detected here throw Erreur through LeverDefinition, so a partly filled result is never returned.
 */
#include "definition.h"

#include <cmath>
#include <vector>

#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"

namespace convertisseur {

namespace {

constexpr std::size_t LongueurMax = 4096;
constexpr std::size_t NbChamps = 12;

[[noreturn]] void LeverDefinition(const std::string& raison) { throw Erreur("Définition incorrecte : " + raison); }

// NaN is refused along with the infinities, so the range checks in LireDefinition compare finite
// values only.
double Nombre(std::string_view champ) {
    double valeur = TexteVersReel(champ);
    if (!std::isfinite(valeur)) LeverDefinition("nombre infini");
    return valeur;
}

// The unit letter is mandatory: "46.5d" gives 46.5, while "46.5" is refused. Testing for empty
// first matters, since back() on an empty view is undefined.
double Angle(std::string_view champ) {
    champ = SansBlancs(champ);
    if (champ.empty() || (champ.back() != 'd' && champ.back() != 'D')) LeverDefinition("angle sans « d »");
    champ.remove_suffix(1);
    return Nombre(champ);
}

}  // namespace

bool EstDefinition(std::string_view nom) { return nom.starts_with(PrefixeDefinition); }

DefinitionLambert LireDefinition(std::string_view definition) {
    if (!EstDefinition(definition)) LeverDefinition("préfixe absent");
    // The limit counts the prefix too, and is applied before splitting to bound that work.
    if (definition.size() > LongueurMax) LeverDefinition("trop longue");
    definition.remove_prefix(PrefixeDefinition.size());

    const std::vector<std::string_view> champs = Decouper(definition, ',');
    if (champs.size() != NbChamps) LeverDefinition("douze champs attendus");

    // Only the start of the field is compared, ignoring case, so longer names beginning with
    // "Lambert" pass.
    if (!CommenceParSansCasse(SansBlancs(champs[0]), "Lambert")) LeverDefinition("projection non prise en charge");

    DefinitionLambert resultat;
    std::string_view datum = SansBlancs(champs[2]);
    if (EgalSansCasse(datum, "NTF")) resultat.DatumNomme = Datum::NTF;
    else if (EgalSansCasse(datum, "RGF93")) resultat.DatumNomme = Datum::RGF93;
    else if (EgalSansCasse(datum, "WGS84")) resultat.DatumNomme = Datum::WGS84;
    else LeverDefinition("datum inconnu");

    resultat.DemiGrandAxe = Nombre(champs[4]);
    resultat.DemiPetitAxe = Nombre(champs[5]);
    resultat.LatitudeOrigine = Angle(champs[6]);
    resultat.Parallele1 = Angle(champs[7]);
    resultat.Parallele2 = Angle(champs[8]);
    resultat.MeridienCentral = Angle(champs[9]);
    resultat.FauxEst = Nombre(champs[10]);
    resultat.FauxNord = Nombre(champs[11]);

    // An Earth-sized ellipsoid, a cone that exists (the parallels not symmetric about the equator).
    const DefinitionLambert& d = resultat;
    // A sphere passes, as equal axes are allowed. With a major axis of 6378137, the minor one must
    // exceed 6314355.63.
    if (!(d.DemiGrandAxe > 6.0e6 && d.DemiGrandAxe < 7.0e6 && d.DemiPetitAxe <= d.DemiGrandAxe &&
          d.DemiPetitAxe > 0.99 * d.DemiGrandAxe))
        LeverDefinition("ellipsoïde incorrect");
    // Parallels 45 and -45 sum to 0 and are refused; 46.5 given twice sums to 93 and passes.
    if (!(std::fabs(d.LatitudeOrigine) < 90 && std::fabs(d.Parallele1) < 90 && std::fabs(d.Parallele2) < 90) ||
        std::fabs(d.Parallele1 + d.Parallele2) < 1e-9)
        LeverDefinition("parallèles incorrects");
    if (!(std::fabs(d.MeridienCentral) <= 180)) LeverDefinition("méridien central incorrect");
    if (!(std::fabs(d.FauxEst) < 1e8 && std::fabs(d.FauxNord) < 1e8)) LeverDefinition("origine incorrecte");
    return resultat;
}

}  // namespace convertisseur
