// Decoded tiles, the country file, the tile scan and the altitude lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "donnees_terrain.h"
#include "platform/natif.h"
#include "terrain/terrain_model.h"

namespace fs = std::filesystem;

namespace {
const std::string Etendue = "Erreur de vérification d'étendue";

// A grid whose value I of file row J is f(I, J).
Grille GrilleDe(const std::function<uint16_t(int, int)>& f) {
    Grille g(258 * 258);
    for (int J = 0; J < 258; ++J)
        for (int I = 0; I < 258; ++I) g[size_t(J) * 258 + I] = f(I, J);
    return g;
}

// ---- country files ----

// The lines of a valid country file, one value per line in the reader's order.
std::vector<std::string> LignesValides() {
    return {"Titre",      "Nom=Essai", "[Calculations]", "XMin=0",  "YMin=0",  "XMax=511",
            "YMax=511",   "U1=0",      "U2=0",           "Proj=P",  "A1=1",    "A2=2",
            "A3=3",       "A4=4",      "P1=5",           "P2=6",    "a=100",   "e=0.6",
            "T1=",        "T2=",       "[Dem Files]",    "ignoree", "Prefixe=T", "Pas=1"};
}
enum Ligne { XMinL = 3, YMinL, XMaxL, YMaxL, NomProjectionL = 9, DemiGrandAxeL = 16, ExcentriciteL, DemFilesL = 20,
             PrefixeL = 22, PasL };

std::string Joindre(const std::vector<std::string>& lignes, const std::string& fin = "\r\n") {
    std::string t;
    for (const std::string& l : lignes) t += l + fin;
    return t;
}

std::span<const uint8_t> OctetsDe(const std::string& texte) {
    return {reinterpret_cast<const uint8_t*>(texte.data()), texte.size()};
}

// A country of Pas 1 and origin 0 whose tile grid is colonnes x lignes tiles.
std::unique_ptr<TPays> PaysDeGrille(const DossierTemporaire& dossier, int colonnes, int lignes,
                                    const std::string& prefixe = "T") {
    DescriptionPays d;
    d.XMin = 0, d.YMin = 0, d.XMax = colonnes * 256 - 1, d.YMax = lignes * 256 - 1, d.Pas = 1;
    d.PrefixeDalles = prefixe;
    auto pays = std::make_unique<TPays>(dossier.Ecrire("pays.ctp", Texte(EncoderFichierPays(d))));
    pays->DossierDalles = (dossier.Chemin() / "dalles").string();
    fs::create_directories(pays->DossierDalles);
    return pays;
}

// An empty file under the tile folder: the scan opens no tile file.
void Toucher(const DossierTemporaire& dossier, const std::string& nom) { dossier.Ecrire("dalles/" + nom, ""); }

std::vector<int> Presentes(const TPays& pays) {
    std::vector<int> k;
    for (int i = 0; i < MaxDalles; ++i)
        if (pays.DallePresente[i]) k.push_back(i);
    return k;
}
}  // namespace

// ---- TCarre ----

TEST(TCarre, CellulesEtLignesIgnorees) {
    DossierTemporaire dossier;
    const Grille g = GrilleRelief(5);
    Grille autre = g;  // differs only in file rows 256, 257 and values 256, 257
    for (int J = 0; J < 258; ++J)
        for (int I = 0; I < 258; ++I)
            if (I >= 256 || J >= 256) autre[size_t(J) * 258 + I] = static_cast<uint16_t>(I * J + 3);
    TCarre a(EcrireDalle(dossier, "a.dem", g)), b(EcrireDalle(dossier, "b.dem", autre));
    ASSERT_TRUE(a.Valeurs && b.Valeurs);
    int differences = 0;
    for (int J = 0; J < 256; ++J)
        for (int I = 0; I < 256; ++I) {
            differences += a.Cellule(I, J) != g[size_t(J) * 258 + I];
            differences += b.Cellule(I, J) != a.Cellule(I, J);
        }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(a.Cellule(256, 0), a.Cellule(0, 1));
    EXPECT_EQ(a.Cellule(255, 255), g[255 * 258 + 255]);
}

TEST(TCarre, ValeursSansSigne) {
    DossierTemporaire dossier;
    TCarre t(EcrireDalle(dossier, "t.dem", GrilleDe([](int I, int) { return I == 0 ? 2 : 65535; })));
    EXPECT_EQ(t.Cellule(0, 0), 2);
    EXPECT_EQ(t.Cellule(1, 0), 65535);  // 2 - 3 wraps, never -1
}

