// The conversion library binding: the situations of the loading, the conversion call and the unloading,
// with the test libraries of this folder.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

#include "convertisseur_test.h"
#include "environnement_test.h"
#include "platform/bibliotheque.h"
#include "platform/natif.h"
#include "systeme_test.h"
#include "runtime/texte.h"

namespace {

// The same path serves the journal, the version test and the check that the library is loaded, so
// all of them speak of one file.
std::string CheminConvertisseur(const std::string& dossier) {
    return dossier + SeparateurChemin + NomFichierBibliotheque("KartozaApi");
}

// The missing-converter message for a library looked for in that folder: the library's name on Windows,
// the file looked for elsewhere, where no KartozaApi.dll can be.
QString MessageAbsent(const std::string& dossier) {
#ifdef _WIN32
    const QString fichier = QStringLiteral("KartozaApi.dll");
    (void)dossier;
#else
    const QString fichier = QString::fromStdString(CheminConvertisseur(dossier));
#endif
    return QStringLiteral("Fichier %1 introuvable. Vous devez installer le logiciel Kartoza (version >=2.4) d'un "
                          "convertisseur compatible (voir le guide de l'utilisateur) pour que cette option fonctionne.")
        .arg(fichier);
}
// Marks the table rows whose expected message depends on the folder, which is known only once the
// loop runs; SituationsDuChargement swaps it for MessageAbsent(dossier).
const QString Absent = QStringLiteral("<message du convertisseur absent>");

// The journal of the test library in that folder, reset; holds the library loaded while it lives.
class Journal {
public:
    // Loading the library here as well as in the dialog lets a test read what the dialog's calls
    // recorded. The tests build the journal before the dialog, so it is destroyed after it and
    // stays readable to the end.
    explicit Journal(const std::string& dossier) : poignee_(Bibliotheque::Charger(CheminConvertisseur(dossier))) {
        // A constructor that throws never runs its destructor, so Liberer isn't called with the
        // null handle.
        if (!poignee_) throw std::runtime_error("no test library in " + dossier);
        journal_ = reinterpret_cast<TJournalTest>(Bibliotheque::Symbole(poignee_, "JournalTest"))();
        // The record may still hold the calls of an earlier use in the same process; zeroing it
        // makes the counts below start at 0.
        std::memset(journal_, 0, sizeof *journal_);
    }
    ~Journal() { Bibliotheque::Liberer(poignee_); }
    // A copy would free the same handle a second time.
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;
    const JournalConvertisseur* operator->() const { return journal_; }

private:
    Bibliotheque::Poignee poignee_;
    // To be read only while poignee_ is held.
    JournalConvertisseur* journal_;
};

// The error text of a conversion, or empty when it succeeds.
std::string ErreurConversion(TSystemesCoordonnees& d, double& x, double& y, TCoordSystem source, TCoordSystem destination) {
    // Only Erreur is turned into text; an exception of another type goes through and fails the
    // test. x and y are references, so the caller sees what the conversion did to them, or that it
    // left them alone.
    try {
        d.Convertir(x, y, source, destination);
        return "";
    } catch (const Erreur& e) {
        return e.what();
    }
}

}  // namespace

class Liaison : public TestCoordonnees {
protected:
    void SetUp() override {
        // The base must come first: it points QSettings at the temporary folder, and writing the
        // listing before that would change the user's own settings.
        TestCoordonnees::SetUp();
        // One listed system plus the model's own entry gives the 2 systems that the tests of this
        // fixture expect.
        EcrireListe({{"WGS84", "WGS 84,0"}});
    }
    // A folder whose library passes the version test but can't be loaded.
    std::string DossierFauxConvertisseur() { return FauxConvertisseur(faux_.path()); }

private:
    QTemporaryDir faux_;
};

// The three flags are checked separately because they don't move together: when InitRegistre
// returns 1 the load answers false, yet the library counts as loaded and the catalogue has been
// read.
struct Situation {
    const char* nom;
    const char* cible;  // the test library's folder; nullptr: a file that can't be loaded
    QStringList messages;
    bool resultat, charge, catalogueLu;
};

