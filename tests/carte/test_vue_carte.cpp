// What the map draws where: the view's pixels and grid coordinates, the relief's light, the caves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "donnees_terrain.h"
#include "carte/apercu.h"
#include "terrain/terrain_model.h"
#include "carte/vue_carte.h"
#include "liste/liste_cavites.h"

namespace {
TVueCarte VueAjustee(int largeur, int hauteur, double largeurGrille, double hauteurGrille) {
    TVueCarte vue;
    vue.Dimensionner(largeur, hauteur);
    vue.Ajuster(largeurGrille, hauteurGrille);
    return vue;
}
}  // namespace

TEST(VueCarte, AjusterMontreToutLaGrilleNordEnHaut) {
    struct Cas {
        int largeur, hauteur;
        double largeurGrille, hauteurGrille;
    };
    for (const Cas& c : {Cas{700, 500, 1280, 1792}, Cas{700, 500, 12800, 1024}, Cas{300, 300, 256, 256}}) {
        const TVueCarte vue = VueAjustee(c.largeur, c.hauteur, c.largeurGrille, c.hauteurGrille);
        // South-west corner at the bottom left, north-east at the top right, both on screen.
        EXPECT_GE(vue.EcranX(0), 0);
        EXPECT_LE(vue.EcranY(0), c.hauteur);
        EXPECT_LE(vue.EcranX(c.largeurGrille), c.largeur);
        EXPECT_GE(vue.EcranY(c.hauteurGrille), 0);
        EXPECT_LT(vue.EcranY(c.hauteurGrille), vue.EcranY(0));
        // Fitted along one axis at least (within the margin).
        EXPECT_TRUE(vue.EcranX(c.largeurGrille) - vue.EcranX(0) > c.largeur - 20 ||
                    vue.EcranY(0) - vue.EcranY(c.hauteurGrille) > c.hauteur - 20);
        EXPECT_DOUBLE_EQ(vue.EchelleMin, vue.Echelle / 2);
    }
    // A grid smaller than the screen isn't blown up past the closest scale.
    EXPECT_EQ(VueAjustee(700, 500, 2, 2).Echelle, TVueCarte::EchelleMax);
}

TEST(VueCarte, PixelEtGrilleSeCorrespondent) {
    TVueCarte vue = VueAjustee(640, 480, 1000, 800);
    vue.Zoomer(3, 100, 50);
    for (double px : {0.0, 17.25, 639.5})
        for (double py : {0.0, 200.0, 479.75}) {
            EXPECT_NEAR(vue.EcranX(vue.GrilleX(px)), px, 1e-9);
            EXPECT_NEAR(vue.EcranY(vue.GrilleY(py)), py, 1e-9);
        }
    // One pixel to the right is 1 / Echelle grid steps east; one pixel down, 1 / Echelle steps south.
    EXPECT_NEAR(vue.GrilleX(101) - vue.GrilleX(100), 1 / vue.Echelle, 1e-12);
    EXPECT_NEAR(vue.GrilleY(101) - vue.GrilleY(100), -1 / vue.Echelle, 1e-12);
}

TEST(VueCarte, ZoomAutourDuCurseurDansSesBornes) {
    TVueCarte vue = VueAjustee(640, 480, 1280, 1792);
    const double depart = vue.Echelle;
    struct Cas {
        double facteur, px, py;
    };
    for (const Cas& c : {Cas{2, 100, 400}, Cas{1.5, 600, 20}, Cas{0.8, 320, 240}, Cas{4, 10, 470}}) {
        const double GX = vue.GrilleX(c.px), GY = vue.GrilleY(c.py);
        vue.Zoomer(c.facteur, c.px, c.py);
        EXPECT_NEAR(vue.GrilleX(c.px), GX, 1e-9);
        EXPECT_NEAR(vue.GrilleY(c.py), GY, 1e-9);
    }
    // At the closest, a grid step takes EchelleMax pixels (at least one); at the farthest, half the fit.
    for (int n = 0; n < 40; ++n) vue.Zoomer(2, 320, 240);
    EXPECT_EQ(vue.Echelle, TVueCarte::EchelleMax);
    EXPECT_GE(TVueCarte::EchelleMax, 1);
    for (int n = 0; n < 80; ++n) vue.Zoomer(0.5, 320, 240);
    EXPECT_DOUBLE_EQ(vue.Echelle, depart / 2);
}

