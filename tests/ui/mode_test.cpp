// Switching between identical and converted coordinates, with the test conversion library (it adds 1000
// to X and 2000 to Y) or without any library.
#include <QPushButton>

#include "choix_systeme.h"
#include "fenetre_essai.h"

using Genre = InteractionTest::Genre;

namespace {
// A dialog script: select that catalogue entry and item of the unit group (Unite for a geographic entry,
// Metrique for a projected one), then press OK. It records the caption and the OK button's state at showing.
struct Choisir {
    int entree, unite;
    QString* titre = nullptr;
    bool* okActifAuDebut = nullptr;
    int operator()(QDialog& d) const {
        if (titre) *titre = d.windowTitle();
        if (okActifAuDebut) *okActifAuDebut = d.findChild<QPushButton*>("OKBtn")->isEnabled();
        return ChoisirSysteme(entree, unite)(d);
    }
};
constexpr int Lambert93 = 1, Wgs84 = 2;  // catalogue entries after the model's own (0), in registry order

int Dialogues(const InteractionTest& ui) {
    int n = 0;
    for (const auto& e : ui.Journal) n += e.genre == Genre::Executer;
    return n;
}
}  // namespace

class TestMode : public TestFenetre {
protected:
    void Basculer() { form->Identiques1->trigger(); }
    void ExpectIdentique() {
        EXPECT_TRUE(form->Identiques1->isChecked());
        EXPECT_FALSE(form->Modle1->isEnabled());
        EXPECT_FALSE(form->Point1->isEnabled());
        ExpectLibelles("X (m)", "Y (m)");
    }
    void ExpectConverti() {
        EXPECT_FALSE(form->Identiques1->isChecked());
        EXPECT_TRUE(form->Modle1->isEnabled());
        EXPECT_TRUE(form->Point1->isEnabled());
    }
    void ExpectLibelles(const QString& x, const QString& y) {
        EXPECT_EQ(form->Label1->text(), x);
        EXPECT_EQ(form->Label2->text(), y);
        EXPECT_EQ(Cellule(1, 0), x);
        EXPECT_EQ(Cellule(2, 0), y);
    }
    // First switch confirmed on the WGS 84 entry in decimal degrees.
    void PremierPassage() {
        CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
        ChargerPaysEssai();
        ui.ReponsesDialogue.push_back(Choisir{Wgs84, 2});
        Basculer();
        ASSERT_EQ(form->SystemeModele, (TCoordSystem{Wgs84, 2, 1}));
    }
};

