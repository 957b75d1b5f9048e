// The map window, offscreen: opened from the menu, the point under the mouse, clicks, zoom and drag, the
// caves and the queried point, damaged and missing tiles, the progress and its cancel, the saved image.
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>

#include "dossier_temporaire.h"
#include "fenetre_essai.h"
#include "carte/scene_carte.h"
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
        const TVueCarte& vue = carte.Vue->Vue();
        const TGeometriePays& g = carte.Apercu()->Geometrie();
        return {vue.EcranX(g.VersGX(X)), vue.EcranY(g.VersGY(Y))};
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
    EXPECT_EQ(form->Carte1->text(), "&Carte ...");
    ChargerPaysEssai();
    EXPECT_TRUE(form->Carte1->isEnabled());
    TCarte& carte = Ouvrir();
    EXPECT_EQ(carte.windowTitle(), "Carte du pays");
    EXPECT_TRUE(carte.isVisible());
    EXPECT_FALSE(carte.isModal());
    // On the screen and no larger than it (the offscreen frame, unknown to the main window here, aside).
    const QRect zone = carte.screen()->availableGeometry();
    EXPECT_TRUE(zone.contains(carte.geometry().topLeft()));
    EXPECT_LE(carte.width(), zone.width());
    EXPECT_LE(carte.height(), zone.height());
    EXPECT_EQ(carte.Etat->text(), "Dalles : 2 lues, 0 sans fichier, 0 illisible");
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

