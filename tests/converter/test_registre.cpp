// The list of systems: from the text file to the registry (InitRegistre) and back into the library
// (ChargeRegistre).
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "kartoza_test.h"
#include "platform/bibliotheque.h"
#include "platform/registre.h"

using namespace kartoza_test;

namespace {

using Registre = RegistrePropre;

// The registry lists its values in the order of their names; the program shows them in that order, which
// must be the list's natural one: GPS first, then the other geographic systems, Lambert 93, the CC zones,
// the NTF zones, UTM.
TEST_F(Registre, LaListeLivreeDonneLesSystemesDansLOrdreNaturel) {
    // This writes the whole listing in one call; everything below reads it back through the
    // registry key and not from InitRegistre, so it sees what a later program run would see.
    ASSERT_EQ(InitRegistre("kartoza", ListeConstruite().c_str()), 0);
    auto cle = CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
    ASSERT_TRUE(cle.has_value());
    std::vector<std::string> libelles;
    for (const std::string& nom : cle->NomsValeurs()) {
        const std::string donnees = cle->LireTexte(nom);
        // The label is the text before the first comma: "Lambert 93,4,EPSG:2154" gives "Lambert
        // 93". A comma inside a label would cut it short, which is why InitRegistre has to refuse
        // such a list.
        libelles.push_back(donnees.substr(0, donnees.find(',')));
    }
    const std::vector<std::string> attendus = {
        "WGS 84 (GPS)",          "RGF93 géographique",    "NTF géographique",      "ED50 géographique",
        "Lambert 93",            "Lambert CC42 (zone 1)", "Lambert CC43 (zone 2)", "Lambert CC44 (zone 3)",
        "Lambert CC45 (zone 4)", "Lambert CC46 (zone 5)", "Lambert CC47 (zone 6)", "Lambert CC48 (zone 7)",
        "Lambert CC49 (zone 8)", "Lambert CC50 (zone 9)", "Lambert I",             "Lambert II étendu",
        "Lambert III",           "Lambert IV",            "UTM 30 Nord (WGS 84)",  "UTM 31 Nord (WGS 84)",
        "UTM 32 Nord (WGS 84)"};
    // Comparing whole vectors checks order and count together: a missing, extra or displaced entry
    // among the 21 fails here.
    EXPECT_EQ(libelles, attendus);

    // Display name, comma, type digit, comma, CRS: the program reads the first two.
    EXPECT_EQ(cle->LireTexte("10-WGS84"), "WGS 84 (GPS),0,EPSG:4326");
    EXPECT_EQ(cle->LireTexte("31-LAMB2E"), "Lambert II étendu,4,EPSG:27572");
    EXPECT_EQ(cle->LireTexte("20-LAMB93"), "Lambert 93,4,EPSG:2154");
    // Only the part from the first comma on is compared, because the label was already checked in
    // the ordered list above.
    EXPECT_EQ(cle->LireTexte("41-UTM31N").substr(cle->LireTexte("41-UTM31N").find(',')), ",4,EPSG:32631");
    EXPECT_EQ(ChargeRegistre("kartoza"), 0);
}

TEST_F(Registre, CommentairesLignesVidesFinsDeLigneEtBlancsSontToleres) {
    // One text mixes a UTF-8 byte order mark, a comment, CRLF and LF line ends, a line of blanks,
    // spaces and tabs around fields, and a last line without a line end.
    std::string chemin = EcrireListe(
        "\xEF\xBB\xBF# systèmes\r\n\r\n   \t\nGPS;WGS 84 (GPS);0;EPSG:4326\r\n"
        "  L2E \t;  Lambert II étendu ; 4 ; EPSG:27572  \n"
        "TOWGS;Lambert à la main;4;+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 "
        "+y_0=2200000 +a=6378249.2 +b=6356515 +towgs84=-168,-60,320 +pm=paris +units=m +type=crs");
    ASSERT_EQ(InitRegistre("kartoza", chemin.c_str()), 0);
    auto cle = CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
    ASSERT_TRUE(cle.has_value());
    // Three values for the three systems GPS, L2E and TOWGS: the mark, the comment and the blank
    // lines must leave nothing behind.
    EXPECT_EQ(cle->NomsValeurs().size(), 3u);
    // Blanks are trimmed at the ends of each field only; those inside the label stay.
    EXPECT_EQ(cle->LireTexte("L2E"), "Lambert II étendu,4,EPSG:27572");
    ASSERT_EQ(ChargeRegistre("kartoza"), 0);

    // A CRS whose text holds commas comes back whole from the registry.
    Resultat helmert = Convertir(600000, 2200000, "TOWGS", M, AUCUNE, "GPS", DEG, GREENWICH);
    ASSERT_EQ(helmert.Code, 0);
    // The point is the false origin (x_0, y_0) of the projection, which lies at lat_0 = 46.8, and
    // X receives the latitude. The 0.001 degree, roughly 100 m, leaves room for the datum shift.
    EXPECT_NEAR(helmert.X, 46.8, 0.001);
    // Same system, unit and origin on both sides must give back the very number, hence an exact
    // comparison.
    EXPECT_EQ(Convertir(600000, 2200000, "L2E", M, AUCUNE, "L2E", M, AUCUNE).X, 600000);
}

TEST_F(Registre, UnFichierFautifEchoueSansToucherAuRegistre) {
    // This valid line opens most of the faulty lists below, so a reader that wrote systems as it
    // went would leave a trace before meeting the fault.
    const std::string bonne = "WGS84;WGS 84 (GPS);0;EPSG:4326\n";
    struct Cas {
        const char* nom;
        std::string contenu;
    };
    const Cas cas[] = {
        {"trois champs", bonne + "LAMB93;Lambert 93;EPSG:2154\n"},
        {"cinq champs", bonne + "LAMB93;Lambert 93;4;EPSG:2154;x\n"},
        {"type non chiffre", bonne + "LAMB93;Lambert 93;P;EPSG:2154\n"},
        {"type de deux chiffres", bonne + "LAMB93;Lambert 93;44;EPSG:2154\n"},
        {"virgule dans le libellé", bonne + "LAMB93;Lambert, 93;4;EPSG:2154\n"},
        {"libellé vide", bonne + "LAMB93;;4;EPSG:2154\n"},
        {"nom avec une barre", bonne + "LAMB/93;Lambert 93;4;EPSG:2154\n"},
        {"nom en double", bonne + bonne},
        {"libellé qui n'est pas de l'UTF-8", bonne + "LAMB2E;Lambert II \xE9tendu;4;EPSG:27572\n"},
        {"CRS vide", bonne + "LAMB93;Lambert 93;4;\n"},
        {"aucun système", "# rien\n\n"},
        {"plus de 49 systèmes", [] {
             std::string texte;
             // S0 to S49 make 50 well-formed lines with distinct names, so that the count, one
             // above the limit of 49, is the only fault.
             for (int i = 0; i < 50; ++i) texte += "S" + std::to_string(i) + ";Système;0;EPSG:4326\n";
             return texte;
         }()},
    };
    // A good one-entry listing is put in place first; without it, an attempt that cleared the key
    // before failing would go unnoticed.
    ASSERT_EQ(InitRegistre("kartoza", EcrireListe(bonne).c_str()), 0);
    for (const Cas& c : cas) {
        EXPECT_NE(InitRegistre("kartoza", EcrireListe(c.contenu).c_str()), 0) << c.nom;
        // The listing written before stays as it was.
        auto cle = CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur);
        ASSERT_TRUE(cle.has_value()) << c.nom;
        EXPECT_EQ(cle->NomsValeurs(), std::vector<std::string>{"WGS84"}) << c.nom;
    }
}

