// Symbolic links in a listing: never walked into.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "dossier_temporaire.h"
#include "platform/dossiers.h"

namespace {

// The folder holds one real directory, two files and three links, and the listing of its top level
// is compared as name and directory flag pairs.
TEST(ListerDossier, LiensSymboliques) {
    DossierTemporaire dossier;
    dossier.Ecrire("sous/dedans.dem", "x");
    dossier.Ecrire("a.dem", "x");
    std::filesystem::create_directory_symlink(dossier / "sous", dossier / "lien_dossier");
    std::filesystem::create_symlink(dossier / "a.dem", dossier / "lien_fichier");
    // The target is never created, so this link dangles; it must still be listed, as a
    // non-directory.
    std::filesystem::create_symlink(dossier / "absent", dossier / "lien_casse");
    std::vector<std::tuple<std::string, bool>> lus;
    for (const EntreeDossier& e : ListerDossier(dossier.Chemin().string())) lus.emplace_back(e.Nom, e.EstDossier);
    const std::vector<std::tuple<std::string, bool>> attendu = {
        {"a.dem", false},
        {"lien_casse", false},
        {"lien_dossier", false},  // a link to a directory is not a directory
        {"lien_fichier", false},
        {"sous", true},
    };
    // The order counts too: sous was made first but is expected last, by name. dedans.dem appears
    // nowhere, so entering sous or lien_dossier would fail here.
    EXPECT_EQ(lus, attendu);
}

}  // namespace
