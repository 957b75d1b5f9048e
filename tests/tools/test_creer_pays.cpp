// The country builder end to end: rasters made here become countries that the terrain model reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <cpl_conv.h>

#include "creer_pays/creation.h"
#include "creer_pays/progression.h"
#include "dalle/ecriture_dalle.h"
#include "source_essai.h"
#include "terrain/formatVista.h"
#include "terrain/terrain_model.h"
#include "erreur_attendue.h"

namespace fs = std::filesystem;

namespace {

constexpr int Cote = 256, CoteFichier = 258;

// What the country must hold at a grid point, from GDAL's own warp value there.
uint16_t Attendu(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<uint16_t>(std::clamp(std::nearbyint(v), 0.0, 65535.0));
}

int AltitudeAuPoint(TPays& pays, double x, double y) {
    double gx = 0, gy = 0;
    pays.VersGrille(x, y, gx, gy);
    return pays.Altitude(1, gx, gy);
}

std::vector<uint16_t> LireFichierDalle(const std::string& chemin) {
    std::vector<uint16_t> grille(size_t(CoteFichier) * CoteFichier);
    LireDalle(chemin, std::span<uint16_t, CoteFichier * CoteFichier>(grille.data(), grille.size()));
    return grille;
}

OptionsPays Options(const std::string& source, const std::string& destination, int pas, const std::string& prefixe,
                    const std::vector<std::string>& autres = {}) {
    std::vector<std::string> arguments = {source, destination, "--pas", std::to_string(pas), "--prefixe", prefixe};
    arguments.insert(arguments.end(), autres.begin(), autres.end());
    return AnalyserOptions(arguments);
}

// A Lambert II étendu raster of 500 x 300 pixels of 70 m, off the 50 m grid, whose grid comes to 3 x 2
// tiles. Its values go below 0 and beyond 65535 in two strips; it has a hole of no data, and no data at all
// over the last tile column of the second tile row (X beyond 625500, Y beyond 2412600).
SourceEssai SourceLambert() {
    SourceEssai s;
    s.Crs = "EPSG:27572";
    s.XGauche = 600123.4, s.YHaut = 2421037.7, s.TaillePixel = 70, s.Largeur = 500, s.Hauteur = 300;
    s.Valeur = [](double x, double y) {
        if (x > 625500 && y > 2412600) return std::nan("");
        if (std::hypot(x - 606000, y - 2405000) < 900) return std::nan("");
        if (x < 601000) return -40.0 + (y - 2400000) / 1000;
        if (y < 2400800) return 70000.0 + (x - 600000) / 7;
        return 300 + 250 * std::sin(x / 3000) * std::cos(y / 2000) + (x - 600000) / 50;
    };
    return s;
}

// A WGS 84 raster over Luxembourg, with a band of no data.
SourceEssai SourceGeographique() {
    SourceEssai s;
    s.Crs = "EPSG:4326";
    s.XGauche = 6.0, s.YHaut = 49.75, s.TaillePixel = 0.002, s.Largeur = 200, s.Hauteur = 125;
    s.Valeur = [](double lon, double lat) {
        if (lon > 6.16 && lon < 6.2) return std::nan("");
        return 250 + 180 * std::sin(lon * 40) * std::cos(lat * 55) + (lat - 49.5) * 400;
    };
    return s;
}

// A Lambert II étendu raster of 10 m pixels off the 50 m grid, for averages over cells of 5 x 5 pixels and
// pieces of pixels: values that change within a cell, a hole, no data west of X 601000; 2 x 2 tiles.
SourceEssai SourceFine() {
    SourceEssai s;
    s.Crs = "EPSG:27572";
    s.XGauche = 600003.7, s.YHaut = 2413511.3, s.TaillePixel = 10, s.Largeur = 1400, s.Hauteur = 1350;
    s.Valeur = [](double x, double y) {
        if (x < 601000 || std::hypot(x - 605000, y - 2404000) < 700) return std::nan("");
        return 400 + 60 * std::sin(x / 23) * std::cos(y / 31) + (y - 2400000) / 40;
    };
    return s;
}

struct CasAllerRetour {
    const char* Nom;
    SourceEssai (*Source)();
    std::vector<std::string> Options;
    const char* ReechantillonnageGdal;  // of GDAL's exact warp that the country must agree with
    int Ecart;                          // the largest difference allowed, in metres
};

void PrintTo(const CasAllerRetour& cas, std::ostream* flux) { *flux << cas.Nom; }

class AllerRetour : public ::testing::TestWithParam<CasAllerRetour> {};

TEST_P(AllerRetour, ChaquePointDeGrilleVautLeWarpDeGdal) {
    const SourceEssai s = GetParam().Source();
    const std::string source = std::string("/vsimem/") + GetParam().Nom + ".tif";
    EcrireSource(s, source);
    DossierTemporaire dossier;
    const std::string destination = dossier / "pays";
    const BilanPays bilan = CreerPays(Options(source, destination, 50, "T", GetParam().Options));
    const GrillePays& g = bilan.Grille;

    const auto lu = std::make_unique<TPays>(bilan.FichierPays);
    TPays& pays = *lu;
    pays.DossierDalles = destination;
    pays.ChercherDalles();
    EXPECT_EQ(pays.XMin % 50, 0);
    EXPECT_EQ(pays.YMin % 50, 0);
    EXPECT_EQ(pays.Pas, 50);
    EXPECT_EQ(pays.NomProjection, "Lambert II étendu");
    EXPECT_EQ(pays.Definition(),
              "!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,"
              "2.337229167d,600000,2200000");

    const int nx = (pays.XMax - pays.XMin) / pays.Pas + 1, ny = (pays.YMax - pays.YMin) / pays.Pas + 1;
    const std::vector<double> reference =
        WarpGdal(source, "EPSG:27572", pays.XMin, pays.YMin, nx, ny, pays.Pas, GetParam().ReechantillonnageGdal);
    auto donnee = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < nx && j < ny && !std::isnan(reference[size_t(ny - 1 - j) * nx + i]);
    };
    int differences = 0, points = 0, avecDonnees = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double v = reference[size_t(ny - 1 - j) * nx + i];
            avecDonnees += !std::isnan(v);
            ++points;
            // An approximate position, less than a grid step away, may fall across an edge of the data.
            bool bord = false;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) bord = bord || donnee(i + di, j + dj) != donnee(i, j);
            if (GetParam().Ecart > 0 && bord) continue;
            const int altitude = AltitudeAuPoint(pays, pays.XMin + double(i) * pays.Pas, pays.YMin + double(j) * pays.Pas);
            if (std::abs(altitude - Attendu(v)) > GetParam().Ecart && differences++ < 10)
                ADD_FAILURE() << "point (" << i << ", " << j << ") : " << altitude << " au lieu de " << Attendu(v)
                              << " (warp " << v << ")";
        }
    EXPECT_EQ(differences, 0) << "sur " << points << " points";
    EXPECT_GT(avecDonnees, points / 2);
    EXPECT_LT(avecDonnees, points);
    EXPECT_EQ(g.NbPointsX, nx);
    EXPECT_EQ(g.NbPointsY, ny);
    vsi_l_offset taille = 0;
    VSIFree(VSIGetMemFileBuffer(source.c_str(), &taille, TRUE));
}

