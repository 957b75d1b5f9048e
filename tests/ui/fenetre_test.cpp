// The main window: start-up state, country selection, point query, resizing and offsets.
#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include "fenetre_essai.h"

using Genre = InteractionTest::Genre;

TEST_F(TestFenetre, EtatAuDemarrage) {
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "Calcul d'altitude");
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_TRUE(form->Identiques1->isCheckable());
    EXPECT_TRUE(form->Identiques1->isChecked());
    EXPECT_FALSE(form->Modle1->isEnabled());
    EXPECT_FALSE(form->Point1->isEnabled());
    EXPECT_TRUE(form->Lineaire->isChecked());
    EXPECT_EQ(form->CX->text(), "0");
    EXPECT_EQ(form->CY->text(), "0");
    EXPECT_EQ(form->Label_projection->text(), "Projection : ");
    EXPECT_EQ(form->Label1->text(), "X (m)");
    EXPECT_EQ(form->Label2->text(), "Y (m)");
    EXPECT_EQ(Ligne(0), (QStringList{"Nom", "X (m)", "Y (m)", "Z /m", "Erreur /m"}));
    EXPECT_EQ(Cellule(5, 0), "Alt. modèle");

    // The grid: 6 x 5 cells of 64 x 24 (the model's altitude after the error), no editing, its form bounds
    // inside the client area.
    auto* grille = form->Liste_Cavite;
    EXPECT_EQ(grille->columnCount(), 6);
    EXPECT_EQ(grille->rowCount(), 5);
    EXPECT_EQ(grille->columnWidth(4), 64);
    EXPECT_EQ(grille->rowHeight(3), 24);
    EXPECT_EQ(grille->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grille->geometry(), QRect(0, 189, 366, 135));
    EXPECT_EQ(form->CX->geometry(), QRect(136, 56, 121, 21));
    EXPECT_EQ(form->Button3->geometry(), QRect(40, 160, 75, 25));
    EXPECT_EQ(form->Label1->pos(), QPoint(40, 64));

    // The offsets and their labels never show, and the offsets stay 0.
    for (const char* nom : {"Label3", "Label4", "Label5", "DX", "DY"}) {
        auto* controle = form->findChild<QWidget*>(nom);
        ASSERT_NE(controle, nullptr) << nom;
        EXPECT_TRUE(controle->isHidden()) << nom;
    }
    EXPECT_EQ(form->DecalageX, 0);
    EXPECT_EQ(form->DecalageY, 0);

    // Menu items by their form names and captions.
    const std::pair<const char*, const char*> menu[] = {
        {"Fichier1", "&Fichier"},  {"Pays1", "&Pays ..."},      {"Quitter1", "&Quitter"},
        {"Coordonnes1", "&Coordonnées"}, {"Identiques1", "&Identiques"}, {"Modle1", "Modèle ..."},
        {"Point1", "&Point ..."}, {"Aide1", "&Aide"}, {"Guide1", "&Guide de l'utilisateur"},
        {"APropos1", "À pr&opos ..."}};
    for (const auto& [nom, texte] : menu) {
        auto* action = form->findChild<QAction*>(nom);
        ASSERT_NE(action, nullptr) << nom;
        EXPECT_EQ(action->text(), QString::fromUtf8(texte)) << nom;
    }
    EXPECT_TRUE(form->findChild<QAction*>("N1")->isSeparator());
    EXPECT_TRUE(form->findChild<QAction*>("N2")->isSeparator());

    // Tab order of the controls that take the focus.
    QStringList ordre;
    QWidget* w = form->CX;
    do {
        if (w->focusPolicy() & Qt::TabFocus) ordre << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form->CX && ordre.size() < 8);
    EXPECT_EQ(ordre, (QStringList{"CX", "CY", "Button2", "Button3", "Lineaire", "Liste_Cavite", "DX", "DY"}));
}

