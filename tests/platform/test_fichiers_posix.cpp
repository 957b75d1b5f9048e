// What only POSIX systems have: pipes, devices, permissions, symbolic links and descriptor limits.
#include <fcntl.h>
#include <signal.h>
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

// Writes the system refuses: a folder without write permission, a full disk (/dev/full), a file over the
// size limit (which is removed, not left cut short).
TEST(EcrireFichier, RefusDuSysteme) {
    DossierTemporaire dossier;
    auto texte = [](const std::string& chemin) {
        return TexteErreur([&] { EcrireFichier(chemin, std::vector<uint8_t>(5000, 7)); });
    };
    const std::string prefixe = "Impossible d'écrire le fichier ";
    // The super-user writes in any folder, but not in /sys, where no file can be created.
    if (std::filesystem::is_directory("/sys/kernel")) {
        EXPECT_EQ(texte("/sys/kernel/x.dem"), prefixe + "/sys/kernel/x.dem : Accès refusé");
    }
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dossier / "lecture");
        std::filesystem::permissions(dossier / "lecture", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_EQ(texte(dossier / "lecture/x.dem"), prefixe + dossier / "lecture/x.dem : Accès refusé");
    }
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(texte("/dev/full"), prefixe + "/dev/full : Disque plein");
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }

    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    void (*signalAvant)(int) = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant;
    limite.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    const std::string grand = dossier / "grand.dem";
    const std::string obtenu = texte(grand);
    ::setrlimit(RLIMIT_FSIZE, &avant);
    ::signal(SIGXFSZ, signalAvant);
    EXPECT_EQ(obtenu, prefixe + grand + " : Fichier trop volumineux");
    EXPECT_FALSE(std::filesystem::exists(grand));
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