TEST_F(TestMode, PremierPassageConfirme) {
    CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
    ChargerPaysEssai();
    QString titre;
    bool okActif = true;
    ui.ReponsesDialogue.push_back(Choisir{Wgs84, 2, &titre, &okActif});
    Basculer();
    EXPECT_EQ(titre, "Système de coordonnées - Modèle de terrain");
    EXPECT_FALSE(okActif);  // nothing selected at first
    EXPECT_TRUE(dialogue->ConvertisseurCharge);
    ExpectConverti();
    EXPECT_EQ(form->SystemeModele, (TCoordSystem{Wgs84, 2, 1}));
    EXPECT_EQ(form->SystemePoints, form->SystemeModele);  // the never-chosen record takes a copy
    ExpectLibelles("Lat(°.déc)", "Long(°.déc)");
    EXPECT_TRUE(ui.Rapports.isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(TestMode, PremierPassageAnnule) {
    CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
    ChargerPaysEssai();
    Basculer();  // the dialog is cancelled
    EXPECT_EQ(Dialogues(ui), 1);
    ExpectIdentique();
    EXPECT_TRUE(dialogue->ConvertisseurCharge);
    EXPECT_EQ(form->SystemeModele.NumSysteme, -1);
    // The converter stays loaded and is not loaded again; the next switch asks for the model's system
    // once more, and a second cancel leads back to the identical mode without any error.
    Basculer();
    EXPECT_EQ(Dialogues(ui), 2);
    ExpectIdentique();
    EXPECT_TRUE(ui.Rapports.isEmpty());
    ExpectLibelles("X (m)", "Y (m)");
    // Confirming it this time gives both records that choice.
    ui.ReponsesDialogue.push_back(Choisir{Lambert93, 1});
    Basculer();
    EXPECT_EQ(Dialogues(ui), 3);
    ExpectConverti();
    ExpectLibelles("X (km)", "Y (km)");
    EXPECT_EQ(form->SystemeModele, (TCoordSystem{Lambert93, 6, 0}));
    EXPECT_EQ(form->SystemePoints, form->SystemeModele);
    EXPECT_TRUE(ui.Rapports.isEmpty());
}

TEST_F(TestMode, PassagesSuivantsSansDialogue) {
    PremierPassage();
    Basculer();
    ExpectIdentique();
    Basculer();
    ExpectConverti();
    ExpectLibelles("Lat(°.déc)", "Long(°.déc)");
    EXPECT_EQ(Dialogues(ui), 1);
    EXPECT_EQ(form->SystemeModele, (TCoordSystem{Wgs84, 2, 1}));
}

TEST_F(TestMode, PointChangeLeSystemeDesPointsSeulement) {
    PremierPassage();
    QString titre;
    ui.ReponsesDialogue.push_back(Choisir{Lambert93, 1, &titre});
    form->Point1->trigger();
    EXPECT_EQ(titre, "Système de coordonnées - Points à tester");
    EXPECT_EQ(form->SystemePoints, (TCoordSystem{Lambert93, 6, 0}));
    EXPECT_EQ(form->SystemeModele, (TCoordSystem{Wgs84, 2, 1}));
    ExpectLibelles("X (km)", "Y (km)");

    // Cancelling either item changes nothing.
    form->Modle1->trigger();
    form->Point1->trigger();
    EXPECT_EQ(Dialogues(ui), 4);
    EXPECT_EQ(form->SystemePoints, (TCoordSystem{Lambert93, 6, 0}));
    EXPECT_EQ(form->SystemeModele, (TCoordSystem{Wgs84, 2, 1}));
    ExpectLibelles("X (km)", "Y (km)");

    // "Modèle ..." edits the model's system, starting from its current choice.
    ui.ReponsesDialogue.push_back(Choisir{Wgs84, 3});
    form->Modle1->trigger();
    EXPECT_EQ(form->SystemeModele, (TCoordSystem{Wgs84, 3, 1}));
    EXPECT_EQ(form->SystemePoints, (TCoordSystem{Lambert93, 6, 0}));
}

TEST_F(TestMode, SansBibliotheque) {
    CreerDialogue(DOSSIER_SANS_CONVERTISSEUR);
    ChargerPaysEssai();
    for (int fois = 0; fois < 2; ++fois) {
        ui.Messages.clear();
        Basculer();
        EXPECT_EQ(ui.Messages.size(), 1) << fois;  // the missing-converter message, each time
        ExpectIdentique();
        EXPECT_FALSE(dialogue->ConvertisseurCharge);
    }
    EXPECT_EQ(Dialogues(ui), 0);
}

TEST_F(TestMode, SansPays) {
    CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
    Basculer();
    EXPECT_EQ(ui.Messages, QStringList{"Aucun pays chargé : choisissez d'abord un pays."});
    ExpectIdentique();
    EXPECT_FALSE(dialogue->ConvertisseurCharge);
    EXPECT_EQ(Dialogues(ui), 0);
}

TEST_F(TestMode, DefinitionQuiEchoue) {
    CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
    DescriptionPays pays = PaysEssai();
    pays.DemiGrandAxe = "abc";
    Charger(CreerPays("faux", pays));
    ASSERT_TRUE(form->Pays);
    Basculer();
    EXPECT_EQ(ui.Rapports, QStringList{"'abc' n'est pas une valeur en virgule flottante correcte."});
    ExpectIdentique();
    EXPECT_FALSE(dialogue->ConvertisseurCharge);
    EXPECT_EQ(Dialogues(ui), 0);
}

TEST_F(TestMode, ConversionDesPointsEtDeLaListe) {
    CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
    ChargerPaysEssai();
    ui.ReponsesDialogue.push_back(Choisir{0, 0});  // the model's own system
    Basculer();
    ui.ReponsesDialogue.push_back(Choisir{Lambert93, 0});
    form->Point1->trigger();
    ASSERT_EQ(form->SystemeModele.NumSysteme, 0);
    ASSERT_EQ(form->SystemePoints, (TCoordSystem{Lambert93, 5, 0}));

    // The library moves the typed point by (+1000, +2000) into the model's system.
    EXPECT_EQ(Requete("99512.5", "198225"), "524 m, (x=512;y=225)");
    QGuiApplication::clipboard()->setText("C\t99512,5\t198225\t500\r\nD\t99000\t198000\t0\r\n");
    form->Button3->click();
    EXPECT_EQ(Cellule(4, 1), "24");
    EXPECT_EQ(Cellule(4, 2), "500");

    // Offsets apply in the model's system, after the conversion.
    form->DX->setText("50");
    EXPECT_EQ(Requete("99562.5", "198225"), "524 m, (x=512;y=225)");
    form->DX->setText("0");

    // Back in the identical mode the points go to the lookup unchanged.
    Basculer();
    EXPECT_EQ(Requete("99512.5", "198225"), "Vous êtes en dehors du pays choisi");
    EXPECT_EQ(Requete("100512.5", "200225"), "524 m, (x=512;y=225)");
    form->Button3->click();
    EXPECT_EQ(Cellule(4, 1), "");  // now outside the country
    EXPECT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
}