TEST_F(TestFenetre, LAffichageDemandeLePaysEtLAnnulationNeChangeRien) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.Journal.empty(); }));
    ASSERT_EQ(ui.Journal.size(), size_t{1});
    EXPECT_EQ(ui.Journal[0], (InteractionTest::Echange{Genre::ChoisirFichier, "Choix du pays"}));
    EXPECT_EQ(ui.DernierFiltre, "Fichier Pays (*.ctp)");
    EXPECT_EQ(ui.DernierDepartFichier, "*.ctp");
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Pays);
    EXPECT_EQ(form->Label_projection->text(), "Projection : ");
    // A second showing doesn't ask again.
    form->hide();
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(ui.Journal.size(), size_t{1});

    form->Quitter1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TestFenetre, ChoixEtRemplacementDuPays) {
    const QString premier = CreerPays("premier", PaysEssai());
    Charger(premier);
    ASSERT_TRUE(form->Pays);
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());
    EXPECT_EQ(form->Label_projection->text(), "Projection : Lambert II étendu");
    // The directory dialog starts at the country file's folder.
    EXPECT_EQ(ui.Journal[1], (InteractionTest::Echange{Genre::ChoisirDossier, QFileInfo(premier).path() + "/"}));
    EXPECT_EQ(Requete("100000", "200000"), "500 m, (x=0;y=0)");

    DescriptionPays autre = PaysEssai();
    autre.NomProjection = "Lambert 93";
    const QString second = CreerPays("second", autre, [](int, int) { return 42; });
    Charger(second);
    EXPECT_EQ(ui.DernierDepartFichier, premier);  // the file dialog starts from the file chosen last
    EXPECT_EQ(form->Label_projection->text(), "Projection : Lambert 93");
    EXPECT_EQ(Requete("100000", "200000"), "42 m, (x=0;y=0)");
    EXPECT_TRUE(ui.Rapports.isEmpty());
}

TEST_F(TestFenetre, LeNomDeProjectionSAfficheTelQuel) {
    DescriptionPays pays = PaysEssai();
    pays.NomProjection = "<b>Lambert</b> II";
    Charger(CreerPays("balise", pays));
    const QString attendu = QStringLiteral("Projection : <b>Lambert</b> II");
    EXPECT_EQ(form->Label_projection->text(), attendu);
    // Shown as plain text: the label is as wide as the whole caption, tags included.
    EXPECT_GE(form->Label_projection->width(),
              QFontMetrics(form->Label_projection->font()).horizontalAdvance(attendu) - 2);
}

TEST_F(TestFenetre, AnnulerChaqueDialogue) {
    ChargerPaysEssai();
    TPays* charge = form->Pays.get();

    // File dialog cancelled: the country stays.
    ui.ReponsesFichier.push_back(std::nullopt);
    form->Pays1->trigger();
    EXPECT_EQ(form->Pays.get(), charge);
    EXPECT_TRUE(form->Button2->isEnabled());
    EXPECT_TRUE(form->Button3->isEnabled());

    // Directory dialog cancelled: no country, and no projection named.
    DescriptionPays autre = PaysEssai();
    autre.NomProjection = "Autre";
    ui.ReponsesFichier.push_back(CreerPays("autre", autre));
    ui.ReponsesDossier.push_back(std::nullopt);
    form->Pays1->trigger();
    EXPECT_FALSE(form->Pays);
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_EQ(form->Label_projection->text(), "Projection : ");
    EXPECT_TRUE(ui.Rapports.isEmpty());
}

TEST_F(TestFenetre, FichierPaysIllisible) {
    ChargerPaysEssai();
    const QString fichier = CreerPays("illisible", PaysEssai());
    EcrireFichier(fichier.toStdString(), {'x', '\r', '\n'});
    ui.ReponsesFichier.push_back(fichier);
    form->Pays1->trigger();
    // Reported; left as after a cancelled directory choice, without asking for the directory.
    EXPECT_EQ(ui.Rapports.size(), 1);
    EXPECT_EQ(ui.Journal.back().genre, Genre::RapportErreur);
    EXPECT_FALSE(form->Pays);
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_EQ(form->Label_projection->text(), "Projection : ");
    // The program goes on.
    ui.Rapports.clear();
    ChargerPaysEssai();
    EXPECT_EQ(Requete("100000", "200000"), "500 m, (x=0;y=0)");
    // The fields read numbers as the list does: a decimal comma, blanks around and between thousands.
    EXPECT_EQ(Requete(" 100\u202F000,0 ", "200\u00A0000"), "500 m, (x=0;y=0)");
}

TEST_F(TestFenetre, ErreurDuParcoursDesDalles) {
    const QString fichier = CreerPays("ecart", PaysEssai());
    EcrireFichier((DossierDalles(fichier) + "/TAA00.dem").toStdString(), {0});  // tile row -1
    Charger(fichier);
    EXPECT_EQ(ui.Rapports, QStringList{"Erreur de vérification d'étendue."});
    // The new country stays; buttons and caption as before the selection.
    EXPECT_TRUE(form->Pays);
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_EQ(form->Label_projection->text(), "Projection : ");
}

