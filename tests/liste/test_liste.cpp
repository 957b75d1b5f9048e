// The cave list without a window: the rows read from the import buffer, the check of each row with its
// reason, the texts that explain them and the summary of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "liste/liste_cavites.h"
#include "liste/tampon_import.h"
#include "platform/fichiers.h"
#include "runtime/erreurs.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"
#include "pays_essai.h"

namespace {
using L = TLigneCavite;
L Ouvert(L l) {
    l.GuillemetNonFerme = true;
    return l;
}
}  // namespace

TEST(LireListe, LignesCellulesEtGuillemets) {
    const struct {
        const char* sorte;
        std::string texte;
        std::vector<TLigneCavite> lignes;
        int vides = 0;
    } cas[] = {
        {"CR LF", "A\t1\t2\t3\r\nB\t4\t5\t6\r\n", {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}}},
        {"LF", "A\t1\t2\t3\nB\t4\t5\t6\n", {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}}},
        {"CR", "A\t1\t2\t3\rB\t4\t5\t6", {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}}},
        {"mélangées, sans fin de ligne", "A\t1\t2\t3\rB\t4\t5\t6\r\nC\t7\t8\t9\nD",
         {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}, {"C", "7", "8", "9"}, {"D", "", "", ""}}},
        {"lignes vides, de blancs, de tabulations", "\r\nA\t1\t2\t3\n\n \t \t\n\t\t\t\r\n\xC2\xA0\t\xE2\x80\xAF\nB\t4\t5\t6\r\n\r\n",
         {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}}, 6},
        {"texte vide", "", {}},
        {"5000 lignes vides", std::string(5000, '\n'), {}, 5000},
        {"trois champs puis cinq", "A\t1\t2\r\nB\t4\t5\t6\tnote\tautre\r\n", {{"A", "1", "2", ""}, {"B", "4", "5", "6"}}},
        {"un seul champ", "Perte de la Sûre\n", {{"Perte de la Sûre", "", "", ""}}},
        {"texte après le quatrième champ seul", "\t\t\t\tnote\n", {{"", "", "", ""}}},
        {"virgules et caractères hors Windows-1252", "Grotte, dite du Loup\t874500,5\t2519350\t300\nTrou ≠ ŝ 😀\t1\t2\t3",
         {{"Grotte, dite du Loup", "874500,5", "2519350", "300"}, {"Trou ≠ ŝ 😀", "1", "2", "3"}}},
        {"blancs gardés", " A \t 1 \t2\xE2\x80\xAF""000\t3 m", {{" A ", " 1 ", "2\xE2\x80\xAF""000", "3 m"}}},
        {"cellule entre guillemets : tabulation, sauts de ligne, guillemets doublés",
         "\"Aven\tdu \"\"Loup\"\"\r\nentrée\nbasse\"\t1\t2\t3\r\nB\t4\t5\t6",
         {{"Aven\tdu \"Loup\" entrée basse", "1", "2", "3"}, {"B", "4", "5", "6"}}},
        {"guillemets dans un champ suivant", "A\t\"1\"\t2\t\"3\rsuite\"\n", {{"A", "1", "2", "3 suite"}}},
        {"guillemet au milieu d'une cellule", "Le \"Trou\"\t1\t2\t3", {{"Le \"Trou\"", "1", "2", "3"}}},
        {"texte après le guillemet fermant", "\"Trou\" du Loup\t1\t2\t3", {{"Trou du Loup", "1", "2", "3"}}},
        {"guillemet jamais fermé", "A\t1\t2\t3\n\"B\t4\n5\t6\n", {{"A", "1", "2", "3"}, Ouvert({"B\t4 5\t6 ", "", "", ""})}},
        {"guillemet ouvert dans un champ ignoré", "A\t1\t2\t3\t\"x\nB\t4\t5\t6", {Ouvert({"A", "1", "2", "3"})}},
        {"octets nuls", std::string("A\0B\t1\t2\t3\n\0\n", 12), {{"AB", "1", "2", "3"}}, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sorte);
        const TListeLue liste = LireListe(c.texte);
        EXPECT_EQ(liste.Lignes, c.lignes);
        EXPECT_EQ(liste.LignesVides, c.vides);
        EXPECT_FALSE(liste.LigneTitres);
    }
}