INSTANTIATE_TEST_SUITE_P(Sources, AllerRetour,
                         ::testing::Values(CasAllerRetour{"lambert", SourceLambert, {}, "bilinear", 0},
                                           CasAllerRetour{"geographique", SourceGeographique, {}, "bilinear", 0},
                                           CasAllerRetour{"moyenne", SourceFine, {"--reechantillonnage", "moyenne"},
                                                          "average", 0},
                                           // The fast form reads the source within 0.1 m of each point:
                                           // a rounding may change.
                                           CasAllerRetour{"geographique_rapide", SourceGeographique,
                                                          {"--precision", "rapide"}, "bilinear", 1}),
                         [](const auto& info) { return std::string(info.param.Nom); });

// The Lambert source in one country, shared by the tests of its tiles.
class PaysLambert : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dossier_ = new DossierTemporaire;
        EcrireSource(SourceLambert(), *dossier_ / "source.tif");
        bilan_ = new BilanPays(CreerPays(Options(*dossier_ / "source.tif", *dossier_ / "pays", 50, "T")));
    }
    static void TearDownTestSuite() {
        delete bilan_;
        delete dossier_;
    }
    static std::string Chemin(int c, int r) { return (fs::path(*dossier_ / "pays") / NomDalle("T", c, r)).string(); }
    static DossierTemporaire* dossier_;
    static BilanPays* bilan_;
};
DossierTemporaire* PaysLambert::dossier_ = nullptr;
BilanPays* PaysLambert::bilan_ = nullptr;

