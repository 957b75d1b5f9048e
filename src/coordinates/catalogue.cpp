// The catalogue of coordinate systems: entry 0 from the model's definition string, the others from the
// converter's registry listing.
#include <optional>
#include <string_view>

#include "interaction/interaction.h"
#include "coordinates/systemes_coordonnees.h"
#include "platform/registre.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"

namespace {

// The first character (one UTF-8 sequence) of a text, empty for an empty text.
std::string_view PremierCaractere(std::string_view texte) {
    return texte.substr(0, texte.empty() ? 0 : ApresCaractereUtf8(texte, 0));
}

// The display name of "display name,digit...": the text before the first comma, empty without a comma.
std::string Libelle(std::string_view donnees) {
    const size_t virgule = donnees.find(',');
    return virgule == std::string_view::npos ? std::string() : std::string(donnees.substr(0, virgule));
}

// The type digit: the first character after the first comma (the first character of the whole text
// without a comma). No character there: the integer conversion error on an empty text.
int32_t Type(std::string_view donnees) {
    const size_t virgule = donnees.find(',');
    std::string_view reste = virgule == std::string_view::npos ? donnees : donnees.substr(virgule + 1);
    return TexteVersEntier(PremierCaractere(reste));
}

}  // namespace

void TSystemesCoordonnees::LireCatalogue() {
    std::optional<CleRegistre> cle =
        CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
    if (!cle) {
        interaction_.Message(QStringLiteral("Pas de Kartoza"));
        return;
    }
    std::vector<std::string> noms = cle->NomsValeurs();
    // Entry 0 and at most 49 systems: the values beyond the 49th are ignored.
    if (noms.size() > MaxSystemes - 1) noms.resize(MaxSystemes - 1);

    ListeVidee();

    // Entry 0: "!NAME=display name,digit,..." of the model's own system; without "=" the name is empty
    // and nothing follows it.
    const std::string_view definition = DefinitionModele;
    const size_t egal = definition.find('=');
    const std::string_view apresEgal =
        egal == std::string_view::npos ? std::string_view() : definition.substr(egal + 1);
    NomsSystemes[0] = egal == std::string_view::npos || egal < 1 ? std::string() : std::string(definition.substr(1, egal - 1));
    LibellesSystemes[0] = Libelle(apresEgal);
    LibelleAjoute(LibellesSystemes[0]);
    TypesSystemes[0] = Type(apresEgal);

    for (size_t k = 0; k < noms.size(); ++k) {
        const std::string donnees = cle->LireTexte(noms[k]);
        LibellesSystemes[k + 1] = Libelle(donnees);
        LibelleAjoute(LibellesSystemes[k + 1]);
        TypesSystemes[k + 1] = Type(donnees);
        NomsSystemes[k + 1] = noms[k];
    }
    NbSystemes = static_cast<int32_t>(noms.size()) + 1;
}
