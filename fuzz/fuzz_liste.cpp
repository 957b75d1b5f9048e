// Spreadsheet text pasted as a cave list: the import buffer (32000 bytes), the rows read from it, their
// check on a small fixture country and the summary, over arbitrary bytes, without a window.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "liste/liste_cavites.h"
#include "liste/tampon_import.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"

namespace {
// One tile of 256 x 256 points at a 10 m step from (0, 0), its neighbour to the east without a file, in
// a folder removed at exit.
struct Environnement {
    std::filesystem::path dossier;
    std::unique_ptr<TPays> pays;
    TTamponImport tampon;

    Environnement() {
        std::string modele = (std::filesystem::temp_directory_path() / "fuzz_liste.XXXXXX").string();
        if (!mkdtemp(modele.data())) std::abort();
        dossier = modele;
        static std::array<uint16_t, GrilleDalle::extent> valeurs;
        for (size_t k = 0; k < valeurs.size(); ++k) valeurs[k] = static_cast<uint16_t>(300 + k % 517);
        EcrireFichier((dossier / NomDalle("F", 0, 0)).string(), EncoderDalle(valeurs));
        DescriptionPays description;
        description.XMin = 0;
        description.YMin = 0;
        description.XMax = 5110;
        description.YMax = 2550;
        description.Pas = 10;
        description.PrefixeDalles = "F";
        EcrireFichier((dossier / "f.ctp").string(), EncoderFichierPays(description));
        pays = std::make_unique<TPays>((dossier / "f.ctp").string());
        pays->DossierDalles = dossier.string();
        pays->ChercherDalles();
    }
    ~Environnement() {
        std::error_code ignore;
        std::filesystem::remove_all(dossier, ignore);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Environnement env;
    env.tampon.Charger(std::string_view(reinterpret_cast<const char*>(donnees), taille));
    if (env.tampon.Plein()) return 0;
    const std::vector<TLigneCavite> lignes = LireLignes(env.tampon);
    TContexteRecherche contexte;
    contexte.Pays = env.pays.get();
    contexte.ModeAltitude = taille % 2 == 0 ? 2 : 1;
    const std::vector<TResultatCavite> resultats = VerifierListe(lignes, contexte);
    if (resultats.size() != lignes.size()) __builtin_trap();
    for (const TResultatCavite& r : resultats) {
        if (r.Erreur.empty() != (r.Statut != StatutVerification::Valeur && r.Statut != StatutVerification::DalleAbsente))
            __builtin_trap();
        (void)Explication(r);
    }
    (void)TexteResume(Resumer(lignes, resultats));
    return 0;
}
