#include "platform/fichiers.h"

#include <gtest/gtest.h>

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
        LecteurLignes lecteur(dossier.Ecrire("lignes.txt", c.octets));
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
}

}  // namespace
