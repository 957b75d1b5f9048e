// A register as a table: the text reader (separators, encodings, quotes, titles), the columns proposed
// from the titles, and the export's rows with the check's results.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "liste/tableau_liste.h"

namespace {
using Lignes = std::vector<std::vector<std::string>>;
}  // namespace

TEST(LireTexteTableau, SeparateursEncodagesGuillemets) {
    // The expected values fix how a first line is sorted: "Nom;X;Y" goes to Titres and not to
    // Lignes, while "A,"1,5",2,3" holds numbers and stays a row. Empty lines and lines of bare
    // separators are dropped, but a newline inside quotes stays in its cell.
    const struct {
        const char* sorte;
        std::string octets;
        std::vector<std::string> titres;
        Lignes lignes;
    } cas[] = {
        {"point-virgule, virgule décimale, BOM", "\xEF\xBB\xBFNom;Commune;X;Y;Z\r\nTrou;Berdorf;874500,5;2519350;289\r\n",
         {"Nom", "Commune", "X", "Y", "Z"}, {{"Trou", "Berdorf", "874500,5", "2519350", "289"}}},
        {"Windows-1252", "Cavit\xE9\tX\tY\tZ\nGrotte d'\xC9t\xE9\t1\t2\t3\n", {"Cavité", "X", "Y", "Z"},
         {{"Grotte d'Été", "1", "2", "3"}}},
        {"virgules, décimales entre guillemets, sans titres", "A,\"1,5\",2,3\nB,4,5,6\n", {},
         {{"A", "1,5", "2", "3"}, {"B", "4", "5", "6"}}},
        {"cellule sur deux lignes, guillemets doublés, ligne vide", "Nom;X;Y\n\"Aven\n\"\"le\"\"\";1;2\n\n;;\nB;3;4",
         {"Nom", "X", "Y"}, {{"Aven\n\"le\"", "1", "2"}, {"B", "3", "4"}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sorte);
        const TTableauListe t = LireTexteTableau(c.octets);
        EXPECT_EQ(t.Titres, c.titres);
        EXPECT_EQ(t.Lignes, c.lignes);
    }
    // Lines that each split at another separator.
    EXPECT_THROW(LireTexteTableau("A;1;2;3\nB\t1\t2\t3\nC,1,2,3\nD 1 2 3\n"), std::runtime_error);
}

// A choice lists the column indexes of name, X, Y and Z, with -1 for none. "lat" before "lon"
// gives {0, 2, 1, 3}, since longitude is X. In these rows the question is asked when the columns
// are out of that order or number more than four.
TEST(ProposerColonnes, DepuisLesTitres) {
    const struct {
        std::vector<std::string> titres;
        size_t colonnes;
        TChoixColonnes choix;
        bool question;
    } cas[] = {
        {{"Nom", "X", "Y", "Z"}, 4, {0, 1, 2, 3}, false},
        {{"Nom", "X (m)", "Y (m)", "Z /m"}, 4, {0, 1, 2, 3}, false},
        {{"Commune", "Cavité", "Easting", "Northing", "Alt"}, 5, {1, 2, 3, 4}, true},
        {{"name", "lat", "lon", "ele"}, 4, {0, 2, 1, 3}, true},
        {{"NOM", "LONGITUDE", "LATITUDE"}, 3, {0, 1, 2, -1}, false},
        {{}, 4, {0, 1, 2, 3}, false},
        {{}, 6, {0, 1, 2, 3}, true},
    };
    for (const auto& c : cas) {
        TTableauListe t;
        t.Titres = c.titres;
        // Without titles the width can be told just from a row, which is what separates the last
        // two cases, four columns and six.
        t.Lignes.push_back(std::vector<std::string>(c.colonnes, "1"));
        EXPECT_EQ(ProposerColonnes(t), c.choix) << (c.titres.empty() ? "" : c.titres[0]);
        EXPECT_EQ(ChoixNecessaire(t), c.question) << (c.titres.empty() ? "" : c.titres[0]);
    }
}

TEST(LignesCavites, ColonnesChoisiesEtLignesCourtes) {
    TTableauListe t;
    t.Lignes = {{"Berdorf", "Trou", "1,5", "2", "3"}, {"Echternach"}};
    // Nom comes from cell 1, X from 2 and Y from 3; Z stays empty because its index is -1,
    // although cell 4 holds "3". A row too short for the chosen cells still gives a row, so
    // positions keep matching the source.
    EXPECT_EQ(LignesCavites(t, {1, 2, 3, -1}),
              (std::vector<TLigneCavite>{{"Trou", "1,5", "2", ""}, {"", "", "", ""}}));
    EXPECT_EQ(SeparateurDecimal(LignesCavites(t, {1, 2, 3, -1})), ',');
    EXPECT_EQ(SeparateurDecimal({{"A", "1.5", "2", "3"}}), '.');
}

TEST(LignesExport, SourceEntierePuisResultats) {
    TTableauListe t;
    t.Titres = {"Commune", "Nom", "X", "Y", "Z"};
    t.Lignes = {{"Berdorf", "A", "100000,5", "200000", "450"},
                {"Mullerthal", "B", "1", "2", "3"},
                {"Larochette", "C;D", "x", "2", "3"},
                {"Vianden"}};
    // Results pair with source rows by index, one for each of the four.
    std::vector<TResultatCavite> r(4);
    r[0].Statut = StatutVerification::Valeur;
    r[0].Altitude = 500;
    r[0].ValeurErreur = 50;
    r[0].Dalle = "TAA01.dem";
    r[1].Statut = StatutVerification::DalleAbsente;
    // This error is set but must not be exported: the expected row leaves both number columns
    // empty and puts the reason in the remark.
    r[1].ValeurErreur = -3;
    r[2].Statut = StatutVerification::NombreIllisible;
    r[2].Champ = 'X';
    r[2].Detail = "'x' n'est pas une valeur en virgule flottante correcte";
    r[3].Statut = StatutVerification::HorsPays;
    // "Vianden" has one cell and is padded to the five titles, so that its remark still falls in
    // the eighth column.
    const Lignes attendu = {
        {"Commune", "Nom", "X", "Y", "Z", "Alt. modèle", "Erreur /m", "Remarque"},
        {"Berdorf", "A", "100000,5", "200000", "450", "500", "50", ""},
        {"Mullerthal", "B", "1", "2", "3", "", "", "dalle absente : altitude 0"},
        {"Larochette", "C;D", "x", "2", "3", "", "", "X illisible : 'x' n'est pas une valeur en virgule flottante correcte"},
        {"Vianden", "", "", "", "", "", "", "En dehors du pays choisi"},
    };
    EXPECT_EQ(LignesExport(t, r, nullptr), attendu);
    // In another order, and as a French CSV: BOM, ";", quotes where needed, numbers as typed.
    const Lignes deux = LignesExport(t, r, nullptr, {2, 0});
    // The title row plus source rows 2 and 0, in that order, so deux[2] is "Berdorf". The
    // assertion protects the indexing below.
    ASSERT_EQ(deux.size(), 3u);
    EXPECT_EQ(deux[1][0], "Larochette");
    // The literal is split after the BOM because the "C" of "Commune" would be read as another
    // hexadecimal digit of the escape. "100000,5" needs no quotes as the separator is ";", and the
    // empty remark leaves a final ";".
    EXPECT_EQ(TexteCsvFrancais({deux[0], deux[2]}),
              "\xEF\xBB\xBF" "Commune;Nom;X;Y;Z;Alt. modèle;Erreur /m;Remarque\r\nBerdorf;A;100000,5;200000;450;500;50;\r\n");
    // A separator or a quote inside a cell brings quotes around it, and inner quotes are doubled;
    // "x" stays bare.
    EXPECT_EQ(TexteCsvFrancais({{"C;D", "a\"b", "x"}}), "\xEF\xBB\xBF\"C;D\";\"a\"\"b\";x\r\n");
}