TEST(TCarre, CelluleHorsDuCarre) {
    DossierTemporaire dossier;
    TCarre t(EcrireDalle(dossier, "t.dem", GrilleConstante(1)));
    struct Cas {
        int32_t I, J;
        std::string erreur;
    };
    const Cas cas[] = {
        {-1, 0, Etendue},
        {0, 256, Etendue},
        {65536, 0, Etendue},
        {-1, 8388608, Etendue},                    // 2^31 - 1: fits, out of the tile
        {0, -8388608, Etendue},                    // -2^31
        {0, -8388609, "Débordement d'entier"},
        {INT32_MAX, INT32_MAX, "Débordement d'entier"},
    };
    for (const Cas& c : cas) EXPECT_EQ(TexteErreur([&] { t.Cellule(c.I, c.J); }), c.erreur) << c.I << "," << c.J;
}

TEST(TCarre, DalleIllisible) {
    DossierTemporaire dossier;
    const Grille g = GrilleConstante(1000);
    std::string octets = Texte(EncoderDalle(GrilleDalle(g.data(), g.size())));
    const std::vector<std::string> chemins = {
        dossier.Ecrire("coupee.dem", octets.substr(0, octets.size() - 1)),
        dossier.Ecrire("entete.dem", octets.substr(0, 2048)),
        dossier / "absente.dem",
        (dossier.Chemin() / "dossier.dem").string(),
    };
    fs::create_directory(chemins.back());
    for (const std::string& chemin : chemins) {
        auto t = std::make_unique<TCarre>(chemin);
        EXPECT_FALSE(t->Valeurs) << chemin;
        EXPECT_EQ(TexteErreur([&] { t->Cellule(0, 0); }), "Fichier d'altitude illisible : " + chemin);
        t.reset();
    }
}

// The bytes of a tile file decode as the file does; damaged bytes give a failed tile under the given name.
TEST(TCarre, DepuisLesOctets) {
    DossierTemporaire dossier;
    const Grille g = GrilleRelief(7);
    const std::vector<uint8_t> octets = EncoderDalle(GrilleDalle(g.data(), g.size()));
    const TCarre fichier(EcrireDalle(dossier, "f.dem", g)), memoire(octets, "m.dem");
    ASSERT_TRUE(fichier.Valeurs && memoire.Valeurs);
    EXPECT_TRUE(std::equal(fichier.Valeurs.get(), fichier.Valeurs.get() + 256 * 256, memoire.Valeurs.get()));
    const TCarre coupee(std::span<const uint8_t>(octets.data(), octets.size() - 1), "c.dem");
    EXPECT_FALSE(coupee.Valeurs);
    EXPECT_EQ(TexteErreur([&] { coupee.Cellule(0, 0); }), "Fichier d'altitude illisible : c.dem");
}

// ---- TPays: the country file ----