TEST_F(PaysLambert, LaGrilleCouvreLaSourceAuPlusPres) {
    // Source from X 600123.4 to 635123.4 and Y 2400037.7 to 2421037.7.
    const GrillePays& g = bilan_->Grille;
    EXPECT_EQ(g.XMin, 600100);
    EXPECT_EQ(g.XMax, 635150);
    EXPECT_EQ(g.YMin, 2400000);
    EXPECT_EQ(g.YMax, 2421050);
    EXPECT_EQ(g.NbColonnes, 3);
    EXPECT_EQ(g.NbLignes, 2);
    const auto pays = std::make_unique<TPays>(bilan_->FichierPays);
    EXPECT_EQ(pays->NbColonnes, 3);
    EXPECT_EQ(pays->PrefixeDalles, "T");
}

TEST_F(PaysLambert, SeulsLesBlocsAvecDonneesOntUnFichier) {
    std::set<std::string> trouves;
    for (const auto& entree : fs::recursive_directory_iterator(*dossier_ / "pays"))
        if (entree.path().extension() == ".dem") trouves.insert(entree.path().filename().string());
    const std::set<std::string> attendus = {"TAA01.dem", "TAB01.dem", "TAC01.dem", "TAA02.dem", "TAB02.dem"};
    EXPECT_EQ(trouves, attendus);
    EXPECT_EQ(bilan_->DallesEcrites, 5);
    EXPECT_FALSE(fs::exists(Chemin(2, 1)));
}

// Checks that the two extra rows and columns of every tile file in the folder are the first cells of the
// neighbours above and to the right (0 beyond the grid and in a tile without a file), and how many tile
// files there are.
void VerifierRangsSupplementaires(const std::string& dossier, const std::string& prefixe, const GrillePays& g,
                                  int dallesAttendues) {
    auto chemin = [&](int c, int r) { return (fs::path(dossier) / NomDalle(prefixe, c, r)).string(); };
    std::map<std::pair<int, int>, std::vector<uint16_t>> lues;
    // Cell (I, J) of tile (c, r) as the files hold it; 0 in a tile without a file.
    auto cellule = [&](int c, int r, int I, int J) -> int {
        if (c >= g.NbColonnes || r >= g.NbLignes || !fs::exists(chemin(c, r))) return 0;
        auto it = lues.find({c, r});
        if (it == lues.end()) it = lues.emplace(std::pair{c, r}, LireFichierDalle(chemin(c, r))).first;
        return it->second[size_t(J) * CoteFichier + I];
    };
    int fichiers = 0, verifiees = 0, nonNulles = 0;
    for (int r = 0; r < g.NbLignes; ++r)
        for (int c = 0; c < g.NbColonnes; ++c) {
            if (!fs::exists(chemin(c, r))) continue;
            ++fichiers;
            for (int J = 0; J < CoteFichier; ++J)
                for (int I = 0; I < CoteFichier; ++I) {
                    if (I < Cote && J < Cote) continue;
                    const int voisin = cellule(c + I / Cote, r + J / Cote, I % Cote, J % Cote);
                    ASSERT_EQ(cellule(c, r, I, J), voisin) << "dalle (" << c << ", " << r << "), cellule (" << I
                                                           << ", " << J << ")";
                    ++verifiees;
                    nonNulles += voisin != 0;
                }
        }
    EXPECT_EQ(fichiers, dallesAttendues);
    EXPECT_EQ(verifiees, dallesAttendues * (CoteFichier * CoteFichier - Cote * Cote));
    EXPECT_GT(nonNulles, 1000);
}

TEST_F(PaysLambert, LesRangsSupplementairesSontLesPremiersDesVoisins) {
    VerifierRangsSupplementaires(*dossier_ / "pays", "T", bilan_->Grille, 5);
}

// A country wider than one window of tiles, through GDAL's approximate transformation, whose values depend
// on the window they are computed in: a tile's extra cells still hold its neighbours' own values.
TEST(PaysLarge, LesRangsSupplementairesSontLesPremiersDesVoisinsEntreFenetres) {
    SourceEssai s;
    s.Crs = "EPSG:4326";
    s.XGauche = 6.0, s.YHaut = 49.614, s.TaillePixel = 0.0001, s.Largeur = 650, s.Hauteur = 60;
    s.Valeur = [](double lon, double lat) { return 300 + 200 * std::sin(lon * 900) * std::cos(lat * 700); };
    DossierTemporaire dossier;
    EcrireSource(s, dossier / "source.tif");
    const BilanPays bilan = CreerPays(Options(dossier / "source.tif", dossier / "pays", 1, "L", {"--precision", "rapide"}));
    ASSERT_GT(bilan.Grille.NbColonnes, 17);
    ASSERT_GT(bilan.Grille.NbLignes, 1);
    VerifierRangsSupplementaires(dossier / "pays", "L", bilan.Grille, bilan.DallesEcrites);
    EXPECT_GT(bilan.DallesEcrites, 2 * 17);
}

