// The catalogue read from registry data written by another program: the model's definition string on
// the first line, then one value a line as "name TAB data". The reading must fill the catalogue or raise
// an Erreur, never crash or overrun its 50 entries.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interaction/interaction.h"
#include "environnement_fuzz.h"
#include "coordinates/projections.h"
#include "platform/registre.h"
#include "runtime/erreurs.h"

namespace {
struct Environnement {
    ApplicationFuzz application;
    QTemporaryDir registre;
    InteractionMuette interaction;
    TChoix_projection dialogue{interaction, nullptr, "/nonexistent"};
    Environnement() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registre.path());
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Environnement* env = new Environnement;
    std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    size_t fin = texte.find('\n');
    env->dialogue.DefinitionModele = std::string(texte.substr(0, fin));
    std::vector<std::pair<std::string, std::string>> valeurs;
    while (fin != std::string_view::npos && valeurs.size() < 60) {
        size_t debut = fin + 1;
        fin = texte.find('\n', debut);
        std::string_view ligne = texte.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
        size_t tab = ligne.find('\t');
        // QSettings keys are the registry's value names: it refuses empty ones and splits at "/" and "\".
        std::string nom(ligne.substr(0, tab));
        if (nom.empty() || nom.find_first_of("/\\") != std::string::npos) continue;
        valeurs.emplace_back(nom, std::string(tab == std::string_view::npos ? std::string_view() : ligne.substr(tab + 1)));
    }
    CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur, valeurs);
    try {
        env->dialogue.LireCatalogue();
    } catch (const std::exception&) {
    }
    if (env->dialogue.NbSystemes > MaxSystemes) __builtin_trap();
    return 0;
}