// Where the map goes beside the main window: the screen's free area, the main window's outer rectangle
// and the map's outer size give the map's outer rectangle.
TEST(PlacementCarte, ACoteDeLaFenetreEtEntiereSurLEcran) {
    const struct {
        QRect zone, voisine;
        QSize exterieur;
        QRect attendu;
    } cas[] = {
        // Room on the right: beside it, at its height.
        {{0, 0, 1920, 1080}, {192, 107, 374, 370}, {722, 626}, {566, 107, 722, 626}},
        // No room on the right, room on the left.
        {{0, 0, 1280, 1024}, {800, 100, 374, 370}, {722, 626}, {78, 100, 722, 626}},
        // Room on neither side: against the right edge, over the main window; lifted to fit in height.
        {{0, 0, 1024, 768}, {192, 300, 374, 370}, {722, 626}, {302, 142, 722, 626}},
        // Taller than the area: its height, against its right edge (a panel takes the top 24 rows).
        {{0, 24, 800, 576}, {192, 107, 374, 370}, {722, 626}, {78, 24, 722, 576}},
        // A second screen on the right: its own edges count.
        {{1920, 0, 1280, 1024}, {2900, 0, 374, 370}, {722, 626}, {2178, 0, 722, 626}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(PlacementACote(c.voisine, c.exterieur, c.zone), c.attendu) << c.voisine.x() << "," << c.voisine.y();
    }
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
    TVueCarte& vue = carte.Vue->Vue();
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
    EXPECT_EQ(carte.Etat->text(), "Dalles : 1 lue, 1 sans fichier, 1 illisible");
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
    ReglagesCarte reglages;
    reglages.TrancheMs = 0;
    reglages.DelaiProgression = 0;
    carte.DefinirReglages(reglages);
    carte.DefinirPays(form->Pays.get());
    EXPECT_TRUE(carte.EnConstruction());
    EXPECT_EQ(carte.Vue->cursor().shape(), Qt::BusyCursor);
    // A drag shows the closed hand, then the busy cursor again.
    Souris(carte.Vue, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseMove, QPointF(130, 110), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(carte.Vue->cursor().shape(), Qt::ClosedHandCursor);
    Souris(carte.Vue, QEvent::MouseButtonRelease, QPointF(130, 110), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(carte.Vue->cursor().shape(), Qt::BusyCursor);
    QCoreApplication::processEvents();
    EXPECT_FALSE(carte.Progression->isHidden());
    EXPECT_EQ(carte.Progression->value(), 1);
    EXPECT_EQ(carte.Progression->maximum(), 2);
    carte.Annuler->click();
    EXPECT_FALSE(carte.EnConstruction());
    EXPECT_EQ(carte.Vue->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(carte.Progression->isHidden());
    EXPECT_EQ(carte.Etat->text(), "Aperçu interrompu : 1 dalle lue sur 2");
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
    EXPECT_EQ(carte.Etat->text(), "Dalles : 2 lues, 0 sans fichier, 0 illisible");
    EXPECT_EQ(carte.Vue->cursor().shape(), Qt::ArrowCursor);
    ASSERT_EQ(carte.ImageApercu().size(), QSize(512, 256));
    EXPECT_NE(carte.ImageApercu().pixel(300, 100), CouleurDalleEnAttente);
}

TEST_F(TestCarte, EnregistrerLImage) {
    ChargerPaysEssai();
    TCarte& carte = Ouvrir();
    DossierTemporaire dossier;
    const QString sansSuffixe = QString::fromStdString((dossier.Chemin() / "vue").string());
    const QString pdf = QString::fromStdString((dossier.Chemin() / "rapport.pdf").string());
    ui.ReponsesEnregistrement = {std::nullopt, sansSuffixe};
    carte.EnregistrerImage1->trigger();  // cancelled
    EXPECT_TRUE(ui.Rapports.isEmpty());
    carte.EnregistrerImage1->trigger();
    EXPECT_EQ(ui.Journal.back().genre, InteractionTest::Genre::Enregistrer);
    EXPECT_EQ(ui.DernierFiltre, "Image PNG (*.png);;Document PDF (*.pdf)");
    // Offered in the user's own folders, never in the country's (the demo's is read-only once installed).
    EXPECT_TRUE(ui.DernierDepartFichier.startsWith(QDir::homePath())) << ui.DernierDepartFichier.toStdString();
    EXPECT_FALSE(ui.DernierDepartFichier.startsWith(QFileInfo(form->Choix_pays.FileName).path()));
    EXPECT_TRUE(ui.DernierDepartFichier.endsWith("/carte.png"));
    // The report at the view's width: the map with a title band above it and the legend below.
    QImage image(sansSuffixe + ".png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), carte.Vue->width());
    EXPECT_GT(image.height(), carte.Vue->height());
    EXPECT_FALSE(QFileInfo::exists(sansSuffixe));
    EXPECT_EQ(carte.Etat->text(), "Image enregistrée : " + sansSuffixe + ".png");

    // A folder that can't take it: the message, then the dialog again, where the last folder is offered;
    // the second answer, a PDF at the print size, is saved.
    carte.findChild<QMenu*>("TailleImage1")->actions().at(2)->trigger();
    ui.ReponsesEnregistrement = {QStringLiteral("/dossier/qui/n/existe/pas.png"), pdf};
    carte.EnregistrerImage1->trigger();
    EXPECT_EQ(ui.Rapports, QStringList{"Impossible d'enregistrer l'image /dossier/qui/n/existe/pas.png."});
    EXPECT_EQ(ui.DernierDepartFichier, "/dossier/qui/n/existe/pas.png");
    QFile fichier(pdf);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fichier.read(5) == "%PDF-");
    EXPECT_TRUE(ui.ReponsesEnregistrement.empty());
    // The next save starts in the folder of the last one.
    ui.ReponsesEnregistrement = {std::nullopt};
    carte.EnregistrerImage1->trigger();
    EXPECT_TRUE(QDir::fromNativeSeparators(ui.DernierDepartFichier)
                    .startsWith(QDir::fromNativeSeparators(QString::fromStdString(dossier.Chemin().string()))))
        << ui.DernierDepartFichier.toStdString();
    EXPECT_EQ(ui.Rapports.size(), 1);
}

TEST_F(TestCarte, DePresLesDallesEnPleineResolution) {
    // An overview of one sample every 4 grid points: closer, the tiles themselves are drawn, pixel for pixel.
    ChargerPaysEssai();
    form->Carte1->trigger();
    TCarte& carte = *form->Carte();
    ReglagesCarte reglages;
    reglages.MaxPixelsApercu = 512 * 256 / 16;
    carte.DefinirReglages(reglages);
    carte.DefinirPays(form->Pays.get());
    Attendre(carte);
    ASSERT_EQ(carte.Apercu()->Facteur(), 4);
    TVueCarte& vue = carte.Vue->Vue();
    // Grid point (301, 77), in tile (1, 0), under the middle of the view at 8 pixels a grid step.
    vue.Zoomer(TVueCarte::EchelleMax / vue.Echelle, vue.Largeur / 2.0, vue.Hauteur / 2.0);
    vue.Deplacer(vue.EcranX(vue.CentreGX) - vue.EcranX(301), vue.EcranY(vue.CentreGY) - vue.EcranY(77));
    carte.Vue->Invalider();
    QImage vu(carte.Vue->size(), QImage::Format_RGB32);
    carte.Vue->render(&vu);

    const uint16_t* valeurs = carte.Apercu()->Dalle(1, 0);
    ASSERT_NE(valeurs, nullptr);
    std::vector<uint32_t> dalle(256 * 256);
    ImageDalle(valeurs, PasEssai, carte.Apercu()->AltitudeMin(), carte.Apercu()->AltitudeMax(), dalle.data());
    const QPoint centre(int(vue.EcranX(301)), int(vue.EcranY(77)));
    EXPECT_EQ(vu.pixel(centre), dalle[size_t(255 - 77) * 256 + (301 - 256)]);
    EXPECT_EQ(vu.pixel(centre + QPoint(8, 0)), dalle[size_t(255 - 77) * 256 + (302 - 256)]);
    EXPECT_EQ(vu.pixel(centre + QPoint(0, 8)), dalle[size_t(255 - 76) * 256 + (301 - 256)]);
    EXPECT_TRUE(AucuneDalleChargee(*form->Pays));
}

// The surface tells the mouse in its own pixels, and a click only when the press did not drag.
TEST_F(TestCarte, LaVueSignaleSurvolEtClic) {
    ChargerPaysEssai();
    TCarte& carte = Ouvrir();
    QSignalSpy survols(carte.Vue, &TVueTerrain::Survole), clics(carte.Vue, &TVueTerrain::Clique);
    Souris(carte.Vue, QEvent::MouseMove, QPointF(120, 80), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(survols.size(), 1);
    EXPECT_DOUBLE_EQ(survols[0][0].toDouble(), 120);
    EXPECT_DOUBLE_EQ(survols[0][1].toDouble(), 80);
    Souris(carte.Vue, QEvent::MouseButtonPress, QPointF(120, 80), Qt::LeftButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseButtonRelease, QPointF(121, 80), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(clics.size(), 1);
    EXPECT_DOUBLE_EQ(clics[0][0].toDouble(), 121);
    Souris(carte.Vue, QEvent::MouseButtonPress, QPointF(120, 80), Qt::LeftButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseMove, QPointF(150, 90), Qt::NoButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseButtonRelease, QPointF(150, 90), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clics.size(), 1);
    // The wheel tells the point under the mouse again, since the ground under it changed scale.
    const int avant = int(survols.size());
    QWheelEvent molette(QPointF(100, 100), carte.Vue->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(carte.Vue, &molette);
    EXPECT_EQ(survols.size(), avant + 1);
}

// A click on a cave selects its row and types its own coordinates, in either mode; Ctrl+C works without
// the map having been clicked.
TEST_F(TestCarte, UnClicSurUneCaviteChoisitSaLigne) {
    ChargerPaysEssai();
    QGuiApplication::clipboard()->setText(QStringLiteral("Proche\t100500\t200250\t500\r\n"
                                                         "Loin\t101020\t201030\t100\r\n"));
    form->Button3->click();
    TCarte& carte = Ouvrir();
    const QPointF loin = Ecran(carte, 101020, 201030);
    // Within the dot's radius, not on its centre.
    Souris(carte.Vue, QEvent::MouseButtonPress, loin + QPointF(2, 1), Qt::LeftButton, Qt::LeftButton);
    Souris(carte.Vue, QEvent::MouseButtonRelease, loin + QPointF(2, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->CX->text(), "101020");
    EXPECT_EQ(form->CY->text(), "201030");
    EXPECT_EQ(form->Liste_Cavite->currentRow(), 2);
    EXPECT_TRUE(form->Liste_Cavite->item(2, 0)->isSelected());
    // In converted mode the row's coordinates are the points' own: typed all the same.
    form->Identiques1->setChecked(false);
    const QPointF proche = Ecran(carte, 100500, 200250);
    carte.Cliquer(proche.x(), proche.y());
    EXPECT_EQ(form->CX->text(), "100500");
    EXPECT_EQ(form->Liste_Cavite->currentRow(), 1);
    // Sorted by name, the grid shows "Loin" first: the click selects the row where the grid shows the cave.
    form->TrierPar(0);
    ASSERT_EQ(form->Liste_Cavite->Cellule(0, 1), "Loin");
    carte.Cliquer(proche.x(), proche.y());
    EXPECT_EQ(form->Liste_Cavite->currentRow(), 2);
    EXPECT_EQ(form->Liste_Cavite->Cellule(0, 2), "Proche");

    Survol(carte, Ecran(carte, 110000, 210000));
    form->activateWindow();
    carte.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(carte.isActiveWindow());
    EXPECT_TRUE(carte.Vue->hasFocus());
    carte.Copier1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), carte.Etat->text());
}

// The report image's parts, read off the picture: the scale bar as long as its length at the report's
// scale, the legend's red dot, the title band, the names beside the dots.
TEST_F(TestCarte, LesPartiesDuRapport) {
    ChargerPaysEssai();
    QGuiApplication::clipboard()->setText(QStringLiteral("Gouffre du Nord\t103000\t208000\t100\r\n"));
    form->Button3->click();
    TCarte& carte = Ouvrir();
    const TVueCarte vue = carte.Vue->Vue();
    const int largeur = 1500;
    QRect zone;
    const QImage image = carte.ImageRapport(largeur, &zone);
    ASSERT_EQ(image.width(), largeur);
    EXPECT_EQ(zone.width(), largeur);
    EXPECT_EQ(zone.height(), int(std::llround(double(largeur) * vue.Hauteur / vue.Largeur)));
    EXPECT_GT(zone.top(), 10);
    EXPECT_GT(image.height() - zone.bottom(), 30);
    const double agrandissement = double(largeur) / vue.Largeur;
    const BarreEchelle barre = ChoisirBarre(PasEssai / (vue.Echelle * agrandissement), largeur / 4.0);
    ASSERT_GT(barre.Pixels, 20);
    // The longest run of black pixels anywhere in the picture is the bar.
    int plusLongue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = image.pixel(x, y) == 0xFF000000u ? run + 1 : 0;
            plusLongue = std::max(plusLongue, run);
        }
    EXPECT_NEAR(plusLongue, barre.Pixels, 1.0);
    // Below the map: the legend, with its red dot.
    bool rouge = false;
    for (int y = zone.bottom() + 1; y < image.height() && !rouge; ++y)
        for (int x = 0; x < image.width() && !rouge; ++x) rouge = image.pixel(x, y) == 0xFFFF0000u;
    EXPECT_TRUE(rouge);
    // The cave's name: dark pixels to the right of its dot, none on the same row to its left.
    ASSERT_EQ(carte.Places().size(), 1u);
    const QPointF centre((vue.EcranX(carte.Places()[0].GX) - vue.Largeur / 2.0) * agrandissement + largeur / 2.0,
                         (vue.EcranY(carte.Places()[0].GY) - vue.Hauteur / 2.0) * agrandissement + zone.height() / 2.0 +
                             zone.top());
    auto fonces = [&](int x0, int x1) {
        int n = 0;
        for (int y = int(centre.y()) - 8; y <= int(centre.y()) + 8; ++y)
            for (int x = x0; x < x1; ++x) {
                const QRgb p = image.pixel(x, y);
                n += qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        return n;
    };
    EXPECT_GT(fonces(int(centre.x()) + 8, int(centre.x()) + 120), 30);
    EXPECT_LT(fonces(int(centre.x()) - 120, int(centre.x()) - 8), 5);
    // A width beyond the bound gives the bound.
    EXPECT_EQ(carte.ImageRapport(50000).width(), MaxLargeurRapport);
}