TEST(TPays, LectureDuFichierPays) {
    DossierTemporaire dossier;
    std::vector<std::string> l = LignesValides();
    l[XMinL] = "600";
    l[YMinL] = "n'importe quoi=-20";
    l[XMaxL] = "X=$400";
    l[NomProjectionL] = "Projection=A=B";
    l[PrefixeL] = "Lambert II \xE9tendu";  // Windows-1252, and a line without "="
    TPays p(dossier.Ecrire("p.ctp", Joindre(l) + "reste ignoré sans fin de ligne"));
    EXPECT_EQ(p.XMin, 600);
    EXPECT_EQ(p.YMin, -20);
    EXPECT_EQ(p.XMax, 1024);
    EXPECT_EQ(p.YMax, 511);
    EXPECT_EQ(p.NomProjection, "A=B");
    EXPECT_EQ(std::vector<std::string>({p.Angle1, p.Angle2, p.Angle3, p.Angle4, p.Parametre1, p.Parametre2}),
              std::vector<std::string>({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(p.DemiGrandAxe, "100");
    EXPECT_EQ(p.Excentricite, "0.6");
    EXPECT_EQ(p.PrefixeDalles, "Lambert II étendu");
    EXPECT_EQ(p.Pas, 1);
    EXPECT_EQ(p.NbColonnes, 2);
    EXPECT_TRUE(p.DossierDalles.empty());
    EXPECT_EQ(Presentes(p), std::vector<int>());
    for (int k = 0; k < MaxDalles; ++k) ASSERT_FALSE(p.DalleChargee[k]);

    // The same bytes from memory give the same values.
    const TPays m(OctetsDe(Joindre(l)));
    EXPECT_EQ(std::vector<int32_t>({m.XMin, m.YMin, m.XMax, m.YMax, m.Pas, m.NbColonnes}),
              std::vector<int32_t>({600, -20, 1024, 511, 1, 2}));
    EXPECT_EQ(std::vector<std::string>({m.NomProjection, m.DemiGrandAxe, m.Excentricite, m.PrefixeDalles}),
              std::vector<std::string>({"A=B", "100", "0.6", "Lambert II étendu"}));
}

TEST(TPays, EchecsDuFichierPays) {
    struct Cas {
        const char* nom;
        std::function<void(std::vector<std::string>&)> modifier;
        std::string erreur;
    };
    const std::string sansCalculs = "Section [Calculations] introuvable dans le fichier pays";
    const std::string sansDem = "Section [Dem Files] introuvable dans le fichier pays";
    const Cas cas[] = {
        {"espace apres les chiffres", [](auto& l) { l[XMaxL] = "X=600 "; }, "'600 ' n'est pas une valeur entière correcte"},
        {"entier vide", [](auto& l) { l[YMaxL] = "Y="; }, "'' n'est pas une valeur entière correcte"},
        {"au-dela de 32 bits", [](auto& l) { l[XMinL] = "2147483648"; },
         "'2147483648' n'est pas une valeur entière correcte"},
        {"pas invalide", [](auto& l) { l[PasL] = "Pas=1.5"; }, "'1.5' n'est pas une valeur entière correcte"},
        {"section en minuscules", [](auto& l) { l[2] = "[calculations]"; }, sansCalculs},
        {"section suivie d'un blanc", [](auto& l) { l[2] = "[Calculations] "; }, sansCalculs},
        {"section en ligne 1", [](auto& l) { l[0] = "[Calculations]"; l[2] = "x"; }, sansCalculs},
        {"section en ligne 2", [](auto& l) { l[1] = "[Calculations]"; l[2] = "x"; }, sansCalculs},
        {"section Dem absente", [](auto& l) { l[DemFilesL] = "[Dem files]"; }, sansDem},
        {"bloc de 16 lignes", [](auto& l) { l.erase(l.begin() + 19); }, sansDem},
        {"fin du texte dans le bloc", [](auto& l) { l.resize(YMinL); }, "'' n'est pas une valeur entière correcte"},
        {"octet 26 avant [Dem Files]", [](auto& l) { l[DemFilesL - 1] += "\x1A"; }, sansDem},
        {"pas nul", [](auto& l) { l[PasL] = "Pas=0"; }, "Division par zéro"},
        {"pas negatif", [](auto& l) { l[PasL] = "Pas=-10"; }, "Pas de grille négatif dans le fichier pays : -10"},
        {"largeur hors 32 bits", [](auto& l) { l[XMinL] = "-2147483648"; l[XMaxL] = "2147483647"; },
         "Débordement d'entier"},
        {"pas de 2^23", [](auto& l) { l[PasL] = "Pas=8388608"; }, "Débordement d'entier"},
    };
    DossierTemporaire dossier;
    for (const Cas& c : cas) {
        std::vector<std::string> l = LignesValides();
        c.modifier(l);
        const std::string texte = Joindre(l);
        const std::string chemin = dossier.Ecrire("p.ctp", texte);
        EXPECT_EQ(TexteErreur([&] { TPays p(chemin); }), c.erreur) << c.nom;
        EXPECT_EQ(TexteErreur([&] { TPays p(OctetsDe(texte)); }), c.erreur) << c.nom << ", en mémoire";
    }
    EXPECT_EQ(TexteErreur([&] { TPays p(dossier.Ecrire("lf.ctp", Joindre(LignesValides(), "\n"))); }), sansCalculs);
    EXPECT_EQ(TexteErreur([&] { TPays p(dossier / "absent.ctp"); }), "Fichier introuvable");
    // A valid beginning in a file of 3 GiB (sparse): refused once a byte past the limit has been read.
    const std::string enorme = dossier.Ecrire("enorme.ctp", Joindre(LignesValides()));
    fs::resize_file(enorme, uint64_t{3} << 30);
    EXPECT_EQ(TexteErreur([&] { TPays p(enorme); }), "Fichier trop volumineux (plus de 1 Mo)");
}

TEST(TPays, SectionEnLigne2PuisBloc) {
    DossierTemporaire dossier;
    std::vector<std::string> l = LignesValides();
    l[1] = "[Calculations]";
    l.insert(l.begin() + 2, "XMin=999");  // before the block: ignored
    TPays p(dossier.Ecrire("p.ctp", Joindre(l)));
    EXPECT_EQ(p.XMin, 0);
    EXPECT_EQ(p.Pas, 1);
}

TEST(TPays, NombreDeColonnes) {
    DossierTemporaire dossier;
    for (auto [xmax, attendu] : {std::pair{256, 2}, std::pair{255, 1}, std::pair{0, 1}, std::pair{-300, 0}}) {
        std::vector<std::string> l = LignesValides();
        l[XMaxL] = std::to_string(xmax);
        TPays p(dossier.Ecrire("p.ctp", Joindre(l)));
        EXPECT_EQ(p.NbColonnes, attendu) << xmax;
    }
}

// The geometry that TPays hands out: the tile counts of the scan's rule, and no tiles at all where that
// rule fails or gives none, or more than a country can have.
TEST(GeometriePays, CompteDesDallesEtDebordement) {
    struct Cas {
        TEmprise emprise;
        int32_t colonnes, lignes;
    };
    const Cas cas[] = {
        {{0, 0, 255 * 50, 255 * 50, 50}, 1, 1},
        {{0, 0, 256 * 50, 511 * 50, 50}, 2, 2},
        {{1000, 2000, 1000 + 199 * 2560, 2000 + 159 * 2560, 10}, 200, 160},  // 32000 tiles, the most
        {{1000, 2000, 1000 + 199 * 2560, 2000 + 160 * 2560, 10}, 0, 0},      // one tile row too many
        {{0, 100, 5000, 0, 10}, 0, 0},                                       // YMax below YMin
        {{0, 0, 5000, 5000, 0}, 0, 0},                                       // no step
        {{-2000000000, 0, 2000000000, 5000, 10}, 0, 0},                      // XMax - XMin overflows
        {{0, 0, 5000, 5000, 10000000}, 0, 0},                                // Pas * 256 overflows
    };
    for (const Cas& c : cas) {
        const TGeometriePays g = TGeometriePays::SansDebordement(c.emprise);
        EXPECT_EQ(g.NbColonnes, c.colonnes) << c.emprise.XMax << " " << c.emprise.YMax << " " << c.emprise.Pas;
        EXPECT_EQ(g.NbLignes, c.lignes) << c.emprise.XMax << " " << c.emprise.YMax << " " << c.emprise.Pas;
        EXPECT_EQ(g.XMax, c.emprise.XMax);
    }
    // The passages between coordinates, both ways, as VersGrille gives them.
    const TEmprise e{1000, 2000, 9000, 9000, 50};
    EXPECT_DOUBLE_EQ(e.VersGX(1000 + 500), 10);
    EXPECT_DOUBLE_EQ(e.VersGY(2000 + 250), 5);
    EXPECT_DOUBLE_EQ(e.VersX(10), 1500);
    EXPECT_DOUBLE_EQ(e.VersY(5), 2250);
    EXPECT_FALSE(e.HorsPays(9000, 9000));
    EXPECT_TRUE(e.HorsPays(9000.5, 9000));
}

TEST(TPays, Definition) {
    struct Cas {
        std::string a, e, attendu;
    };
    const Cas cas[] = {
        {"100", "0.6", "!DEM=P,4,NTF,-1,100,80.00,2d,3d,1d,4d,5,6"},
        {"100.0", "0", "!DEM=P,4,NTF,-1,100.0,100.00,2d,3d,1d,4d,5,6"},
        {"80.125", "0", "!DEM=P,4,NTF,-1,80.125,80.13,2d,3d,1d,4d,5,6"},  // halves away from zero
        {"-100", "1", "!DEM=P,4,NTF,-1,-100,0.00,2d,3d,1d,4d,5,6"},
        {"-100", "0", "!DEM=P,4,NTF,-1,-100,-100.00,2d,3d,1d,4d,5,6"},
        {"100", "abc", "'abc' n'est pas une valeur en virgule flottante correcte"},
        {"1,5", "0", "'1,5' n'est pas une valeur en virgule flottante correcte"},
        {"100", "1.5", "Opération en virgule flottante incorrecte"},
    };
    DossierTemporaire dossier;
    for (const Cas& c : cas) {
        std::vector<std::string> l = LignesValides();
        l[DemiGrandAxeL] = "a=" + c.a;
        l[ExcentriciteL] = "e=" + c.e;
        TPays p(dossier.Ecrire("p.ctp", Joindre(l)));  // a malformed number loads fine
        std::string texte;
        try {
            texte = p.Definition();
        } catch (const std::exception& e) {
            texte = e.what();
        }
        EXPECT_EQ(texte, c.attendu) << c.a << " " << c.e;
    }
}

// ---- TPays: the tile scan ----

// A path below the tile folder written with "/", in the system's separators.
static std::string Natif(std::string chemin) {
    std::replace(chemin.begin(), chemin.end(), '/', SeparateurChemin);
    return chemin;
}

TEST(ChercherDalles, IndexDesNoms) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 30, 10);
    for (const char* nom : {"TAA01.dem", "TAB01.dem", "TBA02.dem", "TAA10.dem", "tAC01.DEM", "TAD01.dem.bak",
                            "XAE01.dem", "TAF1.dem", "TAG011.dem", "Tah01.dem"})
        Toucher(dossier, nom);
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>({0, 1, 2, 56, 270}));
    EXPECT_EQ(pays->CheminDalle[56], pays->DossierDalles + Natif("/TBA02.dem"));
    EXPECT_EQ(pays->CheminDalle[2], pays->DossierDalles + Natif("/tAC01.DEM"));
}

