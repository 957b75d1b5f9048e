// The map window, offscreen: opened from the menu, the point under the mouse, clicks, zoom and drag, the
// caves and the queried point, damaged and missing tiles, the progress and its cancel, the saved image.
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "fenetre_essai.h"
#include "ui/carte.h"
#include "ui/dessin_cellules.h"

namespace {
class TestCarte : public TestFenetre {
protected:
    // Opens the map and waits for its overview.
    TCarte& Ouvrir() {
        form->Carte1->trigger();
        TCarte* carte = form->Carte();
        EXPECT_NE(carte, nullptr);
        Attendre(*carte);
        return *carte;
    }
    static void Attendre(TCarte& carte) {
        QElapsedTimer duree;
        duree.start();
        while (carte.EnConstruction() && duree.elapsed() < 10000) QCoreApplication::processEvents();
        EXPECT_FALSE(carte.EnConstruction());
    }
    // The screen point of a point of the fixture country.
    static QPointF Ecran(TCarte& carte, double X, double Y) {
        const TVueCarte& vue = carte.Vue->Vue;
        return {vue.EcranX(carte.Apercu()->VersGX(X)), vue.EcranY(carte.Apercu()->VersGY(Y))};
    }
    static void Souris(QWidget* cible, QEvent::Type type, QPointF position, Qt::MouseButton bouton,
                       Qt::MouseButtons boutons) {
        QMouseEvent evenement(type, position, cible->mapToGlobal(position), bouton, boutons, Qt::NoModifier);
        QCoreApplication::sendEvent(cible, &evenement);
    }
    static QString Survol(TCarte& carte, QPointF position) {
        Souris(carte.Vue, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
        return carte.Etat->text();
    }
    static bool AucuneDalleChargee(const TPays& pays) {
        return std::none_of(pays.DalleChargee.begin(), pays.DalleChargee.end(), [](bool b) { return b; });
    }
};
}  // namespace

TEST_F(TestCarte, OuverteDepuisLeMenuUneFoisLePaysCharge) {
    EXPECT_FALSE(form->Carte1->isEnabled());
    EXPECT_EQ(form->Carte1->text(), "Carte ...");
    ChargerPaysEssai();
    EXPECT_TRUE(form->Carte1->isEnabled());
    TCarte& carte = Ouvrir();
    EXPECT_EQ(carte.windowTitle(), "Carte du pays");
    EXPECT_TRUE(carte.isVisible());
    EXPECT_FALSE(carte.isModal());
    EXPECT_EQ(carte.Etat->text(), "Dalles : 2 lues, 0 sans fichier, 0 illisibles");
    EXPECT_FALSE(carte.ImageApercu().isNull());
    EXPECT_EQ(carte.ImageApercu().size(), QSize(512, 256));
    // The main window still answers, and the same map comes back on the next opening.
    EXPECT_EQ(Requete("100500", "200250"), "525 m, (x=500;y=250)");
    form->Carte1->trigger();
    EXPECT_EQ(form->Carte(), &carte);
    // Another file, then a cancelled folder: no country, an empty map, the item disabled.
    ui.ReponsesFichier.push_back(CreerPays("autre", PaysEssai()));
    ui.ReponsesDossier.push_back(std::nullopt);
    form->Pays1->trigger();
    EXPECT_FALSE(form->Carte1->isEnabled());
    EXPECT_EQ(carte.Apercu(), nullptr);
    EXPECT_EQ(carte.Etat->text(), "Aucun pays chargé");
}

TEST_F(TestCarte, SousLaSourisLesCoordonneesEtLAltitude) {
    ChargerPaysEssai();
    TCarte& carte = Ouvrir();
    // Grid point (10, 5) and the one nearest to a point a little beside it.
    EXPECT_EQ(Survol(carte, Ecran(carte, 100500, 200250)), "X : 100500   Y : 200250   Altitude : 525 m");
    EXPECT_EQ(carte.TexteSurvol(Ecran(carte, 125550, 212750).x(), Ecran(carte, 125550, 212750).y()),
              "X : 125550   Y : 212750   Altitude : " + QString::number(AltitudeEssai(511, 255)) + " m");
    EXPECT_EQ(carte.TexteSurvol(Ecran(carte, 99000, 200000).x(), Ecran(carte, 99000, 200000).y()),
              "X : 99000   Y : 200000   En dehors du pays choisi");
    // Ctrl+C copies the status line.
    Survol(carte, Ecran(carte, 100500, 200250));
    QTest::keyClick(carte.Vue, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "X : 100500   Y : 200250   Altitude : 525 m");
    // Drawing and hovering decode nothing into the country's own tiles.
    EXPECT_TRUE(AucuneDalleChargee(*form->Pays));
}

TEST_F(TestCarte, UnClicDonneXEtYEnModeIdentiqueSeulement) {
    ChargerPaysEssai();
    TCarte& carte = Ouvrir();
    const QPointF point = Ecran(carte, 101000, 201500);
    Souris(carte.Vue, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->CX->text(), "101000");
    EXPECT_EQ(form->CY->text(), "201500");
    EXPECT_EQ(Requete(form->CX->text(), form->CY->text()), "610 m, (x=1000;y=1500)");

    // In converted mode the fields hold the points' system: the click leaves them and says why.
    form->Identiques1->setChecked(false);
    carte.Cliquer(Ecran(carte, 110000, 210000).x(), Ecran(carte, 110000, 210000).y());
    EXPECT_EQ(form->CX->text(), "101000");
    EXPECT_EQ(carte.Etat->text(), "Le point n'est reporté dans X et Y qu'en coordonnées identiques");
}

TEST_F(TestCarte, LaMoletteZoomeAutourDuCurseurEtLeGlisserDeplace) {
    ChargerPaysEssai();
    TCarte& carte = Ouvrir();
    TVueCarte& vue = carte.Vue->Vue;
    const QPointF curseur(150, 120);
    const double GX = vue.GrilleX(curseur.x()), GY = vue.GrilleY(curseur.y()), echelle = vue.Echelle;
    for (int cran = 0; cran < 4; ++cran) {
        QWheelEvent molette(curseur, carte.Vue->mapToGlobal(curseur), QPoint(), QPoint(0, 120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(carte.Vue, &molette);
    }
    EXPECT_NEAR(vue.Echelle, echelle * 4, 1e-9);
    EXPECT_NEAR(vue.GrilleX(curseur.x()), GX, 1e-9);
    EXPECT_NEAR(vue.GrilleY(curseur.y()), GY, 1e-9);

    // A drag of (30, 20) pixels carries the point under the mouse with it, and clicks nothing.
    const QString cx = form->CX->text();
    const double GX2 = vue.GrilleX(200), GY2 = vue.GrilleY(200);
    Souris(carte.Vue, QEvent::MouseButtonPress, QPointF(200, 200), Qt::LeftButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseMove, QPointF(215, 210), Qt::NoButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseMove, QPointF(230, 220), Qt::NoButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseButtonRelease, QPointF(230, 220), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(vue.GrilleX(230), GX2, 1e-9);
    EXPECT_NEAR(vue.GrilleY(220), GY2, 1e-9);
    EXPECT_EQ(form->CX->text(), cx);

    // The keyboard zooms to the closest scale, and Home shows the whole country again.
    carte.Vue->setFocus();
    for (int n = 0; n < 12; ++n) QTest::keyClick(carte.Vue, Qt::Key_Plus);
    EXPECT_EQ(vue.Echelle, TVueCarte::EchelleMax);
    QTest::keyClick(carte.Vue, Qt::Key_Home);
    EXPECT_EQ(vue.Echelle, echelle);
}

TEST_F(TestCarte, LesCavitesDeLaListeEtLePointInterroge) {
    ChargerPaysEssai();
    // Within 100 m, beyond, no value, outside the country, and a row without coordinates.
    QGuiApplication::clipboard()->setText(QStringLiteral("Proche\t100500\t200250\t500\r\n"
                                                         "Loin\t101000\t201000\t100\r\n"
                                                         "Sans Z\t102000\t201000\tabc\r\n"
                                                         "Dehors\t130000\t205000\t900\r\n"
                                                         "Vide\t\t\t\r\n"));
    form->Button3->click();
    ASSERT_EQ(Ligne(2)[4], "480");
    EXPECT_EQ(Requete("100500", "200250"), "525 m, (x=500;y=250)");

    TCarte& carte = Ouvrir();
    ASSERT_EQ(carte.Places().size(), 4u);
    const StatutCavite statuts[] = {StatutCavite::Accord, StatutCavite::Ecart, StatutCavite::SansValeur,
                                    StatutCavite::SansValeur};
    for (size_t n = 0; n < 4; ++n) EXPECT_EQ(carte.Places()[n].Statut, statuts[n]) << n;
    // The grid draws the error in red exactly where the map's dot is red.
    for (int ligne = 1; ligne <= 3; ++ligne)
        EXPECT_EQ(CouleurTexte(4, ligne, Cellule(4, ligne)) == QColor(255, 0, 0),
                  CouleurCavite(carte.Places()[size_t(ligne - 1)].Statut) == 0xFF0000u);
    // The outside cave on the east border, named with its status on hover.
    EXPECT_TRUE(carte.Places()[3].HorsPays);
    EXPECT_DOUBLE_EQ(carte.Places()[3].GX, 511);
    QString bulle;
    const QPointF loin = Ecran(carte, 101000, 201000);
    EXPECT_TRUE(carte.TexteSurvol(loin.x() + 2, loin.y(), &bulle).endsWith("Loin : erreur 480 m"));
    EXPECT_EQ(bulle, "Loin : erreur 480 m");
    const QPointF dehors = Ecran(carte, 125550, 205000);
    carte.TexteSurvol(dehors.x(), dehors.y(), &bulle);
    EXPECT_EQ(bulle, "Dehors : en dehors du pays choisi");

    ASSERT_TRUE(carte.Point());
    EXPECT_DOUBLE_EQ(carte.Point()->first, 100500);
    EXPECT_DOUBLE_EQ(carte.Point()->second, 200250);
    // A new list replaces the dots; a new query moves the cross.
    QGuiApplication::clipboard()->setText(QStringLiteral("Seule\t110000\t210000\t0\r\n"));
    form->Button3->click();
    EXPECT_EQ(carte.Cavites()[0].Nom, "Seule");
    EXPECT_EQ(Requete("110000", "210000"), QString::number(AltitudeEssai(200, 200)) + " m, (x=10000;y=10000)");
    EXPECT_DOUBLE_EQ(carte.Point()->first, 110000);
    // A point outside the country, or one that can't be read, leaves no cross.
    EXPECT_EQ(Requete("90000", "210000"), "Vous êtes en dehors du pays choisi");
    EXPECT_FALSE(carte.Point());
    ASSERT_EQ(Requete("110000", "210000"), QString::number(AltitudeEssai(200, 200)) + " m, (x=10000;y=10000)");
    Requete("11O000", "210000");
    EXPECT_FALSE(carte.Point());
}

TEST_F(TestCarte, DallesEndommageeEtAbsente) {
    // Three tiles wide: the middle one damaged, the last one without a file.
    DescriptionPays pays = PaysEssai();
    pays.XMax = XMinEssai + 767 * PasEssai;
    const QString fichier = CreerPays("troue", pays);
    EcrireFichier((DossierDalles(fichier) + "/TAB01.dem").toStdString(), std::vector<uint8_t>(2100, 7));
    QFile::remove(DossierDalles(fichier) + "/TAC01.dem");
    Charger(fichier);
    TCarte& carte = Ouvrir();
    EXPECT_EQ(carte.Etat->text(), "Dalles : 1 lues, 1 sans fichier, 1 illisibles");
    QString bulle;
    const QPointF endommagee = Ecran(carte, XMinEssai + 300 * PasEssai, 205000);
    EXPECT_EQ(carte.TexteSurvol(endommagee.x(), endommagee.y(), &bulle),
              "X : 115000   Y : 205000   Dalle illisible : TAB01.dem");
    EXPECT_EQ(bulle, "Dalle illisible : TAB01.dem");
    const QPointF absente = Ecran(carte, XMinEssai + 600 * PasEssai, 205000);
    EXPECT_EQ(carte.TexteSurvol(absente.x(), absente.y()), "X : 130000   Y : 205000   Dalle absente : altitude 0 (TAC01.dem)");
    // Both still drawn, in their own colours.
    const QImage& image = carte.ImageApercu();
    EXPECT_EQ(image.pixel(300, 128), CouleurDalleEchouee);
    EXPECT_EQ(image.pixel(600, 128), CouleurDalleAbsente);
}

TEST_F(TestCarte, ProgressionEtAnnulation) {
    ChargerPaysEssai();
    form->Carte1->trigger();
    TCarte& carte = *form->Carte();
    // One tile a slice, the progress shown at once: after the first slice, 1 of 2 tiles and the cancel button.
    carte.TrancheMs = 0;
    carte.DelaiProgression = 0;
    carte.DefinirPays(form->Pays.get());
    EXPECT_TRUE(carte.EnConstruction());
    QCoreApplication::processEvents();
    EXPECT_FALSE(carte.Progression->isHidden());
    EXPECT_EQ(carte.Progression->value(), 1);
    EXPECT_EQ(carte.Progression->maximum(), 2);
    carte.Annuler->click();
    EXPECT_FALSE(carte.EnConstruction());
    EXPECT_TRUE(carte.Progression->isHidden());
    EXPECT_EQ(carte.Etat->text(), "Aperçu interrompu : 1 dalles lues sur 2");
    EXPECT_EQ(carte.Apercu()->Etat(1, 0), EtatDalle::EnAttente);
    // The tile not read is still there under the mouse.
    const QPointF point = Ecran(carte, XMinEssai + 300 * PasEssai, YMinEssai);
    EXPECT_TRUE(carte.TexteSurvol(point.x(), point.y()).endsWith("Altitude : " + QString::number(AltitudeEssai(300, 0)) + " m"));

    // Cancelled once every tile is read, before its image: the image is finished, nothing is lost.
    carte.DefinirPays(form->Pays.get());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(carte.Apercu()->Termine());
    ASSERT_TRUE(carte.ImageApercu().isNull());
    carte.Annuler->click();
    EXPECT_FALSE(carte.EnConstruction());
    EXPECT_EQ(carte.Etat->text(), "Dalles : 2 lues, 0 sans fichier, 0 illisibles");
    ASSERT_EQ(carte.ImageApercu().size(), QSize(512, 256));
    EXPECT_NE(carte.ImageApercu().pixel(300, 100), CouleurDalleEnAttente);
}

TEST_F(TestCarte, EnregistrerLImage) {
    ChargerPaysEssai();
    TCarte& carte = Ouvrir();
    const QString sansSuffixe = QFileInfo(DossierDalles(form->Choix_pays.FileName)).path() + "/vue";
    ui.ReponsesEnregistrement = {std::nullopt, sansSuffixe, QStringLiteral("/dossier/qui/n/existe/pas.png")};
    carte.EnregistrerImage1->trigger();  // cancelled
    carte.EnregistrerImage1->trigger();
    EXPECT_EQ(ui.Journal[ui.Journal.size() - 1].genre, InteractionTest::Genre::Enregistrer);
    EXPECT_EQ(ui.DernierFiltre, "Image PNG (*.png)");
    EXPECT_TRUE(ui.DernierDepartFichier.endsWith("/dalles/carte.png"));
    QImage image(sansSuffixe + ".png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), carte.Vue->size());
    EXPECT_FALSE(QFileInfo::exists(sansSuffixe));
    carte.EnregistrerImage1->trigger();
    EXPECT_EQ(ui.Rapports, QStringList{"Impossible d'enregistrer l'image /dossier/qui/n/existe/pas.png."});
}

TEST_F(TestCarte, DePresLesDallesEnPleineResolution) {
    // An overview of one sample every 4 grid points: closer, the tiles themselves are drawn, pixel for pixel.
    ChargerPaysEssai();
    form->Carte1->trigger();
    TCarte& carte = *form->Carte();
    carte.MaxPixelsApercu = 512 * 256 / 16;
    carte.DefinirPays(form->Pays.get());
    Attendre(carte);
    ASSERT_EQ(carte.Apercu()->Facteur, 4);
    TVueCarte& vue = carte.Vue->Vue;
    // Grid point (301, 77), in tile (1, 0), under the middle of the view at 8 pixels a grid step.
    vue.Zoomer(TVueCarte::EchelleMax / vue.Echelle, vue.Largeur / 2.0, vue.Hauteur / 2.0);
    vue.Deplacer(vue.EcranX(vue.CentreGX) - vue.EcranX(301), vue.EcranY(vue.CentreGY) - vue.EcranY(77));
    carte.Vue->Invalider();
    QImage vu(carte.Vue->size(), QImage::Format_RGB32);
    carte.Vue->render(&vu);

    const uint16_t* valeurs = carte.Apercu()->Dalle(1, 0);
    ASSERT_NE(valeurs, nullptr);
    std::vector<uint32_t> dalle(256 * 256);
    ImageDalle(valeurs, PasEssai, carte.Apercu()->AltitudeMin, carte.Apercu()->AltitudeMax, dalle.data());
    const QPoint centre(int(vue.EcranX(301)), int(vue.EcranY(77)));
    EXPECT_EQ(vu.pixel(centre), dalle[size_t(255 - 77) * 256 + (301 - 256)]);
    EXPECT_EQ(vu.pixel(centre + QPoint(8, 0)), dalle[size_t(255 - 77) * 256 + (302 - 256)]);
    EXPECT_EQ(vu.pixel(centre + QPoint(0, 8)), dalle[size_t(255 - 76) * 256 + (301 - 256)]);
    EXPECT_TRUE(AucuneDalleChargee(*form->Pays));
}