TEST(LireListe, LigneDeTitres) {
    const struct {
        const char* sorte;
        const char* texte;
        bool titres;
        size_t lignes;
    } cas[] = {
        {"titres", "Nom\tX\tY\tZ\nA\t874 500,5\t2519350\t300 m\nB\t1\t2\t3\n", true, 2},
        {"titres après une ligne vide", "\nNom\tX (m)\tY (m)\tAltitude\r\nA\t1\t2\t3\r\n", true, 1},
        {"seulement des titres", "Nom\tX\tY\tZ\r\n", false, 1},
        {"ligne suivante illisible aussi", "Nom\tX\tY\tZ\nA\tx\t2\t3\n", false, 2},
        {"Z seul fautif dans la première ligne", "A\t1\t2\t85O\nB\t1\t2\t3\n", false, 2},
        {"première cave sans coordonnées", "A\t\t\t300\nB\t1\t2\t3\n", false, 2},
        {"la seconde ligne seulement", "A\t1\t2\t3\nNom\tX\tY\tZ\n", false, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sorte);
        const TListeLue liste = LireListe(c.texte);
        EXPECT_EQ(liste.LigneTitres, c.titres);
        EXPECT_EQ(liste.Lignes.size(), c.lignes);
    }
}

TEST(TamponImport, CaracteresComptesEtUtf8Repare) {
    TTamponImport tampon;
    // Characters, not bytes: 31998 of them fit, whatever their UTF-8 length.
    const std::string presque = "É" + std::string(31997, 'n');
    EXPECT_EQ(tampon.Charger(presque), 31998);
    EXPECT_FALSE(tampon.Plein());
    EXPECT_EQ(tampon.Texte(), presque);
    EXPECT_EQ(tampon.Charger("😀" + presque), 31999);
    EXPECT_TRUE(tampon.Plein());
    // A malformed byte is one replacement character; a zero byte is kept for the reader to drop.
    EXPECT_EQ(tampon.Charger(std::string("A\xFF\0B", 4)), 4);
    EXPECT_EQ(tampon.Texte(), std::string("A\xEF\xBF\xBD\0B", 6));
}

namespace {

// The altitude of grid point (i, j) in the fixture countries below.
int32_t AltitudeLineaire(int i, int j) { return 500 + i + 3 * j; }

// A country written into a temporary folder, its tiles beside its file, and a lookup context on it.
class AvecPays : public ::testing::Test {
protected:
    // Opens the country file, scans its tiles as they are now and makes it the context's country.
    void Charger(const std::string& fichierPays) {
        pays = std::make_unique<TPays>(fichierPays);
        pays->DossierDalles = dossier.Chemin().string();
        pays->ChercherDalles();
        contexte.Pays = pays.get();
    }

    DossierTemporaire dossier;
    std::unique_ptr<TPays> pays;
    TContexteRecherche contexte;
};

// A country of 4 x 1 tiles at a 50 m step from (100000, 100000): tiles 0 and 1 with files (altitude of
// grid point (i, j): 500 + i + 3 j), tile 2 without one, tile 3 a file that can't be decoded.
class Verification : public AvecPays {
protected:
    void SetUp() override {
        const std::string fichierPays = EcrirePays(dossier / "t.ctp", dossier.Chemin(),
                                                   DescriptionDalles(100000, 100000, 4, 1, 50), AltitudeLineaire);
        std::filesystem::remove(dossier / NomDalle("T", 2, 0));
        dossier.Ecrire(NomDalle("T", 3, 0), "pas une dalle");
        Charger(fichierPays);
    }

    TResultatCavite Verifier(const TLigneCavite& ligne) { return VerifierListe({ligne}, contexte).at(0); }
};

// X or Y of grid coordinate g.
std::string G(double g) {
    std::string texte = std::to_string(100000 + g * 50);
    return texte.substr(0, texte.find('.') + 2);
}

}  // namespace

