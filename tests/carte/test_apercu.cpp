// The map's overview: tile states, sampling, the altitude under a point, and the country left untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "pays_carte.h"
#include "carte/apercu.h"
#include "terrain/terrain_model.h"
#include "carte/vue_carte.h"

namespace {
void Construire(TApercu& apercu) {
    while (apercu.Etape()) {
    }
}

bool AucuneDalleChargee(const TPays& pays) {
    if (std::any_of(pays.DalleChargee.begin(), pays.DalleChargee.end(), [](bool b) { return b; })) return false;
    for (size_t k = 0; k < size_t{MaxDalles}; ++k)
        if (pays.Dalle[k]) return false;
    return true;
}
}  // namespace

// Three columns, two rows: (0,0), (0,1) and (1,1) with a file, (1,0) damaged, (2,0) and (2,1) without one.
class TestApercu : public ::testing::Test {
protected:
    Pays fixture{3, 2, {{0, 0}, {0, 1}, {1, 1}}, {{1, 0}}};
    TPays& pays = *fixture.pays;
};

TEST_F(TestApercu, EtatsDesDallesAvantEtApresLaLecture) {
    TApercu apercu(pays);
    ASSERT_EQ(apercu.Geometrie().NbColonnes, 3);
    ASSERT_EQ(apercu.Geometrie().NbLignes, 2);
    EXPECT_EQ(apercu.DallesAvecFichier(), 4);
    EXPECT_EQ(apercu.Etat(0, 0), EtatDalle::EnAttente);
    EXPECT_EQ(apercu.Etat(1, 0), EtatDalle::EnAttente);
    EXPECT_EQ(apercu.Etat(2, 0), EtatDalle::Absente);

    int etapes = 0;
    while (apercu.Etape()) EXPECT_EQ(apercu.DallesTraitees(), ++etapes);
    EXPECT_EQ(etapes, 4);
    EXPECT_TRUE(apercu.Termine());
    EXPECT_FALSE(apercu.Etape());

    const EtatDalle attendus[2][3] = {{EtatDalle::Lue, EtatDalle::Echouee, EtatDalle::Absente},
                                      {EtatDalle::Lue, EtatDalle::Lue, EtatDalle::Absente}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(apercu.Etat(c, r), attendus[r][c]) << c << "," << r;
    // A failed tile is named, with the decoder's reason; an absent one by the file it would have.
    EXPECT_EQ(apercu.NomDalle(1, 0), "TAB01.dem");
    EXPECT_EQ(apercu.Echec(1, 0), TexteLigneEndommagee);
    EXPECT_EQ(apercu.NomDalle(2, 1), "TAC02.dem");
}

TEST(Apercu, NomsDesDallesSansFichier) {
    // 30 columns, 100 rows: the last row has no file name (its code would need row 100).
    DossierTemporaire dossier;
    DescriptionPays d;
    d.XMin = 0, d.YMin = 0, d.Pas = 1, d.XMax = 30 * 256 - 1, d.YMax = 100 * 256 - 1;
    TPays pays(dossier.Ecrire("pays.ctp", Texte(EncoderFichierPays(d))));
    const TApercu apercu(pays, 1000);
    EXPECT_EQ(apercu.NomDalle(0, 0), "TAA01.dem");
    EXPECT_EQ(apercu.NomDalle(27, 9), "TBB10.dem");
    EXPECT_EQ(apercu.NomDalle(29, 98), "TBD99.dem");
    EXPECT_EQ(apercu.NomDalle(0, 99), "");
}

TEST_F(TestApercu, LeModeleDuPaysResteIntact) {
    // Building the overview and probing every kind of tile decodes nothing into the country's tables,
    // and the lookups still give what they gave.
    TApercu apercu(pays);
    Construire(apercu);
    for (double GX : {10.0, 300.0, 600.0})
        for (double GY : {10.0, 300.0}) apercu.Sonder(GX, GY);
    EXPECT_TRUE(AucuneDalleChargee(pays));
    EXPECT_EQ(pays.Altitude(1, 10, 300), Relief(10, 300));
}

TEST_F(TestApercu, EchantillonsDuRelief) {
    // 768 x 512 grid points: the step between samples is the smallest that fits the budget.
    struct Cas {
        int64_t maxPixels;
        int facteur, largeur, hauteur;
    };
    for (const Cas& cas : {Cas{768 * 512, 1, 768, 512}, Cas{768 * 512 - 1, 2, 384, 256}, Cas{384 * 256 - 1, 3, 256, 171},
                           Cas{1, 768, 1, 1}}) {
        TApercu apercu(pays, cas.maxPixels);
        EXPECT_EQ(apercu.Facteur(), cas.facteur);
        EXPECT_EQ(apercu.Largeur(), cas.largeur);
        EXPECT_EQ(apercu.Hauteur(), cas.hauteur);
        Construire(apercu);
        const int F = apercu.Facteur();
        for (int v = 0; v < apercu.Hauteur(); ++v)
            for (int u = 0; u < apercu.Largeur(); ++u) {
                const int i = u * F, j = v * F;
                const bool lue = apercu.Etat(i / 256, j / 256) == EtatDalle::Lue;
                ASSERT_EQ(apercu.Valide(u, v), lue) << u << "," << v;
                if (lue) {
                    ASSERT_EQ(apercu.Altitudes()[size_t(v) * apercu.Largeur() + u], Relief(i, j)) << F << ": " << u << "," << v;
                }
            }
        // The range of the samples read: the lowest at grid point (0, 0).
        EXPECT_EQ(apercu.AltitudeMin(), Relief(0, 0));
    }
}

TEST_F(TestApercu, AltitudeAuPointLePlusProche) {
    TApercu apercu(pays);
    using G = SondeAltitude::Nature;
    struct Cas {
        double GX, GY;
        G genre;
        int i, j;
    };
    const Cas cas[] = {
        {10.4, 300.6, G::Altitude, 10, 301},   // tile (0, 1)
        {10.5, 300.5, G::Altitude, 10, 300},   // halves to even
        {11.5, 301.5, G::Altitude, 12, 302},
        {255.5, 256, G::Altitude, 256, 256},   // rounds into tile (1, 1)
        {300, 10, G::DalleEchouee, 300, 10},   // (1, 0)
        {600, 10, G::DalleAbsente, 600, 10},   // (2, 0)
        {-0.6, 0, G::HorsGrille, 0, 0},
        {0, 511.5, G::HorsGrille, 0, 0},       // rounds past the last grid row
        {767.4, 511.4, G::DalleAbsente, 767, 511},
    };
    for (const Cas& c : cas) {
        const SondeAltitude sonde = apercu.Sonder(c.GX, c.GY);
        EXPECT_EQ(sonde.Resultat, c.genre) << c.GX << "," << c.GY;
        if (c.genre == G::HorsGrille) continue;
        EXPECT_EQ(sonde.I, c.i);
        EXPECT_EQ(sonde.J, c.j);
        EXPECT_EQ(sonde.Colonne, c.i / 256);
        EXPECT_EQ(sonde.Ligne, c.j / 256);
        if (c.genre == G::Altitude) {
            EXPECT_EQ(sonde.Altitude, Relief(c.i, c.j));
        }
    }
    // The probe found the damaged tile before the overview: the overview skips it and goes on.
    EXPECT_EQ(apercu.Etat(1, 0), EtatDalle::Echouee);
    Construire(apercu);
    EXPECT_EQ(apercu.Etat(0, 0), EtatDalle::Lue);
    EXPECT_EQ(apercu.Altitudes()[0], Relief(0, 0));
    // A tile decoded for the probe before the overview reached it is sampled like the others.
    EXPECT_EQ(apercu.Altitudes()[size_t(256) * apercu.Largeur() + 256], Relief(256, 256));
}

TEST(Apercu, LeCacheRendDesValeursJustesApresAvoirTourne) {
    // More tiles than the cache holds, each of its own altitude, visited twice in turn.
    std::vector<std::pair<int, int>> dalles;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c) dalles.push_back({c, r});
    ASSERT_GT(dalles.size(), TApercu::TailleCache);
    Pays fixture(7, 4, dalles, {}, [](int i, int j) { return static_cast<uint16_t>(1000 + i / 256 + 10 * (j / 256)); });
    TApercu apercu(*fixture.pays);
    for (int tour = 0; tour < 2; ++tour)
        for (const auto& [c, r] : dalles) {
            const SondeAltitude sonde = apercu.Sonder(c * 256 + 100, r * 256 + 100);
            ASSERT_EQ(sonde.Resultat, SondeAltitude::Nature::Altitude);
            ASSERT_EQ(sonde.Altitude, 1000 + c + 10 * r) << "tour " << tour << ", " << c << "," << r;
        }
}

