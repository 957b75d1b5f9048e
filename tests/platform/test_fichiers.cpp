/*
 * Checks how whole files are read and written and how bytes are cut into lines. Each test makes
 * its files in its own DossierTemporaire, whose Ecrire gives back the path to hand to the
 * functions under test. Failures go through TexteErreur, and the exact French words are compared,
 * so changing a message breaks these tests. LecteurLignes is built from a path and from bytes in
 * memory, and both must give the same lines and end in the same way.
 */
#include "platform/fichiers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"

namespace {

using namespace std::string_literals;

// The bytes are a std::string, not a C string, so that a case can hold a NUL; the name only labels
// a failure.
struct CasLignes {
    const char* nom;
    std::string octets;
    std::vector<std::string> lignes;
};

// A line ends at CR, and one LF right after it is dropped; any other LF is ordinary data. Byte 26
// ends the whole text: bytes before it on its line form a last line, but with none there no empty
// line is added. The bytes are taken as Windows-1252 and the lines come out in UTF-8, so \x80
// reads as the euro sign.
TEST(LecteurLignes, ReglesDeFinDeLigne) {
    // The literal with byte 26 before c is split in two because c is a hexadecimal digit and would
    // be taken into the escape. The s suffix keeps the bytes after the NUL, which would otherwise
    // cut the string to its first letter.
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
            // The bound of 100 stops the loop if Fin never turns true; the longest case expects
            // five lines.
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
    // As 7 is odd, each full run of 256 bytes holds every value once, and i / 256 shifts the next
    // run by one: i = 0 gives 0, i = 256 gives 1793 & 0xFF = 1.
    for (int i = 0; i < 200000; ++i) octets += static_cast<char>((i * 7 + i / 256) & 0xFF);
    std::vector<uint8_t> attendu(octets.begin(), octets.end());
    EXPECT_EQ(LireFichier(dossier.Ecrire("gros.bin", octets)), attendu);
    EXPECT_TRUE(LireFichier(dossier.Ecrire("vide.bin", "")).empty());
}

TEST(LireFichier, Erreurs) {
    DossierTemporaire dossier;
    std::string fichier = dossier.Ecrire("f.txt", "x");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "absent.txt"); }), "Fichier introuvable");
    // Passing through a regular file, through a missing folder or giving no path at all reads the
    // same as a missing file; only the folder itself is refused in other words.
    EXPECT_EQ(TexteErreur([&] { LireFichier(fichier + "/dessous.txt"); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier / "absent/f.txt"); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(""); }), "Fichier introuvable");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dossier.Chemin().string()); }), "Accès refusé");
    // The reader does nothing but get constructed here, so the error has to come from the
    // constructor, not from the first Lire.
    EXPECT_EQ(TexteErreur([&] { LecteurLignes lecteur(dossier / "absent.txt"); }), "Fichier introuvable");
}

TEST(EcrireFichier, ContenuEtErreursEnMots) {
    DossierTemporaire dossier;
    // Longer than the one byte written over it below, so a tail left from the old content would
    // show.
    const std::string fichier = dossier.Ecrire("f.dem", "un contenu plus long");
    // Created, or replaced whole.
    EcrireFichier(dossier / "neuf.dem", {0, 26, 255});
    EXPECT_EQ(LireFichier(dossier / "neuf.dem"), (std::vector<uint8_t>{0, 26, 255}));
    EcrireFichier(fichier, {'x'});
    EXPECT_EQ(LireFichier(fichier), std::vector<uint8_t>{'x'});
    EcrireFichier(fichier, {});
    EXPECT_TRUE(LireFichier(fichier).empty());

    // The message repeats the path as given; the empty path therefore leaves two spaces before the
    // colon.
    const struct {
        const char* sorte;
        std::string chemin;
        const char* mots;
    } cas[] = {
        {"dossier absent", dossier / "absent/x.dem", "Dossier introuvable"},
        {"chemin sous un fichier", fichier + "/x.dem", "Dossier introuvable"},
        {"chemin vide", "", "Dossier introuvable"},
        {"un dossier", dossier.Chemin().string(), "Accès refusé"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TexteErreur([&] { EcrireFichier(c.chemin, {1, 2}); }),
                  "Impossible d'écrire le fichier " + c.chemin + " : " + c.mots)
            << c.sorte;
    // The failed write to absent/x.dem must not have created the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dossier / "absent"));
}

TEST(LireFichier, LectureBornee) {
    DossierTemporaire dossier;
    const std::string dix = dossier.Ecrire("dix.bin", "0123456789");
    const std::string vide = dossier.Ecrire("vide.bin", "");
    auto octets = [](std::string_view texte) { return std::vector<uint8_t>(texte.begin(), texte.end()); };
    // The first bytes at the most, whatever the file's length.
    EXPECT_EQ(LireDebutFichier(dix, 4), octets("0123"));
    EXPECT_EQ(LireDebutFichier(dix, 10), octets("0123456789"));
    // Asking for 11 bytes of a 10-byte file is no error: the result is just shorter.
    EXPECT_EQ(LireDebutFichier(dix, 11), octets("0123456789"));
    EXPECT_EQ(LireDebutFichier(dix, 0), octets(""));
    EXPECT_EQ(LireDebutFichier(vide, 4), octets(""));
    // A whole file up to the limit, refused beyond it.
    EXPECT_EQ(LireFichier(dix, 10), octets("0123456789"));
    EXPECT_EQ(LireFichier(vide, 0), octets(""));
    // The limit is inclusive: 10 accepts these ten bytes, 9 refuses them instead of cutting them
    // short.
    EXPECT_EQ(TexteErreur([&] { LireFichier(dix, 9); }), "Fichier trop volumineux (plus de 9 octets)");
    EXPECT_EQ(TexteErreur([&] { LireFichier(dix, 0); }), "Fichier trop volumineux (plus de 0 octets)");
    EXPECT_EQ(TexteErreur([&] { LecteurLignes lecteur(dix, 9); }), "Fichier trop volumineux (plus de 9 octets)");
    EXPECT_EQ(LecteurLignes(dix, 10).Lire(), "0123456789");
    // A huge file (sparse: it takes no disk space) is only read as far as asked.
    const std::string enorme = dossier.Ecrire("enorme.dem", "debut");
    // 3 GiB is 3221225472, past a signed 32-bit size; the shift is done on uint64_t since it would
    // overflow an int.
    std::filesystem::resize_file(enorme, uint64_t{3} << 30);
    const std::vector<uint8_t> debut = LireDebutFichier(enorme, 1 << 20);
    // ASSERT, because the next line steps five bytes into the vector.
    ASSERT_EQ(debut.size(), size_t{1} << 20);
    EXPECT_EQ(std::vector<uint8_t>(debut.begin(), debut.begin() + 5), octets("debut"));
    EXPECT_EQ(TexteErreur([&] { LireFichier(enorme, 1 << 20); }), "Fichier trop volumineux (plus de 1 Mo)");
    EXPECT_EQ(TexteErreur([&] { LecteurLignes lecteur(enorme, 1 << 20); }), "Fichier trop volumineux (plus de 1 Mo)");
}

}  // namespace