// The warper's worker threads change nothing: the country made on one thread and on eight is the same, byte
// for byte, file by file, with each resampling and each precision.
TEST(Fils, MemePaysOctetPourOctet) {
    DossierTemporaire dossier;
    EcrireSource(SourceLambert(), dossier / "lambert.tif");
    EcrireSource(SourceFine(), dossier / "fine.tif");
    const struct {
        const char* source;
        std::vector<std::string> options;
    } cas[] = {
        {"lambert.tif", {}},
        {"lambert.tif", {"--precision", "rapide"}},
        {"fine.tif", {"--reechantillonnage", "moyenne"}},
    };
    auto fichiers = [](const fs::path& dossier) {
        std::map<std::string, std::string> contenus;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier)) {
            std::ifstream flux(e.path(), std::ios::binary);
            contenus[fs::relative(e.path(), dossier).string()] = {std::istreambuf_iterator<char>(flux), {}};
        }
        return contenus;
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.source);
        std::map<std::string, std::string> pays[2];
        for (int i = 0; i < 2; ++i) {
            const std::string destination = dossier / ("pays" + std::to_string(i));
            CPLSetConfigOption("GDAL_NUM_THREADS", i == 0 ? "1" : "8");
            CreerPays(Options(dossier / c.source, destination, 50, "T", c.options));
            pays[i] = fichiers(destination);
            fs::remove_all(destination);
        }
        CPLSetConfigOption("GDAL_NUM_THREADS", nullptr);
        EXPECT_GT(pays[0].size(), 2u);
        EXPECT_TRUE(pays[0] == pays[1]);
    }
}

TEST_F(PaysLambert, ValeursArrondiesEtBornees) {
    // Tile (0, 0) holds the strip below 0 (X < 601000) and the strip beyond 65535 (Y < 2400800).
    const std::vector<uint16_t> d = LireFichierDalle(Chemin(0, 0));
    EXPECT_EQ(d[size_t(30) * CoteFichier + 2], 0);         // X 600200, Y 2401500: about -38
    EXPECT_EQ(d[size_t(2) * CoteFichier + 100], 65535);    // X 605100, Y 2400100: about 70729
    EXPECT_EQ(d[size_t(100) * CoteFichier + 110], 0);      // X 605600, Y 2405000: the hole
}

