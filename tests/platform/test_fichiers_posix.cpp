// What only POSIX systems have: pipes, devices, permissions, symbolic links and descriptor limits.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST(LireFichier, ErreursDeLaPlateformeEnMots) {
    DossierTemporaire dossier;
    std::filesystem::create_symlink(dossier / "boucle", dossier / "boucle");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "boucle"); }), "Trop de niveaux de liens symboliques");
    const std::string nomLong(300, 'n');
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / nomLong); }), "Nom de fichier trop long");
    std::string cheminLong = dossier.Chemin().string();
    while (cheminLong.size() <= 5000) cheminLong += "/dossier";
    EXPECT_EQ(TexteErreur([&] { LireFichier(cheminLong); }), "Nom de fichier trop long");

    // With every descriptor taken, an existing file can't be opened.
    const std::string fichier = dossier.Ecrire("f.txt", "x");
    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &avant), 0);
    std::vector<int> ouverts;
    rlimit basse = avant;
    basse.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &basse), 0);
    for (int d; (d = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) ouverts.push_back(d);
    const std::string texte = TexteErreur([&] { LireFichier(fichier); });
    for (int d : ouverts) ::close(d);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &avant), 0);
    EXPECT_EQ(texte, "Trop de fichiers ouverts");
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
