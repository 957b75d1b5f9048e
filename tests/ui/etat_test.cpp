// The main window's status line (the point used, the tiles found, the converted mode) and its keyboard.
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTest>

#include "choix_systeme.h"
#include "fenetre_essai.h"
#include "ui/ligne_etat.h"

namespace {
constexpr int Lambert93 = 1, Wgs84 = 2;  // catalogue entries after the model's own (0), in registry order
}

class TestEtat : public TestFenetre {
protected:
    QString Etat(TLigneEtat::Partie partie) const { return form->Ligne_etat->Texte(partie); }
    // The fixture country without the files of those tiles.
    QString PaysSans(const std::string& nom, const QStringList& dalles) {
        const QString fichier = CreerPays(nom, PaysEssai());
        for (const QString& dalle : dalles) EXPECT_TRUE(QFile::remove(DossierDalles(fichier) + "/" + dalle)) << dalle.toStdString();
        return fichier;
    }
};

TEST_F(TestEtat, AucuneDalleDansLeDossier) {
    const QString fichier = PaysSans("vide", {"TAA01.dem", "TAB01.dem"});
    Charger(fichier);
    ASSERT_EQ(ui.Avertissements.size(), 1);
    EXPECT_EQ(ui.Avertissements[0],
              QStringLiteral("Aucune dalle de ce pays dans le dossier « %1 » ni dans ses sous-dossiers : tout point du "
                             "pays aurait l'altitude 0.\n\nLes fichiers de dalles de ce pays s'appellent T, deux "
                             "lettres (la colonne), deux chiffres (la ligne) et .dem : de TAA01.dem à "
                             "TAB01.dem.\n\nChoisissez le dossier qui contient ces fichiers par « Fichier » > « Pays ... ».")
                  .arg(QDir::toNativeSeparators(DossierDalles(fichier))));
    // The country stays loaded, as the scan left it; the status line keeps saying it.
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_EQ(Etat(TLigneEtat::Dalles), "Aucune dalle trouvée : tout point du pays a l'altitude 0.");
    EXPECT_EQ(Requete("100000", "200000"), "0 m, (x=0;y=0)");
    EXPECT_EQ(Etat(TLigneEtat::Point), "Dalle absente : altitude 0 (fichier attendu : TAA01.dem)");

    // A country whose tiles are all there: no warning, nothing on the status line, no status bar.
    ChargerPaysEssai();
    EXPECT_EQ(ui.Avertissements.size(), 1);
    EXPECT_TRUE(form->Ligne_etat->Vide());
    EXPECT_TRUE(form->statusBar()->isHidden());
}

TEST_F(TestEtat, DallesEnPartieEtPointSurUneDalleAbsente) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.Journal.empty(); }));  // the country dialog, cancelled
    const QSize client = form->centralWidget()->size();
    Charger(PaysSans("partiel", {"TAB01.dem"}));
    EXPECT_TRUE(ui.Avertissements.isEmpty());
    EXPECT_EQ(Etat(TLigneEtat::Dalles), "Dalles trouvées : 1 sur 2 (altitude 0 sur les autres).");
    EXPECT_FALSE(form->statusBar()->isHidden());
    // The window grows by the status bar: the controls and the grid keep their room.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->statusBar()->height() > 0 && form->centralWidget()->size() == client; }))
        << form->centralWidget()->height() << " " << client.height();

    struct Cas {
        const char *x, *y;
        bool lineaire;
        const char *message, *etat;
    };
    const Cas cas[] = {
        {"115000", "200000", true, "0 m, (x=2200;y=0)", "Dalle absente : altitude 0 (fichier attendu : TAB01.dem)"},
        {"115000", "200000", false, "0 m, (x=2200;y=0)", "Dalle absente : altitude 0 (fichier attendu : TAB01.dem)"},
        {"100000", "200000", true, "500 m, (x=0;y=0)", ""},
        {"115000", "200000", true, "0 m, (x=2200;y=0)", "Dalle absente : altitude 0 (fichier attendu : TAB01.dem)"},
        // Nothing of the query before stays: outside the country, or a field that isn't a number.
        {"99999", "200000", true, "Vous êtes en dehors du pays choisi", ""},
        {"115000", "200000", true, "0 m, (x=2200;y=0)", "Dalle absente : altitude 0 (fichier attendu : TAB01.dem)"},
        {"abc", "200000", true, "'abc' n'est pas une valeur en virgule flottante correcte.", ""},
    };
    for (const Cas& c : cas) {
        form->Lineaire->setChecked(c.lineaire);
        EXPECT_EQ(Requete(c.x, c.y), QString::fromUtf8(c.message)) << c.x;
        EXPECT_EQ(Etat(TLigneEtat::Point), QString::fromUtf8(c.etat)) << c.x;
    }

    // Released with a cancelled directory choice: nothing of that country stays on screen.
    ui.ReponsesFichier.push_back(CreerPays("autre", PaysEssai()));
    ui.ReponsesDossier.push_back(std::nullopt);
    form->Pays1->trigger();
    EXPECT_EQ(form->Label_projection->text(), "Projection : ");
    EXPECT_TRUE(form->Ligne_etat->Vide());
    EXPECT_TRUE(form->statusBar()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->centralWidget()->size() == client; }));
}