// The point query's position inside the tile, as its message shows it: from the tile's first grid point, in
// metres, the same whichever lookup gives the altitude.
TEST_F(Verification, PositionDansLaDalle) {
    const struct {
        const char* sorte;
        double X, Y;
        int64_t x, y;
    } cas[] = {
        {"premier point du pays", 100000, 100000, 0, 0},
        {"entre deux points", 100010, 100020, 10, 20},
        {"dernier point de la dalle 0", 112750, 112750, 12750, 12750},
        {"entre la dalle 0 et la dalle 1", 112775, 100000, 12775, 0},
        {"premier point de la dalle 1", 112800, 100000, 0, 0},
        {"dernier point de la dalle 1, au bord du pays", 100000 + (2 * 256 - 1) * 50, 100000 + 255 * 50, 12750, 12750},
        {"dalle 2, sans fichier", 100000 + 2 * 256 * 50 + 1234, 100000 + 4321, 1234, 4321},
    };
    for (const auto& c : cas) {
        for (const int32_t mode : {1, 2}) {
            SCOPED_TRACE(std::string(c.sorte) + (mode == 1 ? ", plus proche" : ", bilinéaire"));
            contexte.ModeAltitude = mode;
            TPointModele point;
            ASSERT_TRUE(AltitudeAuPoint(contexte, c.X, c.Y, point));
            EXPECT_EQ(point.XDansDalle, c.x);
            EXPECT_EQ(point.YDansDalle, c.y);
        }
    }
    // The offsets come off first; the altitude follows the mode, the position doesn't.
    contexte.DecalageX = 100;
    contexte.DecalageY = -30;
    TPointModele proche, bilineaire;
    contexte.ModeAltitude = 1;
    ASSERT_TRUE(AltitudeAuPoint(contexte, 112880, 100000, proche));
    contexte.ModeAltitude = 2;
    ASSERT_TRUE(AltitudeAuPoint(contexte, 112880, 100000, bilineaire));
    EXPECT_EQ(std::pair(proche.XDansDalle, proche.YDansDalle), std::pair(int64_t{12780}, int64_t{30}));
    EXPECT_EQ(std::pair(bilineaire.XDansDalle, bilineaire.YDansDalle), std::pair(int64_t{12780}, int64_t{30}));
    EXPECT_EQ(proche.Altitude, 500 + 256 + 3);   // grid point (256, 1), the first of tile 1
    EXPECT_NE(bilineaire.Altitude, proche.Altitude);
}

TEST_F(Verification, UneLigneDeChaqueSorte) {
    const struct {
        const char* sorte;
        TLigneCavite ligne;
        StatutVerification statut;
        const char* erreur;
        const char* explication;
    } cas[] = {
        {"valeur", {"A", G(20), G(20), "500"}, StatutVerification::Valeur, "80",
         "Altitude du modèle : 580 m, dalle TAA01.dem, interpolation bilinéaire"},
        {"X et Y inversés", {"B", G(20), G(200), "760"}, StatutVerification::Valeur, "360",
         "Altitude du modèle : 1120 m, dalle TAA01.dem, interpolation bilinéaire\n"
         "Avec X et Y inversés, l'erreur serait de 0 m"},
        {"dalle absente", {"C", G(600), G(20), "300"}, StatutVerification::DalleAbsente, "-300",
         "Dalle absente : altitude 0 (fichier attendu : TAC01.dem)"},
        {"en partie sur une dalle absente", {"D", G(511.5), G(20), "0"}, StatutVerification::Valeur, "536",
         "Altitude du modèle : 536 m, dalle TAB01.dem, interpolation bilinéaire ; des points voisins sur une "
         "dalle absente comptent pour 0"},
        {"hors du pays", {"E", "99999", G(20), "0"}, StatutVerification::HorsPays, "", "En dehors du pays choisi"},
        {"hors du pays, inversé dedans", {"F", G(20), G(300), "860"}, StatutVerification::HorsPays, "",
         "En dehors du pays choisi\nAvec X et Y inversés, l'erreur serait de 0 m"},
        {"X illisible", {"G", "12a", G(20), "0"}, StatutVerification::NombreIllisible, "",
         "X illisible : '12a' n'est pas une valeur en virgule flottante correcte"},
        {"Y vide", {"H", G(20), "", "0"}, StatutVerification::NombreIllisible, "",
         "Y illisible : '' n'est pas une valeur en virgule flottante correcte"},
        {"Z arrondi", {"I", G(20), G(20), " 850,5 m"}, StatutVerification::Valeur, "-270",
         "Altitude du modèle : 580 m, dalle TAA01.dem, interpolation bilinéaire\nZ arrondi au mètre : 850 m"},
        {"Z illisible", {"I", G(20), G(20), "348Perte de la Sûre"}, StatutVerification::NombreIllisible, "",
         "Z illisible : '348Perte de la Sûre' n'est pas une valeur entière correcte"},
        {"nombres à la française", {"I", "101\xE2\x80\xAF""000,0", " 101 000 ", "580 m"}, StatutVerification::Valeur,
         "0", "Altitude du modèle : 580 m, dalle TAA01.dem, interpolation bilinéaire"},
        {"guillemet jamais fermé", L{"I", "x y", "", "", true}, StatutVerification::NombreIllisible, "",
         "Guillemet jamais fermé : cette cellule a pris toute la fin du texte\n"
         "X illisible : 'x y' n'est pas une valeur en virgule flottante correcte"},
        {"débordement", {"J", G(20), G(20), "-2147483648"}, StatutVerification::Echec, "", "Débordement d'entier"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sorte);
        const TResultatCavite r = Verifier(c.ligne);
        EXPECT_EQ(r.Nom, c.ligne.Nom);
        EXPECT_EQ(r.Statut, c.statut);
        EXPECT_EQ(r.TexteErreur(), c.erreur);
        EXPECT_EQ(Explication(r), c.explication);
    }

    // A tile that can't be decoded: no value, and the tile's own message.
    const TResultatCavite illisible = Verifier({"K", G(800), G(20), "0"});
    EXPECT_EQ(illisible.Statut, StatutVerification::Echec);
    EXPECT_EQ(Explication(illisible), "Fichier d'altitude illisible : " + (dossier / "TAD01.dem"));

    // The nearest grid point names its own mode; the point is kept in the model's system for a map.
    contexte.ModeAltitude = 1;
    const TResultatCavite proche = Verifier({"L", G(20.4), G(20), "500"});
    EXPECT_EQ(Explication(proche), "Altitude du modèle : 580 m, dalle TAA01.dem, point le plus proche");
    EXPECT_TRUE(proche.PointConnu);
    EXPECT_DOUBLE_EQ(proche.XModele, 101020);
    EXPECT_DOUBLE_EQ(proche.YModele, 101000);
}

