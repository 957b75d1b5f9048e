// Register files: each format written by code and read back into the same cells, GPS points with their
// positions, and a French message naming the file for every bad input.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "classeurs/fichier_liste.h"
#include "dossier_temporaire.h"
#include "runtime/nombres_francais.h"

namespace {
using Lignes = std::vector<std::vector<std::string>>;

// A register as the export writes it: a commune column, decimal commas, an accent, an empty cell.
const Lignes Registre = {
    {"Commune", "Nom", "X", "Y", "Z", "Alt. modèle", "Erreur /m", "Remarque"},
    {"Berdorf", "Grotte d'Été", "874500,5", "2519350", "289", "290", "1", ""},
    {"Mullerthal", "Trou « du » Loup", "874600", "2519400,25", "300", "", "", "dalle absente : altitude 0"},
};

// Runs the action and gives the what() of the std::exception it threw, or the "<aucune erreur>"
// marker when it returned normally. MauvaisesEntrees compares against that exact marker, so the
// two texts must change together. Anything thrown that isn't a std::exception passes through.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<aucune erreur>";
}
}  // namespace

TEST(FichierListe, ChaqueFormatRelu) {
    DossierTemporaire dossier;
    // A name with letters outside Windows-1252, as the register of a Polish club.
    for (const char* ext : {".csv", ".ods", ".xlsx"}) {
        SCOPED_TRACE(ext);
        const std::string chemin = dossier / (std::string("registre Łódź") + ext);
        // 1 and 4 are column indexes counted from 0 in Registre: Nom and Z, the ones that come
        // back as name and altitude in PointsGps.
        EcrireFichierListe(chemin, Registre, 1, 4);
        const TTableauListe t = LireFichierListe(chemin);
        EXPECT_EQ(t.Titres, Registre[0]);
        // ASSERT, not EXPECT: the loop below indexes both rows and would run past the end of a
        // shorter table.
        ASSERT_EQ(t.Lignes.size(), 2u);
        // Text cells as written; numbers as the same values (a spreadsheet stores them as numbers).
        for (size_t i = 0; i < 2; ++i) {
            std::vector<std::string> lu = t.Lignes[i];
            // Pads a row read back without its trailing empty cells, such as the Remarque of
            // Berdorf, so that lu[k] stays in range and compares as empty.
            lu.resize(Registre[0].size());
            for (size_t k = 0; k < lu.size(); ++k) {
                const std::string& ecrit = Registre[i + 1][k];
                // Columns 2 to 6 run from X to Erreur /m. An empty number, like the Erreur of
                // Mullerthal, takes the text branch: it must come back empty, not as 0.
                if (k >= 2 && k <= 6 && !ecrit.empty()) {
                    EXPECT_DOUBLE_EQ(LireReelFrancais(lu[k]), LireReelFrancais(ecrit)) << i << ' ' << k;
                } else {
                    EXPECT_EQ(lu[k], ecrit) << i << ' ' << k;
                }
            }
        }
        // Once the write has succeeded, no file such as "registre Łódź.enregistrement.csv" may be
        // left beside the result.
        EXPECT_FALSE(std::filesystem::exists(dossier.Chemin() / (std::u8string(u8"registre Łódź.enregistrement") +
                                                                 std::u8string(ext, ext + std::strlen(ext)))));
    }
    // The CSV for French spreadsheets, byte for byte.
    std::ifstream flux(dossier.Chemin() / u8"registre Łódź.csv", std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
    // The literal is split after the byte order mark because the C of Commune is a hexadecimal
    // digit and would be taken into \xBF. The semicolon ending the Berdorf row stands for its
    // empty last cell.
    EXPECT_TRUE(octets.starts_with("\xEF\xBB\xBF" "Commune;Nom;X;Y;Z;Alt. modèle;Erreur /m;Remarque\r\n"
                                   "Berdorf;Grotte d'Été;874500,5;2519350;289;290;1;\r\n"));
}

TEST(FichierListe, PointsGps) {
    DossierTemporaire dossier;
    const std::string chemin = dossier / "points.gpx";
    // Longitude first, then latitude, one pair for each data row: index 0 is Berdorf, as the title
    // row isn't counted.
    const double positions[][2] = {{6.1319, 49.6116}, {6.35, 49.8}};
    EcrireFichierListe(chemin, Registre, 1, 4, [&](size_t i, double& lon, double& lat) {
        lon = positions[i][0];
        lat = positions[i][1];
        return true;
    });
    const TTableauListe t = LireFichierListe(chemin);
    EXPECT_TRUE(t.DegresWgs84);
    EXPECT_EQ(t.Titres, (std::vector<std::string>{"Nom", "Longitude", "Latitude", "Altitude"}));
    // The positions come from the callback, not from the X and Y columns, and are read back with a
    // decimal point.
    EXPECT_EQ(t.Lignes, (Lignes{{"Grotte d'Été", "6.1319", "49.6116", "289"}, {"Trou « du » Loup", "6.35", "49.8", "300"}}));

    // KML puts longitude before latitude inside one text, with the altitude last.
    const std::string kml = dossier.Ecrire("points.kml", R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><Placemark><name>Aven</name>
<Point><coordinates>6.1,49.6,310</coordinates></Point></Placemark></Document></kml>)");
    EXPECT_EQ(LireFichierListe(kml).Lignes, (Lignes{{"Aven", "6.1", "49.6", "310"}}));
}

TEST(FichierListe, MauvaisesEntrees) {
    DossierTemporaire dossier;
    const std::string illisible = dossier.Ecrire("faux.ods", "ceci n'est pas un classeur");
    // Writing a lone title row succeeds; reading it back is what fails. The table has no altitude
    // column, hence -1.
    EcrireFichierListe(dossier / "vide.ods", {{"Nom", "X"}}, 0, -1);
    EcrireFichierListe(dossier / "mots.xlsx", {{"Nom", "X"}, {"Trou", "Berdorf"}}, 0, -1);
    // The only point belongs to a track, and track points don't count as points of the list.
    const std::string sansPoints = dossier.Ecrire(
        "trace.gpx", R"(<?xml version="1.0"?><gpx version="1.1" creator="essai" xmlns="http://www.topografix.com/GPX/1/1">)"
                     R"(<trk><trkseg><trkpt lat="49.6" lon="6.1"/></trkseg></trk></gpx>)");
    const std::string gros = dossier / "gros.csv";
    // Extends an empty file to one byte over the limit without writing its content from here.
    std::filesystem::resize_file(dossier.Ecrire("gros.csv", ""), TailleMaxListe + 1);
    // Only the start of each message is compared. In the last case every line has its own
    // separator: semicolon, tab, comma, space.
    const struct {
        std::string chemin, debut;
    } cas[] = {
        {illisible, "« faux.ods » : format non reconnu"},
        {dossier / "vide.ods", "« vide.ods » : la feuille est vide"},
        {dossier / "mots.xlsx", "« mots.xlsx » : la feuille ne contient que du texte"},
        {sansPoints, "« trace.gpx » : ce fichier GPX ne contient aucun point"},
        {gros, "« gros.csv » : fichier trop gros (200 Mo"},
        {dossier / "absent Łódź.csv", "« absent Łódź.csv » : fichier introuvable"},
        {dossier.Ecrire("mêlés.txt", "A;1;2;3\nB\t1\t2\t3\nC,1,2,3\nD 1 2 3\n"), "« mêlés.txt » : les lignes n'ont pas"},
    };
    for (const auto& c : cas)
        EXPECT_TRUE(Message([&] { LireFichierListe(c.chemin); }).starts_with(c.debut))
            << Message([&] { LireFichierListe(c.chemin); });

    // A destination that can't be written leaves the file that was there.
    const std::string existant = dossier.Ecrire("sous/resultats.csv", "ancien");
    // Without the write right on the folder, no file can be created or renamed in it on POSIX
    // systems, though the existing file keeps its own permissions.
    std::filesystem::permissions(dossier.Chemin() / "sous", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string echec = Message([&] { EcrireFichierListe(existant, Registre, 1, 4); });
    // Given back before the checks, so that the temporary folder can be removed whatever their
    // outcome.
    std::filesystem::permissions(dossier.Chemin() / "sous", std::filesystem::perms::owner_all);
    std::ifstream flux(existant);
    std::string contenu;
    std::getline(flux, contenu);
    if (echec != "<aucune erreur>") {
        EXPECT_TRUE(echec.starts_with("« resultats.csv » : impossible")) << echec;
        EXPECT_EQ(contenu, "ancien");
    }  // else: run with the rights to write anywhere
    EXPECT_TRUE(Message([&] { EcrireFichierListe(dossier / "r.docx", Registre, 1, 4); })
                    .starts_with("« r.docx » : extension inconnue"));
}