TEST_F(TestEtat, LeModeConvertiMontreLesSystemesEtLePointUtilise) {
    CreerDialogue(DOSSIER_CONVERTISSEUR_ESSAI);
    ChargerPaysEssai();
    ui.ReponsesDialogue.push_back(ChoisirSysteme(0, 0));  // the model's own system, in metres
    form->Identiques1->trigger();
    EXPECT_EQ(Etat(TLigneEtat::Mode), "Mode converti : Lambert II étendu → Lambert II étendu.");
    ui.ReponsesDialogue.push_back(ChoisirSysteme(Lambert93, 0));
    form->Point1->trigger();
    EXPECT_EQ(Etat(TLigneEtat::Mode), "Mode converti : Lambert 93 → Lambert II étendu.");

    // The test library moves the point by (+1000, +2000): both points are shown, grouped by thousands.
    EXPECT_EQ(Requete("99512.4", "198225"), "524 m, (x=512;y=225)");
    EXPECT_EQ(Etat(TLigneEtat::Point),
              QStringLiteral("X 99\u00A0512.4, Y 198\u00A0225 → X 100\u00A0512, Y 200\u00A0225 (Lambert II étendu)"));
    EXPECT_EQ(Requete("0", "0"), "Vous êtes en dehors du pays choisi");
    EXPECT_EQ(Etat(TLigneEtat::Point), "X 0, Y 0 → X 1\u00A0000, Y 2\u00A0000 (Lambert II étendu) : en dehors du pays");

    // Geographic points in degrees, minutes and seconds: the written forms, read back with their hemisphere.
    ui.ReponsesDialogue.push_back(ChoisirSysteme(Wgs84, 0));
    form->Point1->trigger();
    EXPECT_EQ(Etat(TLigneEtat::Point), "");  // the last point meant something else
    EXPECT_EQ(Etat(TLigneEtat::Mode), "Mode converti : WGS 84 en degrés.minutes secondes → Lambert II étendu.");
    EXPECT_EQ(Requete("N 49°36'41.76\"", "6°13′19″ O"), "Vous êtes en dehors du pays choisi");
    EXPECT_TRUE(Etat(TLigneEtat::Point).startsWith("49°36'41.76\" N 6°13'19\" O → X 1\u00A0049, Y 1\u00A0994 ("))
        << Etat(TLigneEtat::Point).toStdString();
    EXPECT_EQ(Requete("49°36'41.76\" E", "6°"), "'49°36'41.76\" E' n'est pas une valeur en virgule flottante correcte.");
    EXPECT_EQ(Etat(TLigneEtat::Point), "");

    // Back to the identical mode: no mode line; the written forms are no numbers there.
    form->Identiques1->trigger();
    EXPECT_EQ(Etat(TLigneEtat::Mode), "");
    EXPECT_EQ(Requete("49°", "6"), "'49°' n'est pas une valeur en virgule flottante correcte.");
}

TEST_F(TestEtat, EntreeDansXOuYEtTabulationVersAltitude) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.Journal.empty(); }));  // the country dialog, cancelled
    // Without a country, Enter does nothing.
    QTest::keyClick(form->CX, Qt::Key_Return);
    EXPECT_TRUE(ui.Messages.isEmpty());

    ChargerPaysEssai();
    form->CX->setText("100000");
    form->CY->setText("200000");
    QTest::keyClick(form->CX, Qt::Key_Return);
    QTest::keyClick(form->CY, Qt::Key_Enter);
    EXPECT_EQ(ui.Messages, (QStringList{"500 m, (x=0;y=0)", "500 m, (x=0;y=0)"}));

    // Tab from Y lands on "Altitude ...", and Space presses it; "Linéariser" stays as it was.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CY->setFocus();
    QTest::keyClick(form->CY, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Button2);
    QTest::keyClick(form->Button2, Qt::Key_Space);
    EXPECT_EQ(ui.Messages.size(), 3);
    EXPECT_TRUE(form->Lineaire->isChecked());
    EXPECT_TRUE(ui.Rapports.isEmpty());
}