TEST_F(Verification, ConversionOffsetsEtPays) {
    // The conversion into the model's system comes first, then the offsets.
    contexte.Convertir = [](double& X, double& Y) {
        if (X < 0) throw Erreur("Conversion de coordonnées impossible");
        X += 1000;
        Y += 1000;
    };
    contexte.DecalageX = 500;
    const TResultatCavite converti = Verifier({"A", G(10), G(0), "500"});
    EXPECT_EQ(converti.Statut, StatutVerification::Valeur);
    EXPECT_DOUBLE_EQ(converti.XModele, 101000);
    EXPECT_DOUBLE_EQ(converti.YModele, 101000);
    EXPECT_EQ(converti.TexteErreur(), "80");

    const TResultatCavite echec = Verifier({"B", "-1", G(0), "500"});
    EXPECT_EQ(echec.Statut, StatutVerification::ConversionImpossible);
    EXPECT_FALSE(echec.PointConnu);
    EXPECT_EQ(Explication(echec), "Échec de la conversion : Conversion de coordonnées impossible");

    contexte.Pays = nullptr;
    const TResultatCavite sansPays = Verifier({"C", G(10), G(0), "500"});
    EXPECT_EQ(sansPays.Statut, StatutVerification::Echec);
    EXPECT_EQ(Explication(sansPays), "Aucun pays chargé");
}

namespace {
// French typography in the summary: "~" stands for the no-break space.
std::string Ins(std::string texte) {
    for (size_t p = texte.find('~'); p != std::string::npos; p = texte.find('~', p)) texte.replace(p, 1, "\xC2\xA0");
    return texte;
}

// Everything the check gives a row, in one text, so that two checks compare row by row and message by message.
std::string Tout(const TResultatCavite& r) {
    std::ostringstream texte;
    texte.precision(17);
    texte << r.Nom << '|' << static_cast<int>(r.Statut) << '|' << r.TexteErreur() << '|' << r.ValeurErreur << '|' << r.Altitude
          << '|' << r.PointConnu << '|' << r.XModele << '|' << r.YModele << '|' << r.Dalle << '|' << r.PartielAbsente
          << '|' << r.ModeAltitude << '|' << r.Detail << '|' << r.Champ << '|' << r.InversionXY << '|'
          << r.ErreurInversee << '|' << r.ZArrondi << '|' << r.Z << '|' << r.GuillemetNonFerme << '|';
    for (const TResultatCavite::TCorrection& c : r.Corrections) texte << c.Sorte << ':' << c.Erreur << ':' << c.Systeme << ';';
    texte << '|' << Explication(r);
    return texte.str();
}

std::vector<std::string> Tout(const std::vector<TResultatCavite>& resultats) {
    std::vector<std::string> textes;
    for (const TResultatCavite& r : resultats) textes.push_back(Tout(r));
    return textes;
}
}  // namespace