TEST(ChercherDalles, ArborescenceEnProfondeur) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 30, 10);
    for (const char* nom : {"b/TAB01.dem", "a/x/TAB01.dem", "a/TAB01.dem", "TAA01.dem", "s/TAA01.dem",
                            ".cache/TAC01.dem", ".TAD01.dem", "a/.x/TAE01.dem"})
        Toucher(dossier, nom);
    fs::create_directories(pays->DossierDalles + "/TAF01.dem");  // entries of every kind count
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>({0, 1, 5}));
    const std::string& d = pays->DossierDalles;
    EXPECT_EQ(pays->CheminDalle[0], d + Natif("/s/TAA01.dem"));  // sub-directories come after the files
    EXPECT_EQ(pays->CheminDalle[1], d + Natif("/b/TAB01.dem"));  // depth first: a, a/x, then b

    // A hidden tile file is found when the prefix names it.
    pays->PrefixeDalles = ".T";
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>({3}));
    EXPECT_EQ(pays->CheminDalle[3], d + Natif("/.TAD01.dem"));
}

TEST(ChercherDalles, EtapeUnEfface) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 200, 160);  // 32000 tiles, the largest grid
    pays->DallePresente.fill(true);
    Toucher(dossier, "THR@0.dem");  // column 199, row 159: "@" stands for the digit 16
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>({31999}));

    auto trop = PaysDeGrille(dossier, 200, 161);
    Toucher(dossier, "TAA01.dem");
    EXPECT_EQ(TexteErreur([&] { trop->ChercherDalles(); }), Etendue);
    EXPECT_FALSE(trop->DallePresente[0]);  // no directory was read
}