TEST_F(TestFenetre, RequeteDUnPoint) {
    ChargerPaysEssai();
    struct Cas {
        const char *x, *y;
        bool lineaire;
        const char* attendu;
    };
    const Cas cas[] = {
        // Between grid points: bilinear 500 + 10.25 + 13.5 = 523.75; nearest (10, 4) = 522.
        {"100512.5", "200225", true, "524 m, (x=512;y=225)"},
        {"100512.5", "200225", false, "522 m, (x=512;y=225)"},
        // The extent's corners are inside; 1e5 and blanks are numbers.
        {"1e5", " 200000 ", true, "500 m, (x=0;y=0)"},
        {"125550", "212750", true, "1776 m, (x=12750;y=12750)"},
        {"125550", "212750", false, "1776 m, (x=12750;y=12750)"},
        // In the second tile; on its first column the position is 0.
        {"115000", "200000", true, "800 m, (x=2200;y=0)"},
        {"112800", "200050", false, "759 m, (x=0;y=50)"},
        // One unit beyond any side.
        {"99999", "200000", true, "Vous êtes en dehors du pays choisi"},
        {"125551", "200000", true, "Vous êtes en dehors du pays choisi"},
        {"100000", "199999", true, "Vous êtes en dehors du pays choisi"},
        {"100000", "212751", false, "Vous êtes en dehors du pays choisi"},
    };
    for (const Cas& c : cas) {
        form->Lineaire->setChecked(c.lineaire);
        EXPECT_EQ(Requete(c.x, c.y), QString::fromUtf8(c.attendu)) << c.x << " " << c.y;
        EXPECT_EQ(ui.Journal.back().genre, Genre::Message);
    }
    EXPECT_TRUE(ui.Rapports.isEmpty());
}

TEST_F(TestFenetre, TexteQuiNEstPasUnNombre) {
    ChargerPaysEssai();
    for (const char* texte : {"12 5", "", "abc", "100000,5,5"}) {
        EXPECT_EQ(Requete(texte, "200000"),
                  QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte.").arg(texte));
        EXPECT_EQ(ui.Journal.back().genre, Genre::RapportErreur);
    }
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(Requete("100000", "200000"), "500 m, (x=0;y=0)");
    // The fields read numbers as the list does: a decimal comma, blanks around and between thousands.
    EXPECT_EQ(Requete(" 100\u202F000,0 ", "200\u00A0000"), "500 m, (x=0;y=0)");
}

TEST_F(TestFenetre, LaGrilleSuitLaFenetre) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->HauteurExterieure(), 370);
    EXPECT_EQ(form->Liste_Cavite->height(), 135);
    struct Cas {
        int hauteur, largeur, grille;
    };
    for (const Cas& c : {Cas{500, 420, 265}, Cas{235, 366, 0}, Cas{150, 300, 0}, Cas{370, 374, 135}}) {
        form->resize(c.largeur, form->height() + c.hauteur - form->HauteurExterieure());
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->HauteurExterieure() == c.hauteur; })) << c.hauteur;
        EXPECT_EQ(form->Liste_Cavite->height(), c.grille) << c.hauteur;
        EXPECT_EQ(form->Liste_Cavite->width(), form->centralWidget()->width()) << c.hauteur;
        if (c.grille > 0) {
            EXPECT_EQ(form->Liste_Cavite->geometry().bottom() + 1, form->centralWidget()->height());
        }
    }
}

TEST_F(TestFenetre, LireDecalages) {
    struct Cas {
        const char *dx, *dy;
        int32_t x, y;
    };
    const Cas cas[] = {
        {"12", "abc", 12, -5},  // a bad DY leaves DecalageY alone
        {"abc", "7", 3, -5},    // a bad DX stops before DY
        {"$10", " -3", 16, -3},
        {"", "7", 3, -5},
    };
    for (const Cas& c : cas) {
        form->DecalageX = 3;
        form->DecalageY = -5;
        form->DX->setText(c.dx);
        form->DY->setText(c.dy);
        form->LireDecalages();
        EXPECT_EQ(form->DecalageX, c.x) << c.dx << " " << c.dy;
        EXPECT_EQ(form->DecalageY, c.y) << c.dx << " " << c.dy;
    }
    EXPECT_TRUE(ui.Journal.empty());
}

TEST_F(TestFenetre, LesDecalagesSeRetranchentDuPoint) {
    ChargerPaysEssai();
    form->DX->setText("-50");
    form->DY->setText("100");
    EXPECT_EQ(Requete("100000", "200100"), "501 m, (x=50;y=0)");
}