TEST_F(Liaison, SituationsDuChargement) {
    // The version is compared number by number: 2.10 passes although, as text, it sorts before
    // 2.4. A missing file, a version below 2.4 or no version stops before the catalogue is read;
    // later failures still leave the catalogue filled.
    const Situation situations[] = {
        {"fichier absent", "vide", {Absent}, false, false, false},
        {"version 2.3", "kartoza_2_3", {Absent}, false, false, false},
        {"sans version", "kartoza_sans_version", {Absent}, false, false, false},
        {"version 2.4", "kartoza_2_4", {}, true, true, true},
        {"version 2.10", "kartoza_2_10", {}, true, true, true},
        {"version 3.0", "kartoza_3_0", {}, true, true, true},
        {"non chargeable", nullptr,
         {"Tout faux", "Raté InitRegistre", "Raté ChargeRegistre", "Raté Conversion"}, false, false, true},
        {"InitRegistre rend 1", "kartoza_init_echec", {"Plantage à l'initialisation de Kartoza"}, false, true, true},
        {"deux échecs", "kartoza_deux_echecs",
         {"Plantage à l'initialisation de Kartoza", "Plantage au chargement de Kartoza"}, false, false, true},
        {"sans Conversion", "kartoza_sans_conversion", {"Raté Conversion"}, false, true, true},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.nom);
        // The recorder is shared by all rows, so the messages of the previous one must go first.
        ui.Messages.clear();
        const std::string dossier = s.cible ? DossierConvertisseur(s.cible) : DossierFauxConvertisseur();
        auto d = Dialogue(dossier);
        EXPECT_EQ(d->ChargerConvertisseur(DefinitionTest), s.resultat);
        EXPECT_EQ(ui.Messages, s.messages == QStringList{Absent} ? QStringList{MessageAbsent(dossier)} : s.messages);
        EXPECT_EQ(d->ConvertisseurCharge, s.charge);
        // Two entries are the model and WGS84; the combo box must follow the same count.
        EXPECT_EQ(d->NbSystemes, s.catalogueLu ? 2 : 0);
        EXPECT_EQ(d->Systeme->count(), s.catalogueLu ? 2 : 0);
        EXPECT_EQ(d->DefinitionModele, s.catalogueLu ? DefinitionTest : "");
    }
}

TEST_F(Liaison, ArgumentsDeLInitialisation) {
    const std::string dossier = DossierConvertisseur("kartoza_2_4");
    // Built before the load, since building it resets the counts: the single InitRegistre call
    // expected below is then the dialog's.
    Journal journal(dossier);
    auto d = Dialogue(dossier);
    ASSERT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    EXPECT_EQ(journal->AppelsInit, 1);
    EXPECT_STREQ(journal->InitLogiciel, "kartoza");
    EXPECT_EQ(journal->InitFichier, dossier + SeparateurChemin + "kartoza.txt");
    EXPECT_EQ(journal->AppelsCharge, 1);
    EXPECT_STREQ(journal->ChargeLogiciel, "kartoza");
    EXPECT_EQ(journal->AppelsConversion, 0);
}

TEST_F(Liaison, CatalogueAbsentNeChangePasLeResultat) {
    // Another group is written first so that the application's key still exists once the listing
    // is removed; only the listing is missing.
    CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, "Autre", {{"x", "y"}});
    QSettings(QSettings::NativeFormat, QSettings::UserScope, OrganisationConvertisseur, ApplicationConvertisseur)
        .remove(QString::fromUtf8(GroupeConvertisseur));
    auto d = Dialogue(DossierConvertisseur("kartoza_2_4"));
    EXPECT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    EXPECT_EQ(ui.Messages, QStringList{"Pas de Kartoza"});
    EXPECT_TRUE(d->ConvertisseurCharge);
    // Not even the model's entry is added when the listing is absent, although the load itself
    // succeeds.
    EXPECT_EQ(d->NbSystemes, 0);
}

TEST_F(Liaison, VersionSuffisante) {
    // The dialog's own folder doesn't matter here: the version is judged from the path passed in.
    auto d = Dialogue();
    EXPECT_TRUE(d->VersionSuffisante(CheminConvertisseur(DossierConvertisseur("kartoza_2_4"))));
    EXPECT_TRUE(d->VersionSuffisante(CheminConvertisseur(DossierConvertisseur("kartoza_2_10"))));
    EXPECT_FALSE(d->VersionSuffisante(CheminConvertisseur(DossierConvertisseur("kartoza_2_3"))));
    EXPECT_FALSE(d->VersionSuffisante(CheminConvertisseur(DossierConvertisseur("kartoza_sans_version"))));
    EXPECT_FALSE(d->VersionSuffisante(CheminConvertisseur(DossierConvertisseur("vide"))));
}