TEST_F(Registre, UnSystemeQuePROJNeConnaitPasOuDontLeTypeEstFauxEchoue) {
    // Each line has its four fields in a correct form, so what is refused is the CRS itself or its
    // disagreement with the type digit, where 0 declares a geographic system and 4 a projected
    // one.
    const char* lignes[] = {
        "X;Inconnu;4;EPSG:999999",
        "X;Pas un CRS;4;+proj=lcc +lat_1=46 +lat_2=47",  // an operation, not a CRS
        "X;N'importe quoi;0;n'importe quoi",
        "X;Lambert 93 déclaré géographique;0;EPSG:2154",
        "X;WGS 84 déclaré projeté;4;EPSG:4326",
        "X;WGS 84 en trois dimensions;0;EPSG:4979",
    };
    for (const char* ligne : lignes)
        EXPECT_NE(InitRegistre("kartoza", EcrireListe(std::string(ligne) + "\n").c_str()), 0) << ligne;
    // No good list was written before in this test, so a refused one must not even create the key.
    EXPECT_FALSE(
        CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur).has_value());
}

TEST_F(Registre, FichierAbsentOuArgumentsNulsEchouent) {
    EXPECT_NE(InitRegistre("kartoza", Chemin("absent.txt").c_str()), 0);
    EXPECT_NE(InitRegistre("kartoza", Chemin("").c_str()), 0);  // a folder
    EXPECT_NE(InitRegistre("kartoza", nullptr), 0);
    EXPECT_NE(InitRegistre(nullptr, ListeConstruite().c_str()), 0);
    EXPECT_NE(ChargeRegistre(nullptr), 0);
}