// The tiles decoded on worker threads before the rows are checked give every row what decoding each tile at
// its first lookup gives: on a country of 6 x 3 tiles with files, absent tiles, a file that isn't a tile,
// one cut short, and one that vanishes between the scan and the check, in both modes, with and without a
// conversion that fails for some points.
TEST(VerificationParallele, CommeLaVerificationSurUnSeulFil) {
    DossierTemporaire dossier;
    const std::string fichierPays = EcrirePaysParDalles(dossier / "t.ctp", dossier.Chemin(),
                                                        DescriptionDalles(100000, 200000, 6, 3, 50),
                                                        [](int c, int r) { return GrilleRelief(uint32_t(c * 7 + r)); });
    for (int c : {1, 4}) std::filesystem::remove(dossier / NomDalle("T", c, 1));
    dossier.Ecrire(NomDalle("T", 2, 0), "pas une dalle");
    std::filesystem::resize_file(dossier / NomDalle("T", 3, 2), 30000);
    const std::string disparue = dossier / NomDalle("T", 5, 0);
    const std::vector<uint8_t> octetsDisparue = LireFichier(disparue);

    std::mt19937 hasard(2027);
    std::uniform_real_distribution<double> x(99000, 100000 + 6 * 256 * 50 + 1000), y(199000, 200000 + 3 * 256 * 50 + 1000);
    std::vector<TLigneCavite> lignes;
    for (int i = 0; i < 1500; ++i)
        lignes.push_back({"G" + std::to_string(i), std::to_string(x(hasard)), std::to_string(y(hasard)),
                          std::to_string(int(hasard() % 1500))});
    lignes.push_back({"illisible", "12a", "200000", "0"});
    lignes.push_back({"vide", "", "", ""});
    lignes.push_back({"inversé", "200500", "100500", "0"});
    lignes.push_back({"à la française", "100\u00A0500,5", " 200 500 ", "12,5"});

    auto verifier = [&](int fils, int mode, bool convertir) {
        // A new country each time, scanned while the vanishing file is there, checked once it is gone.
        EcrireFichier(disparue, octetsDisparue);
        TPays pays(fichierPays);
        pays.DossierDalles = dossier.Chemin().string();
        pays.ChercherDalles();
        std::filesystem::remove(disparue);
        TContexteRecherche contexte;
        contexte.Pays = &pays;
        contexte.ModeAltitude = mode;
        contexte.FilsDecodage = fils;
        contexte.DecalageY = 25;
        if (convertir)
            contexte.Convertir = [](double& X, double& Y) {
                if (static_cast<int64_t>(X) % 7 == 0) throw Erreur("Conversion de coordonnées impossible");
                X -= 30;
                Y += 10;
            };
        return Tout(VerifierListe(lignes, contexte));
    };
    // The fixture gives rows of every kind: values, absent tiles, each unreadable tile, failed conversions.
    const std::vector<std::string> sortes = verifier(-1, 2, true);
    for (const std::string& attendue :
         {std::string("Altitude du modèle"), std::string("Dalle absente"), std::string("Échec de la conversion"),
          std::string("En dehors du pays"), "illisible : " + (dossier / NomDalle("T", 2, 0)),
          "illisible : " + (dossier / NomDalle("T", 3, 2)), "illisible : " + disparue})
        EXPECT_TRUE(std::any_of(sortes.begin(), sortes.end(),
                                [&](const std::string& r) { return r.find(attendue) != std::string::npos; }))
            << attendue;
    for (int mode : {1, 2})
        for (bool convertir : {false, true}) {
            const std::vector<std::string> attendu = verifier(-1, mode, convertir);
            for (int fils : {0, 1, 2, 8}) {
                const std::vector<std::string> resultats = verifier(fils, mode, convertir);
                ASSERT_EQ(resultats.size(), attendu.size());
                for (size_t k = 0; k < attendu.size(); ++k)
                    ASSERT_EQ(resultats[k], attendu[k]) << "mode " << mode << ", conversion " << convertir << ", "
                                                        << fils << " fils, ligne " << k;
            }
        }
}