TEST(ChercherDalles, IndexHorsDesTables) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 30, 10);
    Toucher(dossier, "TAB01.dem");
    Toucher(dossier, "s/TAA00.dem");  // row -1
    Toucher(dossier, "s/TAC01.dem");
    EXPECT_EQ(TexteErreur([&] { pays->ChercherDalles(); }), Etendue);
    EXPECT_EQ(Presentes(*pays), std::vector<int>({1}));  // flags set before the failing entry stay

    auto large = PaysDeGrille(dossier, 400, 1);
    fs::remove_all(large->DossierDalles);
    Toucher(dossier, "TAA99.dem");  // 98 x 400 is beyond 31999
    EXPECT_EQ(TexteErreur([&] { large->ChercherDalles(); }), Etendue);
}

TEST(ChercherDalles, FichiersHorsDeLaGrilleIgnores) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 20, 2);
    EcrireDalle(dossier, "dalles/TBA01.dem", GrilleConstante(500));  // column 26: would be tile 6 of row 1
    EcrireDalle(dossier, "dalles/TAA03.dem", GrilleConstante(500));  // row 2 of 2
    EcrireDalle(dossier, "dalles/T~~~~.dem", GrilleConstante(500));
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>());
    EXPECT_EQ(pays->Altitude(1, 6 * 256 + 10, 256 + 10), 0);
}

TEST(ChercherDalles, PrefixeSansEvasion) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 30, 10);
    dossier.Ecrire("TAA01.dem", "");
    Toucher(dossier, "s/TAA01.dem");
    for (const char* prefixe : {"../T", "s/T", "/T", "..", "*", "?"}) {
        pays->PrefixeDalles = prefixe;
        pays->ChercherDalles();
        EXPECT_EQ(Presentes(*pays), std::vector<int>()) << prefixe;
    }
}

TEST(ChercherDalles, LiensSymboliques) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 30, 10);
    Toucher(dossier, "TAA01.dem");
    Toucher(dossier, "s/TAB01.dem");
    std::error_code sansLiens;
    fs::create_directory_symlink(pays->DossierDalles, pays->DossierDalles + "/boucle", sansLiens);
    if (sansLiens) GTEST_SKIP() << "no symbolic links here: " << sansLiens.message();
    fs::create_directory_symlink(pays->DossierDalles + "/s", pays->DossierDalles + "/lien");
    fs::create_symlink(pays->DossierDalles + "/TAA01.dem", pays->DossierDalles + "/TAC01.dem");
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(pays->CheminDalle[1], pays->DossierDalles + Natif("/s/TAB01.dem"));
}

