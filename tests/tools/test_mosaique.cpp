// Several sources in one country: ASCII grids as agencies ship them, mosaicked, against GDAL's own mosaic
// and warp; what the builder refuses and what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "creer_pays/creation.h"
#include "erreur_attendue.h"
#include "source_essai.h"
#include "platform/fichiers.h"
#include "terrain/nom_dalle.h"
#include "terrain/terrain_model.h"

namespace fs = std::filesystem;

namespace {

constexpr double X0 = 700000, Y0 = 6600000;  // Lambert 93
constexpr int Cellules = 200;                // cells of 25 m: each grid file 5 km square

double Relief(double x, double y) {
    if (std::hypot(x - 703000, y - 6602000) < 600) return std::nan("");  // a hole inside a file
    return 500 + 200 * std::sin((x - X0) / 1700) * std::cos((y - Y0) / 2300) + (x - X0) / 90;
}

// Three columns by two rows of grid files, but the one at the top of the middle column missing: over its
// square no source has data. The first file in name order has whole numbers, the others decimals.
std::vector<std::string> EcrireDalles(const fs::path& dossier) {
    fs::create_directories(dossier);
    std::vector<std::string> chemins;
    for (int colonne = 0; colonne < 3; ++colonne)
        for (int ligne = 0; ligne < 2; ++ligne) {
            if (colonne == 1 && ligne == 1) continue;
            const fs::path chemin = dossier / ("mnt_" + std::to_string(colonne) + "_" + std::to_string(ligne) + ".asc");
            EcrireGrilleAscii(chemin, X0 + colonne * 5000.0, Y0 + ligne * 5000.0, 25, Cellules, Cellules, Relief,
                              colonne + ligne > 0);
            chemins.push_back(chemin.string());
        }
    return chemins;
}

#ifndef _WIN32
// The builder run through the shell; its status, and what it wrote on both outputs.
int Executer(const std::string& commande, std::string& sortie) {
    FILE* f = popen((commande + " 2>&1").c_str(), "r");
    char tampon[512];
    sortie.clear();
    while (size_t n = fread(tampon, 1, sizeof tampon, f)) sortie.append(tampon, n);
    const int etat = pclose(f);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

std::string Guillemets(const std::string& chemin) { return "'" + chemin + "'"; }
#endif

std::set<std::string> Contenu(const fs::path& dossier) {
    std::set<std::string> noms;
    for (const auto& f : fs::directory_iterator(dossier)) noms.insert(f.path().filename().string());
    return noms;
}

// The folder of grid files, named with accents and spaces, with a text file that is no raster beside them.
TEST(Mosaique, UnDossierDeGrillesAsciiVautLaMosaiqueEtLeWarpDeGdal) {
    DossierTemporaire dossier;
    const fs::path sources = dossier.Chemin() / "Modèle numérique d'été";
    const std::vector<std::string> fichiers = EcrireDalles(sources);
    std::ofstream(sources / "lisez-moi.txt") << "Dalles de l'institut\n";
    const std::string destination = dossier / "pays créé";
    const BilanPays bilan =
        CreerPays(AnalyserOptions({sources.string(), destination, "--pas", "10", "--prefixe", "M", "--systeme-source",
                                   "2154"}));

    // GDAL's own mosaic of the same files, each first copied in double precision and given its system,
    // warped exactly onto the country's grid.
    GDALAllRegister();
    std::vector<std::string> copies;
    const char* argumentsCopie[] = {"-ot", "Float64", "-a_srs", "EPSG:2154", nullptr};
    GDALTranslateOptions* optionsCopie = GDALTranslateOptionsNew(const_cast<char**>(argumentsCopie), nullptr);
    for (const std::string& f : fichiers) {
        copies.push_back("/vsimem/copie" + std::to_string(copies.size()) + ".tif");
        GDALDatasetH source = GDALOpen(f.c_str(), GA_ReadOnly);
        GDALClose(GDALTranslate(copies.back().c_str(), source, optionsCopie, nullptr));
        GDALClose(source);
    }
    GDALTranslateOptionsFree(optionsCopie);
    std::vector<const char*> noms;
    for (const std::string& f : copies) noms.push_back(f.c_str());
    const char* argumentsVrt[] = {"-strict", nullptr};
    GDALBuildVRTOptions* optionsVrt = GDALBuildVRTOptionsNew(const_cast<char**>(argumentsVrt), nullptr);
    GDALDatasetH vrt = GDALBuildVRT("/vsimem/mosaique.vrt", int(noms.size()), nullptr, noms.data(), optionsVrt, nullptr);
    GDALBuildVRTOptionsFree(optionsVrt);
    ASSERT_NE(vrt, nullptr);
    GDALClose(vrt);

    TPays pays(bilan.FichierPays);
    pays.DossierDalles = destination;
    pays.ChercherDalles();
    const GrillePays& g = bilan.Grille;
    const std::vector<double> reference =
        WarpGdal("/vsimem/mosaique.vrt", "EPSG:27572", g.XMin, g.YMin, g.NbPointsX, g.NbPointsY, g.Pas);
    VSIUnlink("/vsimem/mosaique.vrt");
    for (const std::string& f : copies) VSIUnlink(f.c_str());
    auto valeur = [&](int i, int j) { return reference[size_t(g.NbPointsY - 1 - j) * g.NbPointsX + i]; };
    int differences = 0, avecDonnees = 0;
    for (int j = 0; j < g.NbPointsY; ++j)
        for (int i = 0; i < g.NbPointsX; ++i) {
            const double v = valeur(i, j);
            avecDonnees += !std::isnan(v);
            const uint16_t attendu = std::isnan(v) ? 0 : uint16_t(std::clamp(std::nearbyint(v), 0.0, 65535.0));
            double gx = 0, gy = 0;
            pays.VersGrille(g.XMin + double(i) * g.Pas, g.YMin + double(j) * g.Pas, gx, gy);
            const int altitude = pays.Altitude(1, gx, gy);
            if (altitude != attendu && differences++ < 10)
                ADD_FAILURE() << "point (" << i << ", " << j << ") : " << altitude << " au lieu de " << attendu;
        }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(avecDonnees, g.NbPointsX * g.NbPointsY / 2);

    // A tile file exactly where some point of the tile has data: the missing grid file's square has none.
    int sansFichier = 0;
    for (int r = 0; r < g.NbLignes; ++r)
        for (int c = 0; c < g.NbColonnes; ++c) {
            bool donnees = false;
            for (int j = r * 256; j < std::min(g.NbPointsY, r * 256 + 256); ++j)
                for (int i = c * 256; i < std::min(g.NbPointsX, c * 256 + 256); ++i) donnees |= !std::isnan(valeur(i, j));
            EXPECT_EQ(fs::exists(fs::path(destination) / NomDalle("M", c, r)), donnees) << c << ", " << r;
            sansFichier += !donnees;
        }
    EXPECT_GT(sansFichier, 0);
    EXPECT_EQ(bilan.DallesEcrites, g.NbColonnes * g.NbLignes - sansFichier);

    // The files named one by one make the same country.
    std::vector<std::string> arguments = fichiers;
    arguments.insert(arguments.end(), {dossier / "un par un", "--pas", "10", "--prefixe", "M", "--systeme-source",
                                       "LAMB93"});
    CreerPays(AnalyserOptions(arguments));
    for (const std::string& nom : Contenu(destination))
        EXPECT_EQ(LireFichier((fs::path(destination) / nom).string()), LireFichier((dossier.Chemin() / "un par un" / nom).string()))
            << nom;
    EXPECT_EQ(Contenu(destination), Contenu(dossier.Chemin() / "un par un"));
}

#ifndef _WIN32
// The description that the window reads: every source with its size, step and system, then the grid.
TEST(Mosaique, LaDescriptionDonneSourcesEtGrille) {
    DossierTemporaire dossier;
    const fs::path sources = dossier.Chemin() / "dalles été";
    EcrireDalles(sources);
    std::string sortie;
    ASSERT_EQ(Executer(std::string(CREER_PAYS_EXECUTABLE) + " --decrire " + Guillemets(sources.string()) +
                           " --systeme-source 2154 --pas 10",
                       sortie),
              0)
        << sortie;
    const std::string premiere = "source\t" + (sources / "mnt_0_0.asc").string() + "\t200\t200\t25\t25\tRGF93 v1 / Lambert-93\tdonne\n";
    EXPECT_EQ(sortie.substr(0, premiere.size()), premiere) << sortie;
    EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 6) << sortie;
    // 6 x 4 tiles, 22 of which some file's extent reaches (the two of the top middle square aren't), each
    // of 203 804 bytes at most.
    EXPECT_NE(sortie.find("\ngrille\t6\t4\t22\t4483688\n"), std::string::npos) << sortie;
    // Nothing was made.
    EXPECT_EQ(Contenu(dossier.Chemin()), std::set<std::string>{"dalles été"});
}
#endif

// Every refusal names its reason and leaves nothing: no destination, no work folder beside it.
TEST(Mosaique, RefusSansRienLaisser) {
    DossierTemporaire dossier;
    const std::vector<std::string> dalles = EcrireDalles(dossier.Chemin() / "dalles");
    fs::create_directories(dossier.Chemin() / "vide");
    std::ofstream(dossier / "vide/notes.txt") << "rien";
    std::ofstream(dossier / "texte.asc") << "ceci n'est pas une grille\n";
    SourceEssai lambert2;  // a georeferenced file in another system
    lambert2.Crs = "EPSG:27572", lambert2.XGauche = 650000, lambert2.YHaut = 2400000, lambert2.TaillePixel = 25;
    lambert2.Largeur = lambert2.Hauteur = 10;
    lambert2.Valeur = [](double, double) { return 100.0; };
    EcrireSource(lambert2, dossier / "lambert2.tif");
    EcrireGrilleAscii(dossier.Chemin() / "pas50.asc", X0 + 15000, Y0, 50, 10, 10, Relief);
    const std::set<std::string> avant = Contenu(dossier.Chemin());

    struct Cas {
        std::vector<std::string> Sources;
        std::vector<std::string> Options;
        std::string Message;
    } cas[] = {
        {{dossier / "vide"}, {}, "Le dossier « " + dossier / "vide" + " » ne contient aucun raster que GDAL sait lire"},
        {{dalles[0], dossier / "texte.asc"}, {"--systeme-source", "2154"},
         "La source « " + dossier / "texte.asc" + " » n'est pas un raster que GDAL sait lire"},
        {{dalles[0]}, {},
         "La source « " + dalles[0] +
             " » n'a pas de système de coordonnées ; donnez celui des sources avec --systeme-source (un code EPSG, "
             "par exemple 2154 pour Lambert 93, ou un nom de la liste de --systeme)"},
        {{dalles[0], dossier / "lambert2.tif"}, {"--systeme-source", "2154"},
         "Les sources « " + dalles[0] + " » (RGF93 v1 / Lambert-93) et « " + dossier / "lambert2.tif" +
             " » (NTF (Paris) / Lambert zone II) ne sont pas dans le même système de coordonnées ; une mosaïque ne "
             "peut assembler que des sources d'un même système"},
        {{dalles[0], dossier / "pas50.asc"}, {"--systeme-source", "2154"},
         "Les sources « " + dalles[0] + " » (pixels de 25 × 25) et « " + dossier / "pas50.asc" +
             " » (pixels de 50 × 50) n'ont pas le même pas ; une mosaïque ne peut assembler que des sources d'un "
             "même pas"},
        {{dalles[0]}, {"--systeme-source", "4242424"}, "Système des sources incorrect « EPSG:4242424 »"},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> arguments = c.Sources;
        arguments.insert(arguments.end(), {dossier / "pays", "--pas", "25", "--prefixe", "T"});
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        const std::string texte = TexteErreur([&] { CreerPays(AnalyserOptions(arguments)); });
        EXPECT_EQ(texte.substr(0, c.Message.size()), c.Message) << texte;
        EXPECT_EQ(Contenu(dossier.Chemin()), avant) << c.Message;
    }
}

#ifndef _WIN32
// A write that fails (here past the file size limit of the process, as on a full disk) leaves the
// destination as it was and no work folder.
TEST(Mosaique, UneEcritureQuiEchoueNeLaisseRien) {
    DossierTemporaire dossier;
    const fs::path sources = dossier.Chemin() / "dalles";
    EcrireDalles(sources);
    fs::create_directories(dossier.Chemin() / "pays");
    std::string sortie;
    const std::string commande = "trap '' XFSZ; ulimit -f 40; exec " + std::string(CREER_PAYS_EXECUTABLE) + " " +
                                 Guillemets(sources.string()) + " " + Guillemets(dossier / "pays") +
                                 " --pas 10 --prefixe T --systeme-source 2154";
    EXPECT_EQ(Executer(commande, sortie), 1) << sortie;
    EXPECT_NE(sortie.find("creer_pays : Impossible d'écrire le fichier"), std::string::npos) << sortie;
    EXPECT_EQ(Contenu(dossier.Chemin()), (std::set<std::string>{"dalles", "pays"}));
    EXPECT_TRUE(fs::is_empty(dossier.Chemin() / "pays"));
}
#endif

}  // namespace
