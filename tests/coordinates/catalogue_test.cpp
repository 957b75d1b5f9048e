// The catalogue's reading from the definition string and the registry listing, and the axis captions.
#include <QComboBox>
#include <optional>

#include "environnement_test.h"
#include "systeme_test.h"

namespace {

QStringList Liste(const QComboBox& combo) {
    QStringList elements;
    for (int i = 0; i < combo.count(); ++i) elements << combo.itemText(i);
    return elements;
}

// Reads the catalogue; the error's text, or none when it reads without one.
std::optional<std::string> Lire(TChoix_projection& d) {
    try {
        d.LireCatalogue();
        return std::nullopt;
    } catch (const Erreur& e) {
        return e.what();
    }
}

}  // namespace

using Catalogue = TestCoordonnees;

TEST_F(Catalogue, SansCleAfficheMessageEtNeChangeRien) {
    auto d = Dialogue();
    d->DefinitionModele = DefinitionTest;
    EXPECT_EQ(Lire(*d), std::nullopt);
    EXPECT_EQ(ui.Messages, QStringList{"Pas de Kartoza"});
    EXPECT_EQ(d->NbSystemes, 0);
    EXPECT_EQ(d->Systeme->count(), 0);
    EXPECT_EQ(d->NomsSystemes[0], "");

    // A later reading without a key keeps what the first one read.
    EcrireListe({{"WGS84", "WGS 84,0"}});
    d->LireCatalogue();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/nonexistent/registre");
    d->LireCatalogue();
    EXPECT_EQ(d->NbSystemes, 2);
    EXPECT_EQ(Liste(*d->Systeme), (QStringList{"Lambert II", "WGS 84"}));
}

TEST_F(Catalogue, CleVideDonneLEntreeDuModeleSeule) {
    // A key whose only content is a subkey: it exists and holds no value.
    Cle()->setValue("sous/valeur", "x");
    auto d = Dialogue();
    d->DefinitionModele = DefinitionTest;
    d->LireCatalogue();
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(d->NbSystemes, 1);
    EXPECT_EQ(d->NomsSystemes[0], "DEM");
    EXPECT_EQ(d->LibellesSystemes[0], "Lambert II");
    EXPECT_EQ(d->TypesSystemes[0], 4);
    EXPECT_EQ(Liste(*d->Systeme), QStringList{"Lambert II"});
}

// One registry value after the model's entry: its display name and type digit, or the error it raises.
struct CasValeur {
    const char* donnees;
    const char* libelle;
    int32_t type;
    const char* erreur;  // nullptr: read without error
};

TEST_F(Catalogue, DecoupeDUneValeur) {
    const CasValeur cas[] = {
        {"Mot,0", "Mot", 0, nullptr},
        {"Lambert 93,7,EPSG:2154,autre", "Lambert 93", 7, nullptr},
        {"5abc", "", 5, nullptr},                      // no comma: empty name, first character
        {"Zone 1,2 étendue,0", "Zone 1", 2, nullptr},  // cut at the first comma
        {"Mot,,0", "Mot", 0, "',' n'est pas une valeur entière correcte"},
        {"Mot,x", "Mot", 0, "'x' n'est pas une valeur entière correcte"},
        {"Mot,é", "Mot", 0, "'é' n'est pas une valeur entière correcte"},
        {"Mot,", "Mot", 0, "'' n'est pas une valeur entière correcte"},
        {"", "", 0, "'' n'est pas une valeur entière correcte"},
    };
    for (const CasValeur& c : cas) {
        SCOPED_TRACE(c.donnees);
        EcrireListe({{"A", "Premier,0"}, {"B", c.donnees}});
        ui.Messages.clear();
        auto d = Dialogue();
        d->DefinitionModele = DefinitionTest;
        EXPECT_EQ(Lire(*d), c.erreur ? std::optional<std::string>(c.erreur) : std::nullopt);
        EXPECT_TRUE(ui.Messages.isEmpty());
        EXPECT_EQ(d->LibellesSystemes[2], c.libelle);
        // The display name is listed before the digit is read; a failed reading leaves NbSystemes as it was.
        EXPECT_EQ(Liste(*d->Systeme), (QStringList{"Lambert II", "Premier", QString::fromUtf8(c.libelle)}));
        if (!c.erreur) {
            EXPECT_EQ(d->TypesSystemes[2], c.type);
            EXPECT_EQ(d->NomsSystemes[2], "B");
            EXPECT_EQ(d->NbSystemes, 3);
        } else {
            EXPECT_EQ(d->NbSystemes, 0);
            EXPECT_EQ(d->NomsSystemes[1], "A");
            EXPECT_EQ(d->NomsSystemes[2], "");
        }
    }
}