// Runs the program itself and gives its exit status and what it wrote.
int Executer(const std::string& arguments, std::string& sortie) {
    const std::string commande = std::string(CREER_PAYS_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* f = popen(commande.c_str(), "r");
    char tampon[512];
    sortie.clear();
    while (size_t n = fread(tampon, 1, sizeof tampon, f)) sortie.append(tampon, n);
    const int etat = pclose(f);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

TEST_F(PaysLambert, LeProgrammeCreeLePaysEtRefuseDeLEcraserSansOption) {
    DossierTemporaire dossier;
    std::string sortie;
    const std::string arguments = *dossier_ / "source.tif" + " " + dossier / "pays" + " --pas=50 --prefixe T";
    ASSERT_EQ(Executer(arguments, sortie), 0) << sortie;
    EXPECT_NE(sortie.find("Progression : 100 % (6/6 blocs, 5 dalles écrites)"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("Pays créé"), std::string::npos) << sortie;
    EXPECT_EQ(sortie.find("Attention"), std::string::npos) << sortie;
    EXPECT_TRUE(fs::exists(dossier / "pays/T.ctp"));

    EXPECT_EQ(Executer(arguments, sortie), 1);
    EXPECT_NE(sortie.find("creer_pays : Le dossier de destination"), std::string::npos) << sortie;
    EXPECT_EQ(Executer(arguments + " --ecraser", sortie), 0) << sortie;

    // An ellipsoid that the conversion library doesn't know: the warning comes before the work (here refused).
    EXPECT_EQ(Executer(arguments + " --lambert=46.8,45.9,47.7,2.5,600000,2200000,6377397.155,0.0816968312", sortie), 1);
    const size_t avertissement = sortie.find("creer_pays : Attention : l'ellipsoïde de ce système");
    EXPECT_NE(avertissement, std::string::npos) << sortie;
    EXPECT_LT(avertissement, sortie.find("creer_pays : Le dossier de destination")) << sortie;
}

// Usage errors end with the status 2, failures with 1; the usage comes on --help (status 0) and without
// arguments (status 2).
TEST(Programme, UsageEtCodesDeSortie) {
    std::string sortie;
    struct Cas {
        std::string Arguments;
        int Etat;
        std::string Texte;
    } cas[] = {
        {"", 2, "Usage : creer_pays SOURCE... DESTINATION"},
        {"--help", 0, "Usage : creer_pays SOURCE... DESTINATION"},
        {"--aide", 0, "  --precision exacte|rapide"},
        {"a b --pas 50", 2, "creer_pays : L'option --prefixe est obligatoire"},
        {"a b --pas=50 --prefixe=T --vite", 2, "creer_pays : Option inconnue : « --vite »"},
        {"a b --pas=50 --prefixe=T --systeme=UTM31", 2, "creer_pays : Système « UTM31 » impossible"},
        {"/nulle/part.tif b --pas=50 --prefixe=T", 1, "creer_pays : La source « /nulle/part.tif » est introuvable"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Executer(c.Arguments, sortie), c.Etat) << c.Arguments << "\n" << sortie;
        EXPECT_NE(sortie.find(c.Texte), std::string::npos) << c.Arguments << "\n" << sortie;
    }
}

// GDAL's reason in its own words, set apart from the French sentence.
TEST(Programme, LaRaisonDeGdalEntreParentheses) {
    DossierTemporaire dossier;
    std::ofstream(dossier / "notes.tif") << "pas une image";
    std::string sortie;
    EXPECT_EQ(Executer(dossier / "notes.tif" + " " + dossier / "pays" + " --pas=50 --prefixe=T", sortie), 1);
    const std::string debut = "creer_pays : La source « " + (dossier / "notes.tif") + " » n'est pas un raster que GDAL "
                              "sait lire (GDAL : ";
    EXPECT_EQ(sortie.rfind(debut, 0), 0u) << sortie;
    EXPECT_EQ(sortie.substr(sortie.size() - 2), ")\n") << sortie;
}

// Off a terminal, one line per tenth of the blocks, and the last one, with the tiles written so far.
TEST(Programme, ProgressionHorsTerminal) {
    std::FILE* flux = std::tmpfile();
    ASSERT_NE(flux, nullptr);
    BarreProgression barre(flux);
    const int appels[][2] = {{1, 0}, {3, 2}, {7, 2}, {8, 3}, {16, 9}, {24, 14}, {32, 20}, {34, 21}, {35, 21}};
    for (const auto& [faites, ecrites] : appels) barre(faites, 35, ecrites);
    std::rewind(flux);
    std::string texte;
    char tampon[256];
    while (size_t n = std::fread(tampon, 1, sizeof tampon, flux)) texte.append(tampon, n);
    std::fclose(flux);
    EXPECT_EQ(texte,
              "Progression : 20 % (7/35 blocs, 2 dalles écrites)\n"
              "Progression : 45 % (16/35 blocs, 9 dalles écrites)\n"
              "Progression : 68 % (24/35 blocs, 14 dalles écrites)\n"
              "Progression : 91 % (32/35 blocs, 20 dalles écrites)\n"
              "Progression : 100 % (35/35 blocs, 21 dalles écrites)\n");
}

// Counts agree with their words: one block, one tile, none.
TEST(Programme, ProgressionAuSingulier) {
    std::FILE* flux = std::tmpfile();
    ASSERT_NE(flux, nullptr);
    BarreProgression barre(flux);
    barre(1, 1, 1);
    BarreProgression vide(flux);
    vide(1, 1, 0);
    std::rewind(flux);
    char tampon[256] = {};
    const size_t n = std::fread(tampon, 1, sizeof tampon - 1, flux);
    std::fclose(flux);
    EXPECT_EQ(std::string(tampon, n), "Progression : 100 % (1/1 bloc, 1 dalle écrite)\n"
                                      "Progression : 100 % (1/1 bloc, 0 dalle écrite)\n");
}

TEST(Refus, DestinationNonVide) {
    DossierTemporaire dossier;
    EcrireSource(SourceGeographique(), dossier / "source.tif");
    fs::create_directories(dossier / "pays/sous");
    std::ofstream(dossier / "pays/notes.txt") << "à garder";
    std::ofstream(dossier / "pays/TAZ09.dem") << "ancienne dalle";
    std::ofstream(dossier / "pays/sous/tba07.dem") << "ancienne dalle";
    std::ofstream(dossier / "pays/sous/XAA01.dem") << "autre préfixe";

    OptionsPays o = Options(dossier / "source.tif", dossier / "pays", 50, "T");
    EXPECT_EQ(TexteErreur([&] { CreerPays(o); }),
              "Le dossier de destination « " + dossier / "pays" +
                  " » n'est pas vide ; videz-le, choisissez-en un autre ou ajoutez --ecraser pour remplacer le pays "
                  "qu'il contient");
    EXPECT_FALSE(fs::exists(dossier / "pays/T.ctp"));

    // Overwriting replaces this prefix's country, anywhere in the tree, and leaves everything else.
    o.Ecraser = true;
    const BilanPays bilan = CreerPays(o);
    EXPECT_TRUE(fs::exists(bilan.FichierPays));
    EXPECT_TRUE(fs::exists(dossier / "pays/notes.txt"));
    EXPECT_TRUE(fs::exists(dossier / "pays/sous/XAA01.dem"));
    EXPECT_FALSE(fs::exists(dossier / "pays/TAZ09.dem"));
    EXPECT_FALSE(fs::exists(dossier / "pays/sous/tba07.dem"));

    std::ofstream(dossier / "fichier") << "x";
    EXPECT_EQ(TexteErreur([&] { CreerPays(Options(dossier / "source.tif", dossier / "fichier", 50, "T")); }),
              "La destination « " + dossier / "fichier" + " » existe et n'est pas un dossier");
}

TEST(Refus, SourcesIllisiblesEtGrillesTropGrandes) {
    DossierTemporaire dossier;
    std::ofstream(dossier / "texte.tif") << "ceci n'est pas un raster\n";
    SourceEssai vaste = SourceLambert();  // 100 km square: 391 x 391 tiles at 1 m
    vaste.TaillePixel = 5000, vaste.Largeur = 20, vaste.Hauteur = 20, vaste.XGauche = 600000, vaste.YHaut = 2500000;
    EcrireSource(vaste, dossier / "vaste.tif");
    SourceEssai haute = vaste;  // 1 km x 150 km: 1 x 118 tiles at 5 m
    haute.TaillePixel = 1000, haute.Largeur = 1, haute.Hauteur = 150;
    EcrireSource(haute, dossier / "haute.tif");
    SourceEssai sansSysteme = vaste;
    sansSysteme.Crs = "";
    EcrireSource(sansSysteme, dossier / "sans_systeme.tif");
    fs::create_directories(dossier / "dossier.tif");

    struct Cas {
        std::string Source;
        int Pas;
        std::string Debut;  // of the message
    } cas[] = {
        {dossier / "absente.tif", 50, "La source « " + dossier / "absente.tif" + " » est introuvable"},
        {"/vsimem/absente.tif", 50, "La source « /vsimem/absente.tif » est introuvable"},
        // GDAL's own reason follows.
        {dossier / "texte.tif", 50,
         "La source « " + dossier / "texte.tif" + " » n'est pas un raster que GDAL sait lire (GDAL : `" +
             dossier / "texte.tif" + "' not recognized as a supported file format)"},
        {dossier / "dossier.tif", 50, "Le dossier « " + dossier / "dossier.tif" + " » ne contient aucun raster que GDAL sait lire"},
        {dossier / "sans_systeme.tif", 50,
         "La source « " + dossier / "sans_systeme.tif" +
             " » n'a pas de système de coordonnées ; donnez celui des sources avec --systeme-source"},
        {dossier / "vaste.tif", 1,
         "Grille trop grande : 391 colonnes × 391 lignes de dalles au pas de 1 m, soit 152881 dalles, plus que les "
         "32000 qu'un pays peut compter."},
        {dossier / "haute.tif", 5,
         "Grille trop grande : 1 colonne × 118 lignes de dalles au pas de 5 m, alors que les noms de dalles "
         "permettent au plus 676 colonnes et 99 lignes."},
    };
    for (const Cas& c : cas) {
        const std::string texte = TexteErreur([&] { CreerPays(Options(c.Source, dossier / "pays", c.Pas, "T")); });
        EXPECT_EQ(texte.substr(0, c.Debut.size()), c.Debut) << texte;
        EXPECT_FALSE(fs::exists(dossier / "pays")) << c.Source;
    }
}

}  // namespace