TEST(ChercherDalles, DossierAbsent) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 2, 2);
    pays->DossierDalles = dossier / "absent";
    pays->ChercherDalles();
    EXPECT_EQ(Presentes(*pays), std::vector<int>());
}

// ---- TPays: extent, grid and lookups ----

TEST(TPays, EtendueEtGrille) {
    DossierTemporaire dossier;
    std::vector<std::string> l = LignesValides();
    l[XMinL] = "1000", l[YMinL] = "2000", l[XMaxL] = "9000", l[YMaxL] = "7000", l[PasL] = "50";
    TPays p(dossier.Ecrire("p.ctp", Joindre(l)));
    struct Cas {
        double x, y;
        bool hors;
    };
    const Cas cas[] = {{1000, 2000, false}, {9000, 7000, false}, {5000, 5000, false}, {999, 2000, true},
                       {1000, 1999, true},  {9001, 7000, true},  {9000, 7001, true}};
    for (const Cas& c : cas) EXPECT_EQ(p.HorsPays(c.x, c.y), c.hors) << c.x << "," << c.y;
    double gx = -1, gy = -1;
    p.VersGrille(1500, 2250, gx, gy);
    EXPECT_EQ(gx, 10.0);
    EXPECT_EQ(gy, 5.0);
    p.VersGrille(1001, 2000, gx, gy);
    EXPECT_EQ(gx, 0.02);
}

namespace {
// Altitude of the whole grid point (i, j) of the lookup fixture; never 0.
uint16_t Relief(int i, int j) { return static_cast<uint16_t>((i * 31 + j * 17) % 50000 + 1); }

// 2 x 2 tiles, tile (1, 1) without a file.
struct PaysQuatreDalles {
    DossierTemporaire dossier;
    std::unique_ptr<TPays> pays = PaysDeGrille(dossier, 2, 2);
    PaysQuatreDalles() {
        for (auto [c, r] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}})
            EcrireDalle(dossier, "dalles/" + NomDalle("T", c, r),
                        GrilleDe([c = c, r = r](int I, int J) { return Relief(c * 256 + I, r * 256 + J); }));
        pays->ChercherDalles();
    }
};
}  // namespace

TEST(Altitude, PointLePlusProche) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    struct Cas {
        double gx, gy;
        int i, j;  // the grid point read, or -1 for an absent tile
    };
    const Cas cas[] = {
        {0, 0, 0, 0},          {2.5, 3.5, 2, 4},       {3.5, 2.5, 4, 2},     {255.4, 0, 255, 0},
        {255.5, 0, 256, 0},    {256.5, 0, 256, 0},     {10.49, 300.51, 10, 301},
        {511, 255.5, -1, -1},  {300, 300, -1, -1},     {511.6, 0, -1, -1},  // beyond the grid: absent
        {0, 512, -1, -1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(p.Altitude(1, c.gx, c.gy), c.i < 0 ? 0 : Relief(c.i, c.j)) << c.gx << "," << c.gy;
    for (int mode : {0, 3, -1}) EXPECT_EQ(p.Altitude(mode, 10, 10), 0);
}

TEST(Altitude, Bilineaire) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    // At whole grid points it is the nearest lookup, even beside absent tiles and the grid's edges.
    for (auto [gx, gy] : {std::pair{10.0, 20.0}, std::pair{255.0, 300.0}, std::pair{255.0, 511.0},
                          std::pair{511.0, 255.0}, std::pair{511.0, 0.0}, std::pair{0.0, 511.0}})
        EXPECT_EQ(p.Altitude(2, gx, gy), p.Altitude(1, gx, gy)) << gx << "," << gy;
    // Weights along X and along Y, across a tile boundary.
    const double s = Relief(255, 100) * 0.25 * 0.5 + Relief(255, 101) * 0.25 * 0.5 + Relief(256, 100) * 0.75 * 0.5 +
                     Relief(256, 101) * 0.75 * 0.5;
    EXPECT_EQ(p.Altitude(2, 255.75, 100.5), static_cast<int>(std::nearbyint(s)));
}