class Conversion : public Liaison {
protected:
    void SetUp() override {
        Liaison::SetUp();
        // With the model at index 0, these become 1 to 4, so index 3 is C_Système. Its accented
        // letter shows whether names are re-encoded for the library.
        EcrireListe({{"A", "Premier,0"}, {"B", "Deuxième,1"}, {"C_Système", "Troisième,1"}, {"D", "Quatrième,0"}});
    }
};

TEST_F(Conversion, PasseLesArgumentsEtRendLesDeuxPremiersReels) {
    const std::string dossier = DossierConvertisseur("kartoza_2_4");
    Journal journal(dossier);
    auto d = Dialogue(dossier);
    ASSERT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    ASSERT_EQ(d->NbSystemes, 5);

    // From the model's entry: the whole definition string names the source.
    double x = 600000.5, y = 2200000.25;
    // The braces hold the system's index, its unit and its origin: {0, 5, 0} reaches the library
    // as the model's definition, unit 5, origin 0.
    d->Convertir(x, y, {0, 5, 0}, {3, 6, 0});
    EXPECT_EQ(journal->AppelsConversion, 1);
    EXPECT_EQ(journal->Entree[0], 600000.5);
    EXPECT_EQ(journal->Entree[1], 2200000.25);
    EXPECT_EQ(journal->Source, DefinitionTest);
    // The library gets names in Windows-1252, where "è" is one byte instead of the two of UTF-8.
    EXPECT_EQ(journal->Destination, Utf8VersCp1252("C_Système"));
    EXPECT_EQ(journal->UniteSource, 5);
    EXPECT_EQ(journal->OrigineSource, 0);
    EXPECT_EQ(journal->UniteDestination, 6);
    EXPECT_EQ(journal->OrigineDestination, 0);
    EXPECT_EQ(journal->Mode, 2);
    EXPECT_EQ(x, 600000.5 + DecalageX);
    EXPECT_EQ(y, 2200000.25 + DecalageY);

    // Into the model's entry, with the codes of a geographic source passed unchanged.
    x = 45.5, y = -1.25;
    d->Convertir(x, y, {3, 2, 2}, {0, 5, 0});
    EXPECT_EQ(journal->Source, Utf8VersCp1252("C_Système"));
    EXPECT_EQ(journal->Destination, DefinitionTest);
    EXPECT_EQ(journal->UniteSource, 2);
    EXPECT_EQ(journal->OrigineSource, 2);
    EXPECT_EQ(x, 45.5 + DecalageX);
    EXPECT_EQ(y, -1.25 + DecalageY);
}

TEST_F(Conversion, PointQueLaBibliothequeNeConvertitPas) {
    const std::string dossier = DossierConvertisseur("kartoza_2_4");
    Journal journal(dossier);
    auto d = Dialogue(dossier);
    ASSERT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    for (const char* nom : {SourceSansReponse, SourceInfinie}) {
        SCOPED_TRACE(nom);
        // The test library reacts to these source names, so replacing the name of entry 1 is
        // enough to provoke each failure.
        d->NomsSystemes[1] = nom;
        double x = 1.5, y = 2.5;
        EXPECT_EQ(ErreurConversion(*d, x, y, {1, 2, 1}, {0, 5, 0}), "Conversion de coordonnées impossible");
        EXPECT_EQ(x, 1.5);
        EXPECT_EQ(y, 2.5);
    }
    // Both failures came from the library's answer, not from a check made before the call.
    EXPECT_EQ(journal->AppelsConversion, 2);
}