TEST_F(Registre, UnFichierEnormeEstRefuseSansEtreLu) {
    // The huge file (3 GiB, sparse) starts with a valid list; it is refused past 1 MiB.
    const std::string enorme = EcrireListe("WGS84;WGS 84 (GPS);0;EPSG:4326\n", "enorme.txt");
    // The count is 3 × 2^30 = 3221225472 bytes. The shift is done on a 64-bit value because the
    // result doesn't fit in a 32-bit int.
    std::filesystem::resize_file(enorme, uint64_t{3} << 30);
    // The exact code matters here: 2 is also what a pipe or a device gets, so an oversized list
    // counts as an unreadable file, not as a badly written one.
    EXPECT_EQ(InitRegistre("kartoza", enorme.c_str()), 2);
    EXPECT_FALSE(
        CleRegistre::Ouvrir(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur).has_value());
    // Just 1 MiB is still read: the list then a comment line of NULs.
    const std::string limite = EcrireListe("WGS84;WGS 84 (GPS);0;EPSG:4326\n#", "limite.txt");
    // The size is 2^20 = 1048576 bytes, so the limit is inclusive. The "#" written last makes the
    // added NULs part of a comment; without it they would form a line lacking the four fields.
    std::filesystem::resize_file(limite, uint64_t{1} << 20);
    EXPECT_EQ(InitRegistre("kartoza", limite.c_str()), 0);
}

TEST_F(Registre, LeCheminArriveEnWindows1252) {
    std::string utf8 = EcrireListe("WGS84;WGS 84 (GPS);0;EPSG:4326\n", "systèmes.txt");
    // Both strings name the same file: "è" is the single byte E8 in Windows-1252 and the bytes C3
    // A8 in UTF-8. The folder's own path has to be ASCII for this concatenation to hold.
    std::string cp1252 = dossier_.path().toStdString() + "/syst\xE8mes.txt";
    EXPECT_EQ(InitRegistre("kartoza", cp1252.c_str()), 0);
    EXPECT_NE(InitRegistre("kartoza", utf8.c_str()), 0);  // read as Windows-1252, "Ã¨" names no file
}