// Both modes over a grid of points that takes in tile corners, the absent tile and the east and north edges of
// the tile grid give the altitude of the grid points read one by one, whether the tile was just decoded or is
// read again; after a scan that no longer finds a decoded tile's file, that tile reads as absent.
TEST(Altitude, ToutLePaysRelu) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    bool sansTAB01 = false;
    auto point = [&](int i, int j) -> int32_t {
        const bool absente = (i >= 256 && j >= 256) || (sansTAB01 && i >= 256 && j < 256);
        return i >= 512 || j >= 512 || absente ? 0 : Relief(i, j);
    };
    const double g[] = {0,   0.3,   1.5,   100.25, 254.5,   254.99, 255,    255.5, 255.75,
                        256, 256.5, 300.1, 510.5,  510.875, 511,    511.25, 511.75};
    auto verifier = [&] {
        for (double gx : g)
            for (double gy : g) {
                const long double i0 = std::floor(gx), j0 = std::floor(gy), fx = gx - i0, fy = gy - j0;
                const int32_t A00 = point(int(i0), int(j0)), A01 = point(int(i0), int(j0) + 1),
                              A10 = point(int(i0) + 1, int(j0)), A11 = point(int(i0) + 1, int(j0) + 1);
                const long double s = A00 * (1 - fx) * (1 - fy) + A01 * (1 - fx) * fy + A10 * fx * (1 - fy) + A11 * fx * fy;
                ASSERT_EQ(p.Altitude(2, gx, gy), static_cast<int32_t>(std::nearbyint(s))) << gx << "," << gy;
                ASSERT_EQ(p.Altitude(1, gx, gy), point(int(std::nearbyint(gx)), int(std::nearbyint(gy)))) << gx << "," << gy;
            }
    };
    verifier();
    verifier();
    fs::remove(p.CheminDalle[1]);
    p.ChercherDalles();
    ASSERT_TRUE(p.DalleChargee[1]);
    sansTAB01 = true;
    verifier();
}

TEST(Altitude, PoidsBilineaires) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 2, 1);
    EcrireDalle(dossier, "dalles/TAA01.dem", GrilleDe([](int I, int J) -> uint16_t {
                    if (I == 255) return 800;
                    if (J == 0) return static_cast<uint16_t>(100 + I);
                    if (J == 6 && I == 5) return 1000;
                    return J == 5 && I == 5 ? 10 : 0;
                }));
    pays->ChercherDalles();
    struct Cas {
        double gx, gy;
        int attendu;
    };
    const Cas cas[] = {
        {0.5, 0, 100},     // 100.5 to even
        {1.5, 0, 102},     // 101.5 to even
        {0.25, 0, 100},    // 100.25
        {0.75, 0, 101},
        {255.25, 3, 600},  // beside the absent tile, with its full weight
        {5, 5.3, 307},     // 10 x 0.7 + 1000 x 0.3: the second corner lies along Y
        {5.5, 5.5, 252},   // (10 + 1000 + 0 + 0) / 4 = 252.5, to even
        {300.5, 100.5, 0}, // all four corners inside the absent tile
    };
    for (const Cas& c : cas) EXPECT_EQ(pays->Altitude(2, c.gx, c.gy), c.attendu) << c.gx << "," << c.gy;
    // West and south of the origin the corners are the grid points below, so the weights stay within 0 and 1:
    // cell -1 of a tile row is the last one of the row before, and below row 0 of the tile is the range error.
    for (auto [gx, gy] : {std::pair{-0.25, 5.0}, std::pair{-0.75, 5.5}}) {
        const double i0 = std::floor(gx), j0 = std::floor(gy), fx = gx - i0, fy = gy - j0;
        const double s = pays->Altitude(1, i0, j0) * (1 - fx) * (1 - fy) + pays->Altitude(1, i0, j0 + 1) * (1 - fx) * fy +
                         pays->Altitude(1, i0 + 1, j0) * fx * (1 - fy) + pays->Altitude(1, i0 + 1, j0 + 1) * fx * fy;
        EXPECT_EQ(pays->Altitude(2, gx, gy), static_cast<int>(std::nearbyint(s))) << gx << "," << gy;
    }
    EXPECT_EQ(pays->Altitude(2, -0.25, 5), 200);  // 800 x 0.25 from cell (255, 4)
    EXPECT_EQ(TexteErreur([&] { pays->Altitude(2, -0.25, 0); }), Etendue);
    EXPECT_EQ(TexteErreur([&] { pays->Altitude(2, 3, -0.5); }), Etendue);
}

TEST(Altitude, BordDeLaPlusGrandeGrille) {
    DossierTemporaire dossier;
    auto pays = PaysDeGrille(dossier, 200, 160);
    EcrireDalle(dossier, "dalles/THR@0.dem", GrilleConstante(321));
    pays->ChercherDalles();
    // The north-east corner of the extent: the neighbours at +1 lie past the grid, with weight 0.
    EXPECT_EQ(pays->Altitude(2, 51199, 40959), 321);
    EXPECT_EQ(pays->Altitude(1, 51199.6, 40959.6), 0);
}