TEST(VueCarte, GlisserSuitLaSourisEtResteSurLaGrille) {
    TVueCarte vue = VueAjustee(640, 480, 1000, 1000);
    vue.Zoomer(4, 320, 240);
    const double GX = vue.GrilleX(300), GY = vue.GrilleY(200);
    vue.Deplacer(25, -40);
    EXPECT_NEAR(vue.GrilleX(325), GX, 1e-9);
    EXPECT_NEAR(vue.GrilleY(160), GY, 1e-9);
    // However far the drag, the centre stays on the grid.
    vue.Deplacer(-1e6, 1e6);
    EXPECT_EQ(vue.CentreGX, 1000);
    EXPECT_EQ(vue.CentreGY, 1000);
    vue.Deplacer(1e6, -1e6);
    EXPECT_EQ(vue.CentreGX, 0);
    EXPECT_EQ(vue.CentreGY, 0);
}

TEST(VueCarte, LumiereEtCouleursDuRelief) {
    EXPECT_DOUBLE_EQ(Lumiere(0, 0), 1);
    // Facing the north-west light (rising eastward and southward), lit beyond flat ground; facing away,
    // darker, never below 0.
    EXPECT_GT(Lumiere(0.5, -0.5), 1);
    EXPECT_LT(Lumiere(-0.5, 0.5), 1);
    EXPECT_EQ(Lumiere(-50, 50), 0);
    // The ramp: green at the bottom, white at the top, darker in shade; a flat country takes the bottom.
    EXPECT_EQ(CouleurRelief(100, 100, 900, 1), 0xFF5E9654u);
    EXPECT_EQ(CouleurRelief(900, 100, 900, 1), 0xFFFAFAFAu);
    EXPECT_EQ(CouleurRelief(5000, 100, 900, 1), 0xFFFAFAFAu);
    EXPECT_EQ(CouleurRelief(500, 500, 500, 1), 0xFF5E9654u);
    auto luminance = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    EXPECT_LT(luminance(CouleurRelief(400, 100, 900, 0.2)), luminance(CouleurRelief(400, 100, 900, 1)));
    EXPECT_GT(luminance(CouleurRelief(400, 100, 900, 1.4)), luminance(CouleurRelief(400, 100, 900, 1)));
}

// A cave is coloured as its grid row: by the red rule on its value, grey without one and on a tile
// without a file, whatever the value.
TEST(Cavites, StatutEtCouleurCommeLaGrille) {
    struct Cas {
        CaviteCarte cavite;
        StatutCavite statut;
    };
    const Cas cas[] = {
        {{"A", true, 0, 0, true, 100}, StatutCavite::Accord},      {{"B", true, 0, 0, true, -101}, StatutCavite::Ecart},
        {{"C", true, 0, 0, false, 0}, StatutCavite::SansValeur},    {{"D", true, 0, 0, true, 480, true}, StatutCavite::SansValeur},
        {{"E", true, 0, 0, true, 12, true}, StatutCavite::SansValeur},
    };
    for (const Cas& c : cas) EXPECT_EQ(StatutDe(c.cavite), c.statut) << c.cavite.Nom;
    EXPECT_EQ(CouleurCavite(StatutCavite::Ecart), 0xFF0000u);
    EXPECT_EQ(CouleurCavite(StatutCavite::Accord), 0x000000u);
    EXPECT_EQ(CouleurCavite(StatutCavite::SansValeur), 0x808080u);

    // From the check's results, row for row: the value once, the absent tile told.
    TResultatCavite valeur, absente, hors;
    valeur.Nom = "V", valeur.Statut = StatutVerification::Valeur, valeur.ValeurErreur = -250;
    valeur.PointConnu = true, valeur.XModele = 10, valeur.YModele = 20;
    absente.Nom = "A", absente.Statut = StatutVerification::DalleAbsente, absente.ValeurErreur = -480;
    hors.Nom = "H", hors.Statut = StatutVerification::HorsPays, hors.PointConnu = true;
    const std::vector<CaviteCarte> cavites = CavitesCarte({valeur, absente, hors});
    ASSERT_EQ(cavites.size(), 3u);
    EXPECT_EQ(StatutDe(cavites[0]), StatutCavite::Ecart);
    EXPECT_EQ(cavites[0].Erreur, -250);
    EXPECT_DOUBLE_EQ(cavites[0].Y, 20);
    EXPECT_EQ(StatutDe(cavites[1]), StatutCavite::SansValeur);
    EXPECT_TRUE(cavites[1].AValeur);
    EXPECT_FALSE(cavites[1].Placee);
    EXPECT_FALSE(cavites[2].AValeur);
    EXPECT_TRUE(cavites[2].Placee);
}

