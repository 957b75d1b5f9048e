// What the map shows where, without a widget: the text under a point, a click, the names that fit, and
// the report's scale bar, grid and size.
#include <gtest/gtest.h>

#include <random>

#include "carte/apercu.h"
#include "carte/scene_carte.h"
#include "pays_carte.h"

namespace {
TVueCarte VueAjustee(int largeur, int hauteur, const TGeometriePays& g) {
    TVueCarte vue;
    vue.Dimensionner(largeur, hauteur);
    vue.Ajuster(double(g.LargeurGrille()), double(g.HauteurGrille()));
    return vue;
}
}  // namespace

// Three tiles wide: a file, a damaged file, none. A table of points and what is under them.
TEST(SceneCarte, CeQuiEstSousUnPoint) {
    Pays fixture(3, 1, {{0, 0}}, {{1, 0}});
    TApercu apercu(*fixture.pays);
    while (apercu.Etape()) {
    }
    const TGeometriePays& g = apercu.Geometrie();
    const TVueCarte vue = VueAjustee(900, 400, g);
    const std::vector<CaviteCarte> cavites = {{"Gouffre", true, 1000 + 100 * 10, 2000 + 50 * 10, true, 12}};
    const std::vector<PlaceCavite> places = PlacerCavites(cavites, g);
    auto ecran = [&](double GX, double GY) { return std::pair(vue.EcranX(GX), vue.EcranY(GY)); };
    struct Cas {
        double GX, GY, decalage;  // a grid point, and an offset in pixels to the right
        std::string texte, bulle;
    };
    const Cas cas[] = {
        {10, 5, 0, "X : 1100   Y : 2050   Altitude : " + std::to_string(Relief(10, 5)) + " m", ""},
        {600, 5, 0, "X : 7000   Y : 2050   Dalle absente : altitude 0 (TAC01.dem)", ""},
        {300, 5, 0, "X : 4000   Y : 2050   Dalle illisible : TAB01.dem", "Dalle illisible : TAB01.dem"},
        {-20, 5, 0, "X : 800   Y : 2050   En dehors du pays choisi", ""},
        {100, 50, 3, "", "Gouffre : erreur 12 m"},
    };
    for (const Cas& c : cas) {
        const auto [px, py] = ecran(c.GX, c.GY);
        const Survol survol = DecrireSurvol(&apercu, cavites, places, vue, px + c.decalage, py);
        if (!c.texte.empty()) {
            EXPECT_EQ(survol.Texte, c.texte);
        }
        EXPECT_EQ(survol.Bulle, c.bulle) << c.GX;
    }
    // The cave's text follows the point's.
    const auto [px, py] = ecran(100, 50);
    EXPECT_TRUE(DecrireSurvol(&apercu, cavites, places, vue, px, py).Texte.ends_with("   —   Gouffre : erreur 12 m"));
    EXPECT_EQ(DecrireSurvol(nullptr, cavites, places, vue, px, py).Texte, "Aucun pays chargé");
}

TEST(SceneCarte, UneDalleTrouveeAbimeeAuSurvolLeDit) {
    // Read by no overview yet: the first hover finds the damage, the next ones know it.
    Pays fixture(2, 1, {{0, 0}}, {{1, 0}});
    TApercu apercu(*fixture.pays);
    const TVueCarte vue = VueAjustee(600, 300, apercu.Geometrie());
    const double px = vue.EcranX(300), py = vue.EcranY(5);
    EXPECT_TRUE(DecrireSurvol(&apercu, {}, {}, vue, px, py).NouvelEchec);
    EXPECT_FALSE(DecrireSurvol(&apercu, {}, {}, vue, px, py).NouvelEchec);
    EXPECT_EQ(apercu.Etat(1, 0), EtatDalle::Echouee);
}

TEST(SceneCarte, UnPaysSansAucunFichier) {
    Pays fixture(4, 2, {});
    TApercu apercu(*fixture.pays);
    EXPECT_TRUE(apercu.Termine());
    EXPECT_FALSE(apercu.Etape());
    EXPECT_EQ(TexteDalles(apercu), "Dalles : 0 lue, 8 sans fichier, 0 illisible");
    const TVueCarte vue = VueAjustee(600, 300, apercu.Geometrie());
    EXPECT_EQ(DecrireSurvol(&apercu, {}, {}, vue, vue.EcranX(700), vue.EcranY(300)).Texte,
              "X : 8000   Y : 5000   Dalle absente : altitude 0 (TAC02.dem)");
    const PlageDalles plage = DallesVisibles(vue, apercu.Geometrie());
    EXPECT_EQ(plage.C1 - plage.C0 + 1, 4);
    EXPECT_EQ(plage.R1 - plage.R0 + 1, 2);
}