TEST(Altitude, EchecsDeRecherche) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    struct Cas {
        int mode;
        double gx, gy;
    };
    const Cas cas[] = {{1, 3e9, 0}, {1, 0, 3e9}, {1, std::nan(""), 0}, {2, 3e9, 0}, {2, 0, std::nan("")},
                       {2, 2147483647.5, 0}};
    for (const Cas& c : cas) EXPECT_EQ(TexteErreur([&] { p.Altitude(c.mode, c.gx, c.gy); }), Etendue) << c.gx;
    for (int k = 0; k < MaxDalles; ++k) ASSERT_FALSE(p.DalleChargee[k]);  // nothing changed

    // An index beyond the tables in a grid wider than they are.
    p.NbColonnes = 1000;
    p.YMax = 40 * 256 - 1;
    EXPECT_EQ(TexteErreur([&] { p.Altitude(1, 0, 33 * 256); }), Etendue);
}

// The scan and the lookups count the tile rows by one rule: a height beyond 32 bits is the overflow error
// for both, and a YMax below YMin leaves no row, so no tile is registered or read.
TEST(Altitude, NombreDeLignesDeDalles) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    p.YMin = INT32_MIN;
    p.YMax = INT32_MAX;
    const std::string debordement = "Débordement d'entier";
    EXPECT_EQ(TexteErreur([&] { p.ChercherDalles(); }), debordement);
    EXPECT_EQ(TexteErreur([&] { p.Altitude(1, 10, 10); }), debordement);
    EXPECT_EQ(TexteErreur([&] { p.Altitude(2, 10.5, 10.5); }), debordement);

    p.YMin = 600;
    p.YMax = 0;
    EXPECT_EQ(p.Altitude(1, 10, 10), 0);
    EXPECT_EQ(p.Altitude(2, 10.5, 10.5), 0);
    p.ChercherDalles();
    EXPECT_EQ(Presentes(p), std::vector<int>({0, 1, 2}));  // no row cleared, none registered again
    p.YMin = 0;
    p.YMax = 511;
    EXPECT_EQ(p.Altitude(1, 10, 10), Relief(10, 10));
}

TEST(Altitude, DalleDecodeeUneFois) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    EXPECT_FALSE(p.DalleChargee[1]);
    EXPECT_EQ(p.Altitude(1, 300, 10), Relief(300, 10));
    EXPECT_TRUE(p.DalleChargee[1]);
    ASSERT_TRUE(p.Dalle[1]);
    EcrireDalle(f.dossier, "dalles/TAB01.dem", GrilleConstante(7));
    ASSERT_EQ(Relief(300, 10) + Relief(300, 11), 18959);
    EXPECT_EQ(p.Altitude(2, 300, 10.5), 9480);  // (9471 + 9488) / 2 = 9479.5, to even
    fs::remove(p.CheminDalle[1]);
    EXPECT_EQ(p.Altitude(1, 301, 10), Relief(301, 10));
    EXPECT_EQ(Presentes(p), std::vector<int>({0, 1, 2}));
}

// Every index of the tile tables reads as an entry, written or not: a flag raised without a path gives a
// failed tile that names no file, and the highest index holds a tile like any other.
TEST(Altitude, TablesDeToutesLesDalles) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    const TPays& lecture = p;
    EXPECT_EQ(lecture.CheminDalle[MaxDalles - 1], "");
    EXPECT_FALSE(lecture.Dalle[MaxDalles - 1]);
    p.DallePresente[3] = true;
    EXPECT_EQ(TexteErreur([&] { p.Altitude(1, 300, 300); }), "Fichier d'altitude illisible : ");
    EXPECT_TRUE(p.DalleChargee[3]);

    DossierTemporaire dossier;
    auto grand = PaysDeGrille(dossier, 200, 160);
    EcrireDalle(dossier, "dalles/THR@0.dem", GrilleConstante(321));
    grand->ChercherDalles();
    EXPECT_EQ(grand->Altitude(1, 51100, 40900), 321);
    EXPECT_EQ(grand->CheminDalle[MaxDalles - 1], grand->DossierDalles + SeparateurChemin + "THR@0.dem");
    EXPECT_EQ(grand->Altitude(1, 10, 10), 0);
}

TEST(Altitude, DalleEndommagee) {
    PaysQuatreDalles f;
    TPays& p = *f.pays;
    const std::string chemin = p.CheminDalle[2];
    f.dossier.Ecrire("dalles/TAA02.dem", "trop court");
    const std::string erreur = "Fichier d'altitude illisible : " + chemin;
    EXPECT_EQ(TexteErreur([&] { p.Altitude(1, 10, 300); }), erreur);
    EXPECT_TRUE(p.DalleChargee[2]);
    EcrireDalle(f.dossier, "dalles/TAA02.dem", GrilleConstante(7));  // never read again
    EXPECT_EQ(TexteErreur([&] { p.Altitude(2, 10, 300); }), erreur);
    EXPECT_EQ(p.Altitude(1, 10, 10), Relief(10, 10));
}