TEST(Cavites, PlaceesDansLePaysOuSurSonBord) {
    // A country of step 10 from (1000, 2000) to (6110, 4550), no tile needed.
    DossierTemporaire dossier;
    DescriptionPays d;
    d.XMin = 1000, d.YMin = 2000, d.XMax = 6110, d.YMax = 4550, d.Pas = 10;
    TPays pays(dossier.Ecrire("pays.ctp", Texte(EncoderFichierPays(d))));
    const TApercu apercu(pays);

    const std::vector<CaviteCarte> cavites = {
        {"Dedans", true, 1500, 2250, true, 12},
        {"Sans point", false, 0, 0, false, 0},
        {"A l'est", true, 9000, 3000, false, 0},
        {"Au sud-ouest", true, 0, 0, true, -300},
        {"Rouge", true, 6110, 4550, true, -300},
        {"Gris", true, 2500, 2250, true, -480, true},
    };
    const std::vector<PlaceCavite> places = PlacerCavites(cavites, apercu.Geometrie());
    ASSERT_EQ(places.size(), 5u);
    struct Attendu {
        int ligne;
        double GX, GY;
        bool hors;
        StatutCavite statut;
        std::string texte;
    };
    const Attendu attendus[] = {
        {0, 50, 25, false, StatutCavite::Accord, "Dedans : erreur 12 m"},
        {2, 511, 100, true, StatutCavite::SansValeur, "A l'est : en dehors du pays choisi"},
        {3, 0, 0, true, StatutCavite::Ecart, "Au sud-ouest : en dehors du pays choisi"},
        {4, 511, 255, false, StatutCavite::Ecart, "Rouge : erreur -300 m"},
        {5, 150, 25, false, StatutCavite::SansValeur, "Gris : erreur -480 m, dalle absente"},
    };
    for (size_t n = 0; n < places.size(); ++n) {
        const Attendu& a = attendus[n];
        EXPECT_EQ(places[n].Ligne, a.ligne);
        EXPECT_DOUBLE_EQ(places[n].GX, a.GX);
        EXPECT_DOUBLE_EQ(places[n].GY, a.GY);
        EXPECT_EQ(places[n].HorsPays, a.hors);
        EXPECT_EQ(places[n].Statut, a.statut);
        EXPECT_EQ(TexteCavite(cavites[size_t(a.ligne)], places[n]), a.texte);
    }
    EXPECT_EQ(TexteCavite({"Vide", true, 1500, 2250, false, 0}, {50, 25, false, StatutCavite::SansValeur, 0}),
              "Vide : sans valeur");

    // Under the mouse: the nearest cave within the radius.
    TVueCarte vue = VueAjustee(600, 400, 512, 256);
    const double px = vue.EcranX(50), py = vue.EcranY(25);
    EXPECT_EQ(CaviteSous(places, vue, px + 3, py - 3, 6), 0);
    EXPECT_EQ(CaviteSous(places, vue, px + 7, py, 6), -1);
    EXPECT_EQ(CaviteSous(places, vue, vue.EcranX(511) - 1, vue.EcranY(255), 6), 3);
}