TEST(SceneCarte, UnClicSurUneCaviteOuAilleurs) {
    Pays fixture(2, 1, {});
    const TGeometriePays g = fixture.pays->Geometrie();
    const TVueCarte vue = VueAjustee(600, 300, g);
    const std::vector<CaviteCarte> cavites = {{"Sans point", false, 0, 0, false, 0},
                                              {"Sur le bord", true, 0, 2500, false, 0},
                                              {"Dedans", true, 2000.4, 2500, true, -5}};
    const std::vector<PlaceCavite> places = PlacerCavites(cavites, g);
    const Clic dedans = DecrireClic(g, places, vue, vue.EcranX(100.04) + 2, vue.EcranY(50) - 1);
    EXPECT_EQ(dedans.Cavite, 2);
    // A cave outside the country is drawn on its border, and clicked there.
    EXPECT_EQ(DecrireClic(g, places, vue, vue.EcranX(0), vue.EcranY(50)).Cavite, 1);
    const Clic ailleurs = DecrireClic(g, places, vue, vue.EcranX(300), vue.EcranY(100));
    EXPECT_EQ(ailleurs.Cavite, -1);
    EXPECT_DOUBLE_EQ(ailleurs.X, 4000);
    EXPECT_DOUBLE_EQ(ailleurs.Y, 3000);
}

// Names are thinned so that none overlaps another or a dot, none leaves the screen, and a crowd gets none.
TEST(SceneCarte, NomsSansChevauchement) {
    Pays fixture(2, 1, {});
    const TGeometriePays g = fixture.pays->Geometrie();
    const TVueCarte vue = VueAjustee(600, 300, g);
    auto cavite = [&](double GX, double GY) { return CaviteCarte{"C", true, g.VersX(GX), g.VersY(GY), true, 0}; };
    const auto largeur = [](size_t) { return 60.0; };
    {
        // The first name would cover the third cave's dot, 34 pixels to its right; the last one's would leave
        // the screen.
        const std::vector<PlaceCavite> places =
            PlacerCavites({cavite(100, 100), cavite(100, 180), cavite(130, 100), cavite(511, 20)}, g);
        EXPECT_EQ(NomsAffiches(places, vue, largeur, 12, 4.5), (std::vector<size_t>{1, 2}));
    }
    {
        // Thousands of caves spread over the country: a bounded number of names, none overlapping.
        std::mt19937 hasard(5);
        std::vector<CaviteCarte> cavites;
        for (int n = 0; n < 3000; ++n) cavites.push_back(cavite(hasard() % 512, hasard() % 256));
        TVueCarte proche = vue;
        proche.Zoomer(4, 300, 150);
        const std::vector<PlaceCavite> places = PlacerCavites(cavites, g);
        const std::vector<size_t> noms = NomsAffiches(places, proche, largeur, 12, 4.5);
        EXPECT_GT(noms.size(), 5u);
        EXPECT_LE(noms.size(), MaxNoms);
        for (size_t a = 0; a < noms.size(); ++a)
            for (size_t b = a + 1; b < noms.size(); ++b) {
                const CadreEcran p = CadreNom(proche, places[noms[a]], 60, 12, 4.5);
                const CadreEcran q = CadreNom(proche, places[noms[b]], 60, 12, 4.5);
                EXPECT_FALSE(p.X0 < q.X1 && q.X0 < p.X1 && p.Y0 < q.Y1 && q.Y0 < p.Y1) << noms[a] << " " << noms[b];
            }
        // The whole country on screen: too crowded for names.
        EXPECT_TRUE(NomsAffiches(places, vue, largeur, 12, 4.5).empty());
    }
}

TEST(SceneCarte, BarreDEchelleEtQuadrillage) {
    struct Cas {
        double metresParPixel, pixelsMax, metres;
        std::string texte;
    };
    const Cas cas[] = {{10, 180, 1000, "1 km"}, {10, 250, 2000, "2 km"}, {10, 99, 500, "500 m"},
                       {0.5, 130, 50, "50 m"},  {120, 100, 10000, "10 km"}, {0.004, 100, 0.2, "20 cm"}};
    for (const Cas& c : cas) {
        const BarreEchelle barre = ChoisirBarre(c.metresParPixel, c.pixelsMax);
        EXPECT_DOUBLE_EQ(barre.Metres, c.metres) << c.metresParPixel << " " << c.pixelsMax;
        EXPECT_DOUBLE_EQ(barre.Pixels, c.metres / c.metresParPixel);
        EXPECT_LE(barre.Pixels, c.pixelsMax);
        EXPECT_EQ(TexteLongueur(barre.Metres), c.texte);
    }
    EXPECT_EQ(ChoisirBarre(0, 100).Pixels, 0);
    // Grid lines at least 100 pixels apart at 37 m a pixel: every 5 km.
    EXPECT_DOUBLE_EQ(PasQuadrillage(37, 100), 5000);
    EXPECT_DOUBLE_EQ(PasQuadrillage(10, 100), 1000);
    EXPECT_EQ(Graduations(843450, 861000, 5000), (std::vector<double>{845000, 850000, 855000, 860000}));
    EXPECT_TRUE(Graduations(0, 1e12, 1).empty());
}

TEST(SceneCarte, TailleDuRapportBornee) {
    struct Cas {
        int64_t demandee;
        int largeur, hauteur;
        bool bornee;
    };
    const Cas cas[] = {{0, 700, 500, false},    {300, 700, 500, false}, {2000, 2000, 1429, false},
                       {4000, 4000, 2857, false}, {4001, 4000, 2857, true}, {int64_t{1} << 40, 4000, 2857, true}};
    for (const Cas& c : cas) {
        const TailleRapport t = ChoisirTailleRapport(700, 500, c.demandee);
        EXPECT_EQ(t.Largeur, c.largeur) << c.demandee;
        EXPECT_EQ(t.Hauteur, c.hauteur) << c.demandee;
        EXPECT_EQ(t.Bornee, c.bornee) << c.demandee;
    }
}