TEST(Apercu, PaysSansAucuneDalle) {
    // Its empty grid: every tile absent, nothing to read, an image of absent tiles.
    Pays fixture(2, 2, {});
    TApercu apercu(*fixture.pays);
    EXPECT_EQ(apercu.DallesAvecFichier(), 0);
    EXPECT_TRUE(apercu.Termine());
    EXPECT_FALSE(apercu.Etape());
    std::vector<uint32_t> image(size_t(apercu.Largeur()) * apercu.Hauteur());
    ImageApercu(apercu, image.data());
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint32_t p) { return p == CouleurDalleAbsente; }));
}

TEST(Apercu, ImageNordEnHaut) {
    // Tile row 0 (the south) with a file, row 1 without: the image's top half is the absent tile's colour,
    // its bottom half relief; a damaged tile has its own colour, and so has one not read yet.
    Pays fixture(2, 2, {{0, 0}}, {{1, 0}});
    TApercu apercu(*fixture.pays);
    const int L = apercu.Largeur(), H = apercu.Hauteur();
    std::vector<uint32_t> image(size_t(L) * H);
    ImageApercu(apercu, image.data());
    EXPECT_EQ(image[size_t(H - 1) * L], CouleurDalleEnAttente);
    Construire(apercu);
    ImageApercu(apercu, image.data());
    auto pixel = [&](int x, int y) { return image[size_t(y) * L + x]; };
    EXPECT_EQ(pixel(0, 0), CouleurDalleAbsente);
    EXPECT_EQ(pixel(L - 1, H - 1), CouleurDalleEchouee);
    for (int y = H / 2; y < H; ++y)
        for (int x = 0; x < L / 2; ++x) {
            const uint32_t p = pixel(x, y);
            ASSERT_TRUE(p != CouleurDalleAbsente && p != CouleurDalleEchouee && p != CouleurDalleEnAttente) << x << "," << y;
        }
    // Made in bands of rows, the same image.
    std::vector<uint32_t> bandes(image.size(), 0);
    for (int y = 0; y < H; y += 100) ImageApercu(apercu, bandes.data(), y, y + 100);
    EXPECT_EQ(bandes, image);
}