TEST_F(Conversion, AssertionsAvantLAppel) {
    const std::string dossier = DossierConvertisseur("kartoza_2_4");
    Journal journal(dossier);
    {
        // Never bound: the missing entry point is reported before the systems are looked at.
        auto d = Dialogue(dossier);
        double x = 1, y = 2;
        EXPECT_EQ(ErreurConversion(*d, x, y, {-1, 0, 0}, {-1, 0, 0}),
                  "Procédure de conversion non-initialisée (projections, ligne 91)");
    }
    auto d = Dialogue(dossier);
    ASSERT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    // The source is checked before the destination, as the first row shows with both invalid. With
    // 5 systems the valid indexes are 0 to 4, so 5 is the first one past the end.
    const struct {
        TCoordSystem source, destination;
        const char* erreur;
    } cas[] = {
        {{-1, 0, 0}, {-1, 0, 0}, "Source non définie (projections, ligne 92)"},
        {{5, 0, 0}, {0, 5, 0}, "Source non définie (projections, ligne 92)"},
        {{0, 5, 0}, {-1, 0, 0}, "Destination non définie (projections, ligne 93)"},
        {{0, 5, 0}, {5, 0, 0}, "Destination non définie (projections, ligne 93)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.erreur);
        double x = 1, y = 2;
        EXPECT_EQ(ErreurConversion(*d, x, y, c.source, c.destination), c.erreur);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
    }
    EXPECT_EQ(journal->AppelsConversion, 0);
}

TEST_F(Conversion, BibliothequeSansConversion) {
    auto d = Dialogue(DossierConvertisseur("kartoza_sans_conversion"));
    EXPECT_FALSE(d->ChargerConvertisseur(DefinitionTest));
    double x = 1, y = 2;
    // Both systems are valid here, which leaves the missing entry point as the only cause.
    EXPECT_EQ(ErreurConversion(*d, x, y, {0, 5, 0}, {1, 2, 1}), "Procédure de conversion non-initialisée (projections, ligne 91)");
}

TEST_F(Liaison, LibererConvertisseur) {
    // No Journal in this test: its own handle would keep the library loaded and the checks after
    // the release would fail.
    const std::string chemin = CheminConvertisseur(DossierConvertisseur("kartoza_2_4"));
    auto d = Dialogue(DossierConvertisseur("kartoza_2_4"));
    ASSERT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    ASSERT_TRUE(BibliothequeChargee(chemin));
    d->LibererConvertisseur();
    EXPECT_FALSE(d->ConvertisseurCharge);
    EXPECT_FALSE(BibliothequeChargee(chemin));
    // The entry points went with the library: a conversion now fails cleanly.
    double x = 1, y = 2;
    EXPECT_EQ(ErreurConversion(*d, x, y, {0, 5, 0}, {1, 2, 1}), "Procédure de conversion non-initialisée (projections, ligne 91)");
    d->LibererConvertisseur();  // nothing left to free
    EXPECT_FALSE(d->ConvertisseurCharge);

    // The dialog object frees the library when it is destroyed.
    d = Dialogue(DossierConvertisseur("kartoza_2_4"));
    ASSERT_TRUE(d->ChargerConvertisseur(DefinitionTest));
    d.reset();
    EXPECT_FALSE(BibliothequeChargee(chemin));
}

TEST_F(Liaison, LibererSansInitialisationNeLibereRien) {
    const std::string chemin = CheminConvertisseur(DossierConvertisseur("kartoza_deux_echecs"));
    auto d = Dialogue(DossierConvertisseur("kartoza_deux_echecs"));
    EXPECT_FALSE(d->ChargerConvertisseur(DefinitionTest));
    d->LibererConvertisseur();
    EXPECT_FALSE(d->ConvertisseurCharge);
    // After both initialisation calls fail, ConvertisseurCharge is false while the library is
    // still in the process, and the release leaves it there.
    EXPECT_TRUE(BibliothequeChargee(chemin));
}

TEST_F(Liaison, SansDialogue) {
    // The catalogue and the binding on their own, with no widget behind them: the same loading, reading,
    // conversion and unloading as through the dialog.
    const std::string dossier = DossierConvertisseur("kartoza_2_4");
    const std::string chemin = CheminConvertisseur(dossier);
    auto systemes = std::make_unique<TSystemesCoordonnees>(ui, dossier);
    ASSERT_TRUE(systemes->ChargerConvertisseur(DefinitionTest));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(systemes->NbSystemes, 2);
    EXPECT_EQ(systemes->LibellesSystemes[0], "Lambert II");
    EXPECT_EQ(systemes->NomsSystemes[1], "WGS84");
    EXPECT_EQ(systemes->TypesSystemes[1], 0);
    // The global dialog pointer stays null, so nothing on this path may depend on it.
    EXPECT_EQ(Choix_projection, nullptr);
    double x = 1.5, y = 2.5;
    EXPECT_EQ(ErreurConversion(*systemes, x, y, {1, 2, 1}, {0, 5, 0}), "");
    EXPECT_EQ(x, 1.5 + DecalageX);
    EXPECT_EQ(y, 2.5 + DecalageY);
    // Only indexes 0 and 1 exist here, so 2 is already out of range.
    EXPECT_EQ(ErreurConversion(*systemes, x, y, {2, 2, 1}, {0, 5, 0}), "Source non définie (projections, ligne 92)");
    // Destroying the object must release the library without a prior LibererConvertisseur, as it
    // does for the dialog.
    systemes.reset();
    EXPECT_FALSE(BibliothequeChargee(chemin));
}