// A country of 32000 tile entries with a point in each: a few tiles have files, one of them damaged.
TEST(VerificationParallele, TrenteDeuxMilleDalles) {
    DossierTemporaire dossier;
    const DescriptionPays description = DescriptionDalles(0, 0, 160, 200, 10);
    const Grille relief = GrilleRelief(5);
    const std::string fichierPays =
        EcrirePaysParDalles(dossier / "t.ctp", dossier.Chemin(), description,
                            [&](int c, int r) { return r == 0 && (c == 0 || c == 1 || c == 159) ? relief : Grille{}; });
    dossier.Ecrire(NomDalle("T", 2, 0), "pas une dalle");
    std::vector<TLigneCavite> lignes;
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 160; ++c)
            lignes.push_back({"G", std::to_string(c * 2560 + 1285), std::to_string(r * 2560 + 1275), "100"});
    auto verifier = [&](int fils) {
        TPays pays(fichierPays);
        pays.DossierDalles = dossier.Chemin().string();
        pays.ChercherDalles();
        TContexteRecherche contexte;
        contexte.Pays = &pays;
        contexte.FilsDecodage = fils;
        return Tout(VerifierListe(lignes, contexte));
    };
    const std::vector<std::string> attendu = verifier(-1);
    EXPECT_EQ(verifier(0), attendu);
    EXPECT_EQ(attendu.size(), 32000u);
}

TEST(Resume, ComptesMedianeEtDecalage) {
    auto valeur = [](int32_t e) {
        TResultatCavite r;
        r.Statut = StatutVerification::Valeur;
        r.ValeurErreur = e;
        return r;
    };
    auto sorte = [](StatutVerification s) {
        TResultatCavite r;
        r.Statut = s;
        return r;
    };
    const TLigneCavite pleine{"A", "1", "2", "3"}, vide{};
    {
        const std::vector<TLigneCavite> lignes{pleine, pleine, pleine, pleine, pleine, vide};
        const TResumeListe r = Resumer(lignes, {valeur(4), valeur(-150), sorte(StatutVerification::DalleAbsente),
                                                sorte(StatutVerification::HorsPays), valeur(7), sorte(StatutVerification::Echec)});
        EXPECT_EQ(r.Cavites, 5);
        EXPECT_EQ(r.Proches, 2);
        EXPECT_EQ(r.Eloignees, 1);
        EXPECT_EQ(r.SurDalleAbsente, 1);
        EXPECT_EQ(r.SansValeur, 1);
        EXPECT_EQ(r.Mediane, 4);
        EXPECT_FALSE(r.DecalageProbable);
        EXPECT_EQ(TexteResume(r), Ins("5 cavités~: 2 à 100~m près, 1 au-delà, 1 sans valeur (1 hors du pays), 1 sur "
                                      "dalle absente. Erreur médiane~: 4~m."));
    }
    // The whole list offset: a large median and the values close to it.
    const struct {
        std::vector<int32_t> erreurs;
        double mediane;
        bool decalage;
    } cas[] = {
        {{150, 152, 148, 151}, 150.5, true},
        {{-62, -60, -58}, -60, true},
        {{150, 152}, 151, false},         // too few values to tell
        {{150, -20, 300, 5}, 77.5, false},  // spread out
        {{10, 12, 11}, 11, false},          // small
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mediane);
        std::vector<TResultatCavite> resultats;
        for (int32_t e : c.erreurs) resultats.push_back(valeur(e));
        const TResumeListe r = Resumer(std::vector<TLigneCavite>(c.erreurs.size(), pleine), resultats);
        EXPECT_DOUBLE_EQ(r.Mediane, c.mediane);
        EXPECT_EQ(r.DecalageProbable, c.decalage);
        EXPECT_EQ(TexteResume(r).find("toute la liste est peut-être décalée") != std::string::npos, c.decalage);
    }
    TResumeListe un = Resumer({pleine}, {sorte(StatutVerification::HorsPays)});
    un.LigneTitres = true;
    EXPECT_EQ(TexteResume(un), Ins("1 cavité~: 0 à 100~m près, 0 au-delà, 1 sans valeur (1 hors du pays). Ligne de titres ignorée."));
    const TResumeListe raisons = Resumer(std::vector<TLigneCavite>(5, pleine),
                                         {sorte(StatutVerification::NombreIllisible), sorte(StatutVerification::NombreIllisible),
                                          sorte(StatutVerification::ConversionImpossible), sorte(StatutVerification::Echec),
                                          sorte(StatutVerification::HorsPays)});
    EXPECT_EQ(TexteResume(raisons), Ins("5 cavités~: 0 à 100~m près, 0 au-delà, 5 sans valeur (1 hors du pays, 2 nombres "
                                        "illisibles, 1 conversion impossible, 1 autre échec)."));
}

