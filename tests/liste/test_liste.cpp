// The cave list without a window: the rows read from the import buffer, the check of each row with its
// reason, the texts that explain them and the summary of the list.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "liste/liste_cavites.h"
#include "liste/tampon_import.h"
#include "runtime/erreurs.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"

TEST(LireLignes, ChampsEtFinDuTexte) {
    const struct {
        const char* texte;
        std::vector<TLigneCavite> lignes;
    } cas[] = {
        {"A\t1,5\t2\t3\r\n", {{"A", "1.5", "2", "3"}}},
        // One byte after the last line end is one more row; a line end alone is not.
        {"A\t1\t2\t3\r\nB", {{"A", "1", "2", "3"}, {"B", "", "", ""}}},
        {"A\t1\t2\t3\r\nB\t4\t5\t6\tnote\r\n", {{"A", "1", "2", "3"}, {"B", "4", "5", "6"}}},
        {"", {{"", "", "", ""}}},
        {"Aven de l'\xC9t\xE9\t1\t2\t3", {{"Aven de l'Été", "1", "2", "3"}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        TTamponImport tampon;
        tampon.Charger(c.texte);
        EXPECT_EQ(LireLignes(tampon), c.lignes);
    }
}

namespace {

// A country of 4 x 1 tiles at a 50 m step from (100000, 100000): tiles 0 and 1 with files (altitude of
// grid point (i, j): 500 + i + 3 j), tile 2 without one, tile 3 a file that can't be decoded.
class Verification : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint16_t> valeurs(GrilleDalle::extent);
        for (int c = 0; c < 2; ++c) {
            for (int J = 0; J < 258; ++J)
                for (int I = 0; I < 258; ++I) valeurs[size_t(J) * 258 + I] = static_cast<uint16_t>(500 + c * 256 + I + 3 * J);
            EcrireFichier(dossier / NomDalle("T", c, 0), EncoderDalle(GrilleDalle(valeurs.data(), valeurs.size())));
        }
        dossier.Ecrire(NomDalle("T", 3, 0), "pas une dalle");
        DescriptionPays description;
        description.XMin = 100000;
        description.YMin = 100000;
        description.XMax = 100000 + (4 * 256 - 1) * 50;
        description.YMax = 100000 + 255 * 50;
        description.Pas = 50;
        description.PrefixeDalles = "T";
        EcrireFichier(dossier / "t.ctp", EncoderFichierPays(description));
        pays = std::make_unique<TPays>(dossier / "t.ctp");
        pays->DossierDalles = dossier.Chemin().string();
        pays->ChercherDalles();
        contexte.Pays = pays.get();
    }

    TResultatCavite Verifier(const TLigneCavite& ligne) { return VerifierListe({ligne}, contexte).at(0); }

    DossierTemporaire dossier;
    std::unique_ptr<TPays> pays;
    TContexteRecherche contexte;
};

// X or Y of grid coordinate g.
std::string G(double g) {
    std::string texte = std::to_string(100000 + g * 50);
    return texte.substr(0, texte.find('.') + 2);
}

}  // namespace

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
        {"Z illisible", {"I", G(20), G(20), "850.5"}, StatutVerification::NombreIllisible, "",
         "Z illisible : '850.5' n'est pas une valeur entière correcte"},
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
        EXPECT_EQ(TexteResume(r), "5 cavités : 2 à 100 m près, 1 au-delà, 1 sans valeur, 1 sur dalle absente. "
                                  "Erreur médiane : 4 m.");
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
    const TResumeListe un = Resumer({pleine}, {sorte(StatutVerification::HorsPays)});
    EXPECT_EQ(TexteResume(un), "1 cavité : 0 à 100 m près, 0 au-delà, 1 sans valeur.");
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