TEST_F(Registre, ChargeRegistreSansListeOuAvecUneValeurFautiveEchoue) {
    EXPECT_NE(ChargeRegistre("kartoza"), 0);  // no key at all

    // These listings are written straight into the registry, since InitRegistre would refuse to
    // produce them. They lack the type, have a letter for it, lack the CRS, or name a CRS that
    // PROJ doesn't know.
    const std::vector<std::pair<std::string, std::string>> fautives[] = {
        {{"A", "Sans type"}},
        {{"A", "Type lettre,x,EPSG:4326"}},
        {{"A", "Pas de CRS,0"}},
        {{"A", "Inconnu,0,EPSG:999999"}},
    };
    for (const auto& valeurs : fautives) {
        ASSERT_TRUE(CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur,
                                        valeurs));
        EXPECT_NE(ChargeRegistre("kartoza"), 0) << valeurs[0].second;
    }
}

TEST_F(Registre, UnNouveauChargementRemplaceLaTable) {
    // A is Lambert 93 at first, and the point converted below is its false origin, 46.5° north and
    // 3° east.
    ASSERT_EQ(InitRegistre("kartoza", EcrireListe("A;Lambert 93;4;EPSG:2154\nB;WGS 84;0;EPSG:4326\n").c_str()), 0);
    ASSERT_EQ(ChargeRegistre("kartoza"), 0);
    Resultat avant = Convertir(700000, 6600000, "A", M, AUCUNE, "B", DEG, GREENWICH);
    ASSERT_EQ(avant.Code, 0);
    EXPECT_NEAR(avant.X, 46.5, 1e-9);
    EXPECT_NEAR(avant.Y, 3.0, 1e-9);

    // The same names now mean other systems: the transformation kept for the pair must not be reused.
    ASSERT_EQ(InitRegistre("kartoza", EcrireListe("A;UTM 31;4;EPSG:32631\nB;WGS 84;0;EPSG:4326\n").c_str()), 0);
    ASSERT_EQ(ChargeRegistre("kartoza"), 0);
    // In UTM 31, easting 500000 and northing 0 is the crossing of the equator and the 3° meridian.
    // Read as Lambert 93 by a stale transformation, the same numbers would give another latitude.
    Resultat apres = Convertir(500000, 0, "A", M, AUCUNE, "B", DEG, GREENWICH);
    ASSERT_EQ(apres.Code, 0);
    EXPECT_NEAR(apres.X, 0.0, 1e-9);
    EXPECT_NEAR(apres.Y, 3.0, 1e-9);

    // And a loading that fails leaves the table as it was.
    ASSERT_TRUE(CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur,
                                    {{"A", "Inconnu,0,EPSG:999999"}}));
    EXPECT_NE(ChargeRegistre("kartoza"), 0);
    // A still converts although its registry value is now unusable: conversions use the table in
    // memory, which a loading must replace only once it has succeeded.
    EXPECT_EQ(Convertir(500000, 0, "A", M, AUCUNE, "B", DEG, GREENWICH).Code, 0);
}

TEST(FichierBibliotheque, LeFichierVersionneExporteLesTroisPointsEntree) {
    Bibliotheque::Poignee poignee = Bibliotheque::Charger(KARTOZA_BIBLIOTHEQUE);
    ASSERT_NE(poignee, nullptr);
    EXPECT_NE(Bibliotheque::Symbole(poignee, "InitRegistre"), nullptr);
    EXPECT_NE(Bibliotheque::Symbole(poignee, "ChargeRegistre"), nullptr);
    EXPECT_NE(Bibliotheque::Symbole(poignee, "Conversion"), nullptr);
    // This is the mangled name of the internal C++ function convertisseur::MoteurBibliotheque(),
    // which must stay hidden from users of the library.
    EXPECT_EQ(Bibliotheque::Symbole(poignee, "_ZN13convertisseur18MoteurBibliothequeEv"), nullptr);
    // The version is read afterwards from the file's path, so the handle is no longer needed.
    Bibliotheque::Liberer(poignee);

    std::optional<uint32_t> version = VersionFichier(KARTOZA_BIBLIOTHEQUE);
    ASSERT_TRUE(version.has_value());
    // The expected value packs 2 in the upper 16 bits and 4 in the lower ones, 131076 in all.
    EXPECT_EQ(*version, (2u << 16) | 4u);
}

}  // namespace