namespace {
// A country of 2 x 1 tiles at a 50 m step from (100000, 2100000), as in Lambert II étendu, and a list of six
// caves on its grid points whose Z is the model's altitude, typed in the way each diagnosis undoes.
class Diagnostics : public AvecPays {
protected:
    void SetUp() override {
        Charger(EcrirePays(dossier / "d.ctp", dossier.Chemin(), DescriptionDalles(100000, 2100000, 2, 1, 50, "D"),
                           AltitudeLineaire));
    }

    // The list, each point (X, Y) typed as ecrire gives it, Z the altitude plus dz.
    template <class Ecrire>
    std::vector<TLigneCavite> Liste(Ecrire ecrire, int dz = 0) {
        std::vector<TLigneCavite> lignes;
        for (int k = 0; k < 6; ++k) {
            const int i = 10 + 37 * k, j = 20 + 29 * k;
            const auto [x, y] = ecrire(100000.0 + i * 50, 2100000.0 + j * 50);
            lignes.push_back({"C" + std::to_string(k), Texte(x), Texte(y), std::to_string(AltitudeLineaire(i, j) + dz)});
        }
        return lignes;
    }
    static std::string Texte(double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", v);
        return t;
    }
};
}  // namespace

TEST_F(Diagnostics, UneListeParExplication) {
    using P = std::pair<double, double>;
    const struct {
        const char* sorte;
        std::vector<TLigneCavite> lignes;
        DiagnosticListe diagnostic;
        const char* resume;
        const char* bulle;
    } cas[] = {
        {"telle quelle", Liste([](double x, double y) { return P{x, y}; }), DiagnosticListe::Aucun, "Erreur médiane", ""},
        {"X et Y inversés", Liste([](double x, double y) { return P{y, x}; }), DiagnosticListe::XYInverses,
         "Avec X et Y inversés, 6 sur 6 seraient à 100~m près~: les colonnes X et Y sont sans doute permutées.",
         "En dehors du pays choisi\nAvec X et Y inversés, l'erreur serait de 0 m"},
        {"kilomètres", Liste([](double x, double y) { return P{x / 1000, y / 1000}; }), DiagnosticListe::Kilometres,
         "Avec X et Y multipliés par 1000, 6 sur 6 seraient à 100~m près~: les coordonnées sont sans doute en kilomètres.",
         "En dehors du pays choisi\nAvec X et Y en kilomètres, l'erreur serait de 0 m"},
        {"Lambert II zone", Liste([](double x, double y) { return P{x, y - 2000000}; }), DiagnosticListe::LambertIIZone,
         "Avec 2~000~000~m de plus en Y, 6 sur 6 seraient à 100~m près~: les coordonnées sont sans doute en Lambert II "
         "zone et non en Lambert II étendu.",
         "En dehors du pays choisi\nAvec Y en Lambert II zone (2 000 000 m de moins qu'en étendu), l'erreur serait de 0 m"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sorte);
        const std::vector<TResultatCavite> resultats = VerifierListe(c.lignes, contexte);
        const TResumeListe resume = Resumer(c.lignes, resultats);
        EXPECT_EQ(resume.Diagnostic, c.diagnostic);
        EXPECT_NE(TexteResume(resume).find(Ins(c.resume)), std::string::npos) << TexteResume(resume);
        if (*c.bulle) {
            EXPECT_EQ(Explication(resultats[0], &resume), c.bulle);
        }
    }

    // Typed in another system that the window offers (here a shift standing for another Lambert zone).
    contexte.AutresSystemes.push_back({"Lambert III carto", [](double& X, double& Y) {
                                           X -= 500;
                                           Y -= 1000000;
                                           return true;
                                       }});
    {
        const std::vector<TLigneCavite> autre = Liste([](double x, double y) { return P{x + 500, y + 1000000}; });
        const std::vector<TResultatCavite> r = VerifierListe(autre, contexte);
        const TResumeListe resume = Resumer(autre, r);
        EXPECT_EQ(resume.Diagnostic, DiagnosticListe::AutreSysteme);
        EXPECT_EQ(resume.Systeme, "Lambert III carto");
        EXPECT_NE(TexteResume(resume).find(Ins("Avec X et Y lus en Lambert III carto, 6 sur 6 seraient à 100~m près~: "
                                               "les coordonnées sont sans doute en Lambert III carto")),
                  std::string::npos);
        EXPECT_EQ(Explication(r[0]), "En dehors du pays choisi\nAvec X et Y lus en Lambert III carto, l'erreur serait de 0 m");
    }
    contexte.AutresSystemes.clear();

    // One swapped cave among good ones: its own hint, but nothing for the list.
    std::vector<TLigneCavite> lignes = Liste([](double x, double y) { return P{x, y}; });
    std::swap(lignes[2].X, lignes[2].Y);
    const std::vector<TResultatCavite> resultats = VerifierListe(lignes, contexte);
    const TResumeListe resume = Resumer(lignes, resultats);
    EXPECT_EQ(resume.Diagnostic, DiagnosticListe::Aucun);
    EXPECT_TRUE(resultats[2].InversionXY);
}

