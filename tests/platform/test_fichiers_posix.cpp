// What only POSIX systems have: pipes, devices, permissions and symbolic links.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"
#include "platform/fichiers.h"

namespace {

TEST(LireFichier, FichiersOrdinairesEtDroits) {
    DossierTemporaire dossier;
    std::string fichier = dossier.Ecrire("f.txt", "x");
    // Only regular files are read: a pipe without a writer and an endless device fail at once.
    ASSERT_EQ(::mkfifo((dossier / "tube.dem").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dossier / "zero.dem");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "tube.dem"); }), "Accès refusé");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "zero.dem"); }), "Accès refusé");
    if (::geteuid() != 0) {  // the super-user reads every file
        std::filesystem::permissions(fichier, std::filesystem::perms::none);
        EXPECT_EQ(TexteErreur([&] { LireFichier(fichier); }), "Accès refusé");
    }
}

TEST(FichierExiste, FichiersOrdinairesSeulement) {
    DossierTemporaire dossier;
    std::string fichier = dossier.Ecrire("f.txt", "x");
    std::filesystem::create_directory(dossier / "d");
    std::filesystem::create_symlink(fichier, dossier / "lien_fichier");
    std::filesystem::create_directory_symlink(dossier / "d", dossier / "lien_dossier");
    std::filesystem::create_symlink(dossier / "absent", dossier / "lien_casse");
    EXPECT_TRUE(FichierExiste(fichier));
    EXPECT_TRUE(FichierExiste(dossier / "lien_fichier"));
    EXPECT_FALSE(FichierExiste(dossier / "d"));
    EXPECT_FALSE(FichierExiste(dossier / "lien_dossier"));
    EXPECT_FALSE(FichierExiste(dossier / "lien_casse"));
    EXPECT_FALSE(FichierExiste(dossier / "absent"));
    EXPECT_FALSE(FichierExiste(""));
}

}  // namespace
