#include "platform/fichiers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"

namespace {

using namespace std::string_literals;

struct CasLignes {
    const char* nom;
    std::string octets;
    std::vector<std::string> lignes;
};

TEST(LecteurLignes, ReglesDeFinDeLigne) {
    const CasLignes cas[] = {
        {"CR", "a\rb\rc", {"a", "b", "c"}},
        {"CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"LF seul dans la ligne", "a\nb\rc", {"a\nb", "c"}},
        {"fichier en LF seuls: une ligne", "[Calculations]\n1\n2\n", {"[Calculations]\n1\n2\n"}},
        {"LF apres CR LF", "a\r\n\nb", {"a", "\nb"}},
        {"ligne vide", "a\r\rb\r\n\r\nc", {"a", "", "b", "", "c"}},
        {"CR final", "x\r", {"x"}},
        {"CR seul", "\r", {""}},
        {"sans fin de ligne finale", "a\r\nb", {"a", "b"}},
        {"octet 26 dans une ligne", "a\rb\x1A" "c\rd", {"a", "b"}},
        {"octet 26 en debut de ligne", "a\r\n\x1A\r\nb", {"a"}},
        {"octet 26 entre CR et LF", "a\r\x1A\nb", {"a"}},
        {"octet 26 seul", "\x1A", {}},
        {"vide", "", {}},
        {"blancs conserves", "  [Dem Files] \r\t=x \r", {"  [Dem Files] ", "\t=x "}},
        {"Windows-1252", "Lambert II \xE9tendu\r\x80\x9C\r", {"Lambert II étendu", "€œ"}},
        {"octet nul", "a\0b\rc"s, {"a\0b"s, "c"}},
    };
    DossierTemporaire dossier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The same lines from the file and from its bytes in memory.
        LecteurLignes lecteurs[] = {LecteurLignes(dossier.Ecrire("lignes.txt", c.octets)),
                                    LecteurLignes(std::vector<uint8_t>(c.octets.begin(), c.octets.end()))};
        for (LecteurLignes& lecteur : lecteurs) {
            std::vector<std::string> lues;
            while (!lecteur.Fin() && lues.size() < 100) lues.push_back(lecteur.Lire());
            EXPECT_EQ(lues, c.lignes);
            // Once the text has ended every line reads as empty.
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(lecteur.Fin());
                EXPECT_EQ(lecteur.Lire(), "");
            }
        }
    }
}

TEST(LireFichier, ContenuExact) {
    DossierTemporaire dossier;
    // Larger than the read buffer, every byte value, a byte 26 and NULs included.
    std::string octets;
    for (int i = 0; i < 200000; ++i) octets += static_cast<char>((i * 7 + i / 256) & 0xFF);
    std::vector<uint8_t> attendu(octets.begin(), octets.end());
    EXPECT_EQ(LireFichier(dossier.Ecrire("gros.bin", octets)), attendu);
    EXPECT_TRUE(LireFichier(dossier.Ecrire("vide.bin", "")).empty());
}

TEST(LireFichier, Erreurs) {
    DossierTemporaire dossier;
    std::string fichier = dossier.Ecrire("f.txt", "x");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "absent.txt"); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(fichier + "/dessous.txt"); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "absent/f.txt"); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(""); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier.Chemin().string()); }), "Accès refusé");
    EXPECT_EQ(TexteErreur([&] { LecteurLignes lecteur(dossier / "absent.txt"); }), "Fichier introuvable");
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

TEST(LireFichier, LectureBornee) {
    DossierTemporaire dossier;
    const std::string dix = dossier.Ecrire("dix.bin", "0123456789");
    const std::string vide = dossier.Ecrire("vide.bin", "");
    auto octets = [](std::string_view texte) { return std::vector<uint8_t>(texte.begin(), texte.end()); };
    // The first bytes at the most, whatever the file's length.
    EXPECT_EQ(LireDebutFichier(dix, 4), octets("0123"));
    EXPECT_EQ(LireDebutFichier(dix, 10), octets("0123456789"));
    EXPECT_EQ(LireDebutFichier(dix, 11), octets("0123456789"));
    EXPECT_EQ(LireDebutFichier(dix, 0), octets(""));
    EXPECT_EQ(LireDebutFichier(vide, 4), octets(""));
    // A whole file up to the limit, refused beyond it.
    EXPECT_EQ(LireFichier(dix, 10), octets("0123456789"));
    EXPECT_EQ(LireFichier(vide, 0), octets(""));
    EXPECT_EQ(TexteErreur([&] { LireFichier(dix, 9); }), "Fichier trop volumineux (plus de 9 octets)");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dix, 0); }), "Fichier trop volumineux (plus de 0 octets)");
    EXPECT_EQ(TexteErreur([&] { LecteurLignes lecteur(dix, 9); }), "Fichier trop volumineux (plus de 9 octets)");
    EXPECT_EQ(LecteurLignes(dix, 10).Lire(), "0123456789");
    // A huge file (sparse: it takes no disk space) is only read as far as asked.
    const std::string enorme = dossier.Ecrire("enorme.dem", "debut");
    std::filesystem::resize_file(enorme, uint64_t{3} << 30);
    const std::vector<uint8_t> debut = LireDebutFichier(enorme, 1 << 20);
    ASSERT_EQ(debut.size(), size_t{1} << 20);
    EXPECT_EQ(std::vector<uint8_t>(debut.begin(), debut.begin() + 5), octets("debut"));
    EXPECT_EQ(TexteErreur([&] { LireFichier(enorme, 1 << 20); }), "Fichier trop volumineux (plus de 1 Mo)");
    EXPECT_EQ(TexteErreur([&] { LecteurLignes lecteur(enorme, 1 << 20); }), "Fichier trop volumineux (plus de 1 Mo)");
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