TEST_F(Diagnostics, HauteursGps) {
    // Z as GPS heights: the altitude plus the geoid's 49 m; the geoid is asked at the list's median point.
    const std::vector<TLigneCavite> lignes = Liste([](double x, double y) { return std::pair{x, y}; }, 49);
    const std::vector<TResultatCavite> resultats = VerifierListe(lignes, contexte);
    double xDemande = 0, yDemande = 0;
    const FonctionGeoide geoide = [&](double X, double Y) -> std::optional<double> {
        xDemande = X;
        yDemande = Y;
        return 49.3;
    };
    const TResumeListe resume = Resumer(lignes, resultats, geoide);
    EXPECT_EQ(resume.Diagnostic, DiagnosticListe::HauteursGps);
    EXPECT_DOUBLE_EQ(xDemande, 100000 + (10 + 37 * 2.5) * 50);
    EXPECT_DOUBLE_EQ(yDemande, 2100000 + (20 + 29 * 2.5) * 50);
    EXPECT_NE(TexteResume(resume).find(Ins("L'erreur médiane est proche de l'opposé de la hauteur du géoïde ici (49~m)~: "
                                           "les Z sont sans doute des hauteurs GPS")),
              std::string::npos);
    EXPECT_NE(Explication(resultats[0], &resume).find("\nAvec Z corrigé de la hauteur du géoïde (49 m), l'erreur serait de 0 m"),
              std::string::npos);

    // Without the geoid, or where it is small, only the general offset hint; a plain list, nothing.
    for (const FonctionGeoide& autre : {FonctionGeoide{}, FonctionGeoide([](double, double) { return std::nullopt; }),
                                        FonctionGeoide([](double, double) { return std::optional(3.0); })}) {
        const TResumeListe r = Resumer(lignes, resultats, autre);
        EXPECT_EQ(r.Diagnostic, DiagnosticListe::Aucun);
        EXPECT_TRUE(r.DecalageProbable);
    }
    const std::vector<TLigneCavite> justes = Liste([](double x, double y) { return std::pair{x, y}; });
    EXPECT_EQ(Resumer(justes, VerifierListe(justes, contexte), geoide).Diagnostic, DiagnosticListe::Aucun);
}

// The red rule on an error cell's text, as the grid colours it: a whole number beyond 100 m either way.
TEST(StatutErreur, TexteDeLaCellule) {
    struct Cas {
        const char* erreur;
        StatutCavite statut;
    };
    const Cas cas[] = {{"0", StatutCavite::Accord},      {"100", StatutCavite::Accord},   {"-100", StatutCavite::Accord},
                       {"101", StatutCavite::Ecart},     {"-101", StatutCavite::Ecart},   {"  250", StatutCavite::Ecart},
                       {"", StatutCavite::SansValeur},   {"abc", StatutCavite::SansValeur},
                       {"12.5", StatutCavite::SansValeur}};
    for (const Cas& c : cas) EXPECT_EQ(StatutErreur(c.erreur), c.statut) << c.erreur;
    EXPECT_EQ(StatutErreur(int64_t{INT32_MIN}), StatutCavite::Ecart);
}