TEST_F(Catalogue, OrdreDesValeursEtRelecture) {
    EcrireListe({{"CC42", "Conique 42,1"}, {"LAMB93", "Lambert 93,1"}, {"WGS84", "WGS 84 (GPS),0"}});
    auto d = Dialogue();
    d->DefinitionModele = DefinitionTest;
    d->LireCatalogue();
    d->LireCatalogue();  // a second reading rebuilds the list from entry 0
    EXPECT_EQ(d->NbSystemes, 4);
    EXPECT_EQ(Liste(*d->Systeme), (QStringList{"Lambert II", "Conique 42", "Lambert 93", "WGS 84 (GPS)"}));
    EXPECT_EQ(d->NomsSystemes[1], "CC42");
    EXPECT_EQ(d->NomsSystemes[3], "WGS84");
    EXPECT_EQ(d->TypesSystemes[3], 0);
}

TEST_F(Catalogue, PlusDe49ValeursGardeLes49Premieres) {
    std::vector<std::pair<std::string, std::string>> valeurs;
    for (int i = 0; i < 55; ++i) {
        char nom[8];
        std::snprintf(nom, sizeof nom, "S%02d", i);
        valeurs.emplace_back(nom, std::string("Système ") + nom + ",1");
    }
    EcrireListe(valeurs);
    auto d = Dialogue();
    d->DefinitionModele = DefinitionTest;
    d->LireCatalogue();
    EXPECT_EQ(d->NbSystemes, MaxSystemes);
    EXPECT_EQ(d->Systeme->count(), MaxSystemes);
    EXPECT_EQ(d->NomsSystemes[49], "S48");
    EXPECT_EQ(d->Systeme->itemText(49), "Système S48");
}

TEST_F(Catalogue, ValeurQuiNEstPasUnTexte) {
    auto cle = Cle();
    cle->setValue("A", "Premier,0");
    cle->sync();
    EcrireValeurNonTexte("Point");
    auto d = Dialogue();
    d->DefinitionModele = DefinitionTest;
    EXPECT_EQ(Lire(*d), "Type de données incorrect pour 'Point'");
    EXPECT_EQ(d->NbSystemes, 0);
    EXPECT_EQ(Liste(*d->Systeme), (QStringList{"Lambert II", "Premier"}));
}

// Axis captions, with a catalogue of a projected entry 0, a geographic entry 1 and a projected entry 2.
struct CasLibelle {
    int32_t axe;
    bool identique;
    TCoordSystem systeme;
    const char* attendu;  // the caption, or the error's text
};

TEST_F(Catalogue, LibelleAxe) {
    auto d = Dialogue();
    d->NbSystemes = 3;
    d->TypesSystemes = {4, 0, 7};
    const CasLibelle cas[] = {
        {1, true, {-1, 0, 0}, "X (m)"},
        {2, true, {-1, 0, 0}, "Y (m)"},
        {1, true, {1, 2, 2}, "X (m)"},
        {2, true, {99, 9, 9}, "Y (m)"},
        {1, false, {1, 0, 1}, "Lat(°.' '')"},
        {2, false, {1, 1, 1}, "Long(°.')"},
        {1, false, {1, 2, 2}, "Lat(°.déc)"},
        {2, false, {1, 2, 0}, "Long(°.déc)"},
        {1, false, {1, 3, 1}, "Lat(Gr)"},
        {2, false, {1, 4, 1}, "Long(Rad)"},
        {1, false, {1, 5, 1}, "Lat("},
        {1, false, {0, 5, 0}, "X (m)"},
        {2, false, {2, 6, 0}, "Y (km)"},
        {1, false, {2, 0, 0}, "X ("},
        {2, false, {2, 4, 0}, "Y ("},
        {3, true, {0, 5, 0}, "Coordonnée hors intervalle (projections, ligne 364)"},
        {0, false, {-1, 5, 0}, "Coordonnée hors intervalle (projections, ligne 364)"},
        {1, false, {-1, 5, 0}, "Système non défini (projections, ligne 365)"},
        {1, false, {3, 5, 0}, "Système non défini (projections, ligne 365)"},
    };
    for (const CasLibelle& c : cas) {
        SCOPED_TRACE(c.attendu);
        try {
            EXPECT_EQ(LibelleAxe(c.axe, c.identique, c.systeme).toStdString(), c.attendu);
        } catch (const Erreur& e) {
            EXPECT_STREQ(e.what(), c.attendu);
        }
    }
}

TEST_F(Catalogue, LibelleAxeSansObjetDialogue) {
    ASSERT_EQ(Choix_projection, nullptr);
    EXPECT_EQ(LibelleAxe(1, true, {}), "X (m)");
    EXPECT_EQ(LibelleAxe(2, true, {}), "Y (m)");
    try {
        LibelleAxe(1, false, {0, 5, 0});
        FAIL() << "no error";
    } catch (const Erreur& e) {
        EXPECT_STREQ(e.what(), "Système non défini (projections, ligne 365)");
    }
    // The dialog object registers itself and withdraws when destroyed.
    {
        auto d = Dialogue();
        EXPECT_EQ(Choix_projection, d.get());
    }
    EXPECT_EQ(Choix_projection, nullptr);
}
