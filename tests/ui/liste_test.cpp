// The cave list: reading the clipboard's text into the grid, the check, the drawing and the copy-back.
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QTest>
#include <QStatusBar>
#include <QToolTip>

#include "fenetre_essai.h"
#include "ui/ligne_etat.h"
#include "ui/dessin_cellules.h"
#include "ui/ligne_resume.h"

namespace {
// Lines of the list. Their altitudes (Linéariser ticked): A 500, B 501, C 524 (523.75 bilinear, 522 nearest).
const QString A = "A\t100000\t200000\t";
const QString B = "B\t100050\t200000\t";
const QString C = "C\t100512,5\t200225\t";
}  // namespace

class TestListe : public TestFenetre {
protected:
    void SetUp() override {
        TestFenetre::SetUp();
        ChargerPaysEssai();
    }
    void Importer(const QString& texte) {
        QGuiApplication::clipboard()->setText(texte);
        form->Button3->click();
    }
};

namespace {
// The summary's French typography: "~" stands for the no-break space.
QString Ins(QString texte) { return texte.replace(u'~', QChar(0x00A0)); }
}  // namespace

TEST_F(TestListe, ExactementLaListeCollee) {
    struct Cas {
        const char* nom;
        QString texte;
        std::vector<QStringList> lignes;  // rows 1, 2, ... as the grid shows them afterwards, and no others
    };
    const Cas cas[] = {
        {"une ligne CR LF", "Gouffre A\t100512,5\t200225\t500\r\n", {{"Gouffre A", "100512,5", "200225", "500", "24"}}},
        {"LF seul, ligne vide, virgule dans le nom", "Trou, le\t100000\t200000\t400\n\n" + B + "0\n",
         {{"Trou, le", "100000", "200000", "400", "100"}, {"B", "100050", "200000", "0", "501"}}},
        {"trois champs", "A\t100000\t200000\r\n" + B + "10\r\n",
         {{"A", "100000", "200000", "", ""}, {"B", "100050", "200000", "10", "491"}}},
        {"ligne de titres", "Nom\tX\tY\tZ\r\n" + A + "450\r\n", {{"A", "100000", "200000", "450", "50"}}},
        {"caractères hors Windows-1252", "Aven de l'Été ≠ Œ 😀\t100\u202F000\t200000\t-7\r\n",
         {{"Aven de l'Été ≠ Œ 😀", "100\u202F000", "200000", "-7", "507"}}},
        {"texte vide", "", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        form = std::make_unique<TForm1>(ui);
        ChargerPaysEssai();
        Importer(c.texte);
        EXPECT_TRUE(ui.Avertissements.isEmpty());
        ASSERT_EQ(form->Liste_Cavite->rowCount(), static_cast<int>(c.lignes.size()) + 1);
        for (size_t i = 0; i < c.lignes.size(); ++i) {
            EXPECT_EQ(Ligne(static_cast<int>(i) + 1), c.lignes[i]) << i + 1;
            // Numbered as in a spreadsheet.
            EXPECT_EQ(form->Liste_Cavite->verticalHeaderItem(static_cast<int>(i) + 1)->text(), QString::number(i + 1));
        }
        EXPECT_EQ(form->ResultatsListe.size(), c.lignes.size());
        EXPECT_EQ(form->CavitesCarte().size(), c.lignes.size());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(form->Resume_liste->text().startsWith(Ins("0 cavité~:")));
}

TEST_F(TestListe, UneListeCourteApresUneLongue) {
    QString longue;
    for (int i = 1; i <= 10; ++i) longue += QStringLiteral("L%1\t100512.5\t200225\t0\r\n").arg(i);
    Importer(longue);
    ASSERT_EQ(form->Liste_Cavite->rowCount(), 11);
    EXPECT_EQ(Cellule(4, 10), "524");

    // The rows of the first list go: the grid, the map, the summary and the copy see only the new one.
    form->Lineaire->setChecked(false);
    Importer("Nom\tX\tY\tZ\r\n" + A + "450\r\n" + B + "0\r\n" + C + "0\r\n");
    ASSERT_EQ(form->Liste_Cavite->rowCount(), 4);
    EXPECT_EQ(Ligne(3), (QStringList{"C", "100512,5", "200225", "0", "522"}));
    EXPECT_EQ(form->CavitesCarte().size(), 3u);
    EXPECT_TRUE(form->Resume_liste->text().startsWith(Ins("3 cavités~: 1 à 100~m près, 2 au-delà, 0 sans valeur. "
                                                          "Ligne de titres ignorée.")))
        << form->Resume_liste->text().toStdString();
    form->Liste_Cavite->selectAll();
    QTest::keyClick(form->Liste_Cavite, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Nom\tX (m)\tY (m)\tZ /m\tErreur /m\tAlt. modèle\tRemarque\r\n" + A +
                                                        "450\t50\t500\t\r\n" + B + "0\t501\t501\t\r\n" + C + "0\t522\t522\t\r\n");
}

TEST_F(TestListe, UneLigneQuiEchoueNeGardePasLAncienneErreur) {
    Importer(A + "450\r\n" + B + "0\r\n" + C + "0\r\n" + A + "0\r\n");
    EXPECT_EQ(Cellule(4, 4), "500");
    // Outside the extent, Z not a number, X not a number, the error out of the 32-bit range: no value.
    Importer("Dehors\t99999\t200000\t0\r\nD\t100000\t200000\t85O\r\nE\tx\t200000\t0\r\n"
             "F\t100000\t200000\t-2147483648\r\n");
    for (int ligne = 1; ligne <= 4; ++ligne) EXPECT_EQ(Cellule(4, ligne), "") << ligne;
    EXPECT_TRUE(ui.Rapports.isEmpty());
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(TestListe, PressePapierSansTexte) {
    Importer(A + "450\r\n" + C + "0\r\n");
    EXPECT_EQ(Cellule(4, 2), "524");
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(image);
    form->Lineaire->setChecked(false);
    form->Button3->click();
    EXPECT_EQ(ui.Avertissements, QStringList{"Il n'y a pas de texte dans le Presse-Papier."});
    // The grid isn't touched by the import, but its rows are checked again.
    EXPECT_EQ(Ligne(2), (QStringList{"C", "100512,5", "200225", "0", "522"}));
}

TEST_F(TestListe, PresseParpierTropGros) {
    // 31998 characters in Windows-1252 (the "É" is one of them) are read; 31999 are too many.
    const QString fin = "\t100000\t200000\t400\r\n";
    const QString nom = "É" + QString(31998 - 1 - fin.size(), 'n');
    Importer(nom + fin);
    EXPECT_TRUE(ui.Avertissements.isEmpty());
    EXPECT_EQ(Cellule(0, 1), nom);
    EXPECT_EQ(Cellule(4, 1), "100");

    form->Lineaire->setChecked(false);
    Importer("x" + nom + fin);
    EXPECT_EQ(ui.Avertissements, QStringList{"Le Presse-Papier est trop gros."});
    // The status line gives the size, the limit and the way out, until the next import.
    EXPECT_TRUE(form->Ligne_etat->text().startsWith(
        QStringLiteral("Presse-papiers : 31\u00A0999 caractères, la liste en prend 31\u00A0998 au plus. Copiez moins de colonnes")))
        << form->Ligne_etat->text().toStdString();
    EXPECT_FALSE(form->Ligne_etat->isHidden());
    EXPECT_EQ(Cellule(0, 1), nom);  // nothing imported
    EXPECT_EQ(Cellule(4, 1), "100");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Importer(nom + fin);
    EXPECT_EQ(form->Ligne_etat->Texte(TLigneEtat::PressePapiers), "");
}

namespace {
// The rectangle of a cell in the grid's own coordinates; row 0 is drawn by the fixed header view.
QRect RectangleCellule(TGrilleCavites& grille, int colonne, int ligne) {
    QTableView* vue = ligne == 0 ? grille.findChild<QTableView*>("Entete") : &grille;
    const QRect r = vue->visualRect(grille.model()->index(ligne, colonne));
    return QRect(vue->viewport()->mapTo(&grille, r.topLeft()), r.size());
}

struct Teintes {
    int rouges = 0, noirs = 0;
};
Teintes Compter(const QImage& image, const QRect& zone) {
    Teintes t;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++t.rouges;
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++t.noirs;
        }
    return t;
}
}  // namespace

TEST_F(TestListe, CouleursDesErreurs) {
    auto* grille = form->Liste_Cavite;
    const char* erreurs[] = {"100", "-100", "101", "-101"};
    for (int ligne = 1; ligne <= 4; ++ligne) grille->DefinirCellule(4, ligne, erreurs[ligne - 1]);
    grille->DefinirCellule(0, 1, "999");  // only column 4 turns red
    grille->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QImage image = grille->grab().toImage();

    // Rows 3 and 4 unselected: white, red beyond 100. Rows 1 and 2 selected: the system's selection colours,
    // so that what Ctrl+C copies shows.
    for (int ligne = 3; ligne <= 4; ++ligne) {
        const QRect cellule = RectangleCellule(*grille, 4, ligne);
        const Teintes t = Compter(image, cellule);
        EXPECT_GT(t.rouges, 0) << ligne;
        EXPECT_EQ(t.noirs, 0) << ligne;
        EXPECT_EQ(image.pixelColor(cellule.right() - 2, cellule.bottom() - 2), QColor(Qt::white)) << ligne;
    }
    // The active or the inactive group's colour, as the system saw the window when the grid was drawn.
    const QColor actif = grille->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactif = grille->palette().color(QPalette::Inactive, QPalette::Highlight);
    for (int ligne = 1; ligne <= 2; ++ligne) {
        const QRect cellule = RectangleCellule(*grille, 4, ligne);
        const QColor fond = image.pixelColor(cellule.right() - 3, cellule.bottom() - 3);
        EXPECT_TRUE(fond == actif || fond == inactif) << ligne << ' ' << fond.name().toStdString();
        EXPECT_NE(fond, QColor(Qt::white)) << ligne;
        EXPECT_EQ(Compter(image, cellule).rouges, 0) << ligne;
    }
    EXPECT_EQ(Compter(image, RectangleCellule(*grille, 0, 1)).rouges, 0);

    // The header row on the button face, in black, "Erreur /m" included.
    const QRect entete = RectangleCellule(*grille, 4, 0);
    EXPECT_EQ(entete.height(), 23);  // 24-pixel row, the grid line included
    EXPECT_EQ(image.pixelColor(entete.right() - 2, entete.bottom() - 2), grille->palette().button().color());
    const Teintes t = Compter(image, entete);
    EXPECT_GT(t.noirs, 0);
    EXPECT_EQ(t.rouges, 0);
}

TEST(DessinCellule, TexteDecaleDeDeuxPixels) {
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(Qt::blue);
    {
        QPainter peintre(&image);
        Liste_CaviteDrawCell(peintre, QRect(0, 0, 63, 23), 4, 3, "|", QBrush(Qt::gray));
    }
    int gauche = 64, haut = 24;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white) && x < 63 && y < 23) {
                gauche = std::min(gauche, x);
                haut = std::min(haut, y);
            }
    EXPECT_GE(gauche, 2);
    EXPECT_GE(haut, 2);
    EXPECT_LT(gauche, 10);
    EXPECT_EQ(image.pixelColor(63, 23), QColor(Qt::blue));  // nothing outside the rectangle

    EXPECT_EQ(CouleurTexte(4, 1, "2147483647"), QColor(255, 0, 0));
    EXPECT_EQ(CouleurTexte(4, 1, "-2147483648"), QColor(255, 0, 0));
    EXPECT_EQ(CouleurTexte(4, 1, "$65"), QColor(255, 0, 0));  // 101 in hexadecimal
    EXPECT_EQ(CouleurTexte(4, 1, "12a"), QColor(Qt::black));
    EXPECT_EQ(CouleurTexte(3, 1, "500"), QColor(Qt::black));
    EXPECT_EQ(CouleurTexte(4, 0, "500"), QColor(Qt::black));
}

TEST_F(TestListe, CopieDeLaSelection) {
    Importer(A + "450\r\n" + B + "0\r\n" + C + "0\r\n");
    auto* grille = form->Liste_Cavite;
    grille->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 4), true);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grille, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "100000\t200000\t450\t50\r\n100050\t200000\t0\t501\r\n");

    // The copy goes back into the grid as it came, a name holding a TAB and quotes included.
    Importer("\"Aven\tdu \"\"Loup\"\"\"\t100000\t200000\t450\r\n" + C + "0\r\n");
    EXPECT_EQ(Cellule(0, 1), "Aven\tdu \"Loup\"");
    grille->clearSelection();
    grille->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 3), true);
    QTest::keyClick(grille, Qt::Key_C, Qt::ControlModifier);
    Importer(QGuiApplication::clipboard()->text());
    EXPECT_EQ(Ligne(1), (QStringList{"Aven\tdu \"Loup\"", "100000", "200000", "450", "50"}));
    EXPECT_EQ(Ligne(2), (QStringList{"C", "100512,5", "200225", "0", "524"}));
}

namespace {
// The tooltip shown over a point of a view's viewport, or empty.
QString Bulle(QAbstractItemView& vue, const QPoint& position) {
    QToolTip::hideText();
    QHelpEvent evenement(QEvent::ToolTip, position, vue.viewport()->mapToGlobal(position));
    QApplication::sendEvent(vue.viewport(), &evenement);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
}  // namespace

TEST_F(TestListe, ColonnesElargiesEtTexteEntierEnBulle) {
    const QString nom = "Gouffre de la Combe Sauvine (entrée supérieure)";
    Importer(nom + "\t100000\t200000\t450\r\n\t100000\t200000\t450\r\n");
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* grille = form->Liste_Cavite;
    auto* entete = grille->findChild<QTableView*>("Entete");
    ASSERT_NE(entete, nullptr);

    // Nothing over an empty cell, the whole name over its cut cell, the header's caption over the header.
    EXPECT_EQ(Bulle(*grille, grille->visualRect(grille->model()->index(2, 0)).center()), "");
    EXPECT_EQ(Bulle(*grille, grille->visualRect(grille->model()->index(1, 0)).center()), nom);
    EXPECT_EQ(Bulle(*entete, entete->visualRect(grille->model()->index(0, 3)).center()), "Z /m");

    // Dragging the name column's edge in the header row widens it in the grid and the header alike; the
    // other columns keep the first width.
    const int bord = entete->columnViewportPosition(0) + entete->columnWidth(0);
    QTest::mousePress(entete->viewport(), Qt::LeftButton, {}, QPoint(bord, 10));
    QTest::mouseMove(entete->viewport(), QPoint(bord + 150, 10));
    QTest::mouseRelease(entete->viewport(), Qt::LeftButton, {}, QPoint(bord + 150, 10));
    EXPECT_EQ(grille->columnWidth(0), 64 + 150);
    EXPECT_EQ(entete->columnWidth(0), 64 + 150);
    EXPECT_EQ(entete->columnViewportPosition(1), grille->columnViewportPosition(1));
    EXPECT_EQ(grille->columnWidth(1), 64);

    // A press away from an edge changes nothing; a double click on an edge fits the column to its text.
    QTest::mousePress(entete->viewport(), Qt::LeftButton, {}, QPoint(bord + 150 + 30, 10));
    QTest::mouseMove(entete->viewport(), QPoint(bord + 150 + 90, 10));
    QTest::mouseRelease(entete->viewport(), Qt::LeftButton, {}, QPoint(bord + 150 + 90, 10));
    EXPECT_EQ(grille->columnWidth(1), 64);
    QTest::mouseDClick(entete->viewport(), Qt::LeftButton, {}, QPoint(entete->columnViewportPosition(1), 10));
    EXPECT_GE(grille->columnWidth(0), QFontMetrics(grille->font()).horizontalAdvance(nom));
}

TEST_F(TestListe, PourquoiChaqueValeurEtResume) {
    // The fixture country without its second tile's file.
    form = std::make_unique<TForm1>(ui);
    const QString fichier = CreerPays("sans_seconde", PaysEssai());
    ASSERT_TRUE(QFile::remove(DossierDalles(fichier) + "/TAB01.dem"));
    Charger(fichier);
    ASSERT_TRUE(form->Pays);
    EXPECT_FALSE(form->Resume_liste->isVisible());
    EXPECT_FALSE(form->statusBar()->isVisible());
    // Tall enough for every row beside the status line, which tells of the missing tile.
    form->resize(form->width(), 520);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    Importer(A + "450\r\n"                              // a value: 500 - 450
             "Absente\t115000\t200000\t300\r\n"         // in the tile without a file: 0 - 300
             "Dehors\t99999\t200000\t0\r\n"             // outside the country
             "Illisible\t100000\tdeux cents\t0\r\n");  // Y is not a number
    auto* grille = form->Liste_Cavite;
    EXPECT_EQ(Ligne(1), (QStringList{"A", "100000", "200000", "450", "50"}));
    EXPECT_EQ(Ligne(2), (QStringList{"Absente", "115000", "200000", "300", "-300"}));
    EXPECT_EQ(Cellule(4, 3), "");
    EXPECT_EQ(Cellule(4, 4), "");
    auto bulle = [&](int ligne) { return Bulle(*grille, grille->visualRect(grille->model()->index(ligne, 4)).center()); };
    EXPECT_EQ(bulle(1), "Altitude du modèle : 500 m, dalle TAA01.dem, interpolation bilinéaire");
    EXPECT_EQ(bulle(2), "Dalle absente : altitude 0 (fichier attendu : TAB01.dem)");
    EXPECT_EQ(bulle(3), "En dehors du pays choisi");
    EXPECT_EQ(bulle(4), "Y illisible : 'deux cents' n'est pas une valeur en virgule flottante correcte");

    // The row of the absent tile in grey, never red, though its value is over 100.
    const QImage image = grille->grab().toImage();
    const QRect cellule = RectangleCellule(*grille, 4, 2);
    const Teintes t = Compter(image, cellule);
    EXPECT_EQ(t.rouges, 0);
    EXPECT_EQ(t.noirs, 0);
    int gris = 0;
    for (int y = cellule.top(); y <= cellule.bottom(); ++y)
        for (int x = cellule.left(); x <= cellule.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            gris += c.red() == c.green() && c.green() == c.blue() && c.red() < 200;
        }
    EXPECT_GT(gris, 0);
    EXPECT_GT(Compter(image, RectangleCellule(*grille, 4, 1)).noirs, 0);

    // The summary under the grid, whole.
    EXPECT_TRUE(form->Resume_liste->isVisible());
    EXPECT_EQ(form->Resume_liste->text(), Ins("4 cavités~: 1 à 100~m près, 0 au-delà, 2 sans valeur (1 hors du pays, "
                                              "1 nombre illisible), 1 sur dalle absente. Erreur médiane~: 50~m."));
    EXPECT_LE(form->Resume_liste->heightForWidth(form->Resume_liste->width()), form->Resume_liste->height());
    EXPECT_LE(grille->geometry().bottom(), form->Resume_liste->geometry().top());

    // The rows keep their results for whoever reads the list (name, point, status, error).
    ASSERT_EQ(form->ResultatsListe.size(), 4u);
    EXPECT_EQ(form->ResultatsListe[1].Nom, "Absente");
    EXPECT_EQ(form->ResultatsListe[1].Statut, StatutVerification::DalleAbsente);
    EXPECT_DOUBLE_EQ(form->ResultatsListe[1].XModele, 115000);
}

// The summary shows whole under the grid, however long, wrapped at the window's width; the grid gives it room.
TEST_F(TestListe, ResumeEntierSousLaGrille) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QString liste;
    for (int i = 0; i < 6; ++i) liste += QStringLiteral("C%1\t200000\t100000\t500\r\n").arg(i);  // X and Y swapped
    Importer(liste);
    QCoreApplication::processEvents();
    auto* resume = form->Resume_liste;
    EXPECT_TRUE(resume->text().contains(QStringLiteral("les colonnes X et Y sont sans doute permutées.")))
        << resume->text().toStdString();
    EXPECT_EQ(resume->text(), resume->Complet());
    EXPECT_GE(resume->height(), resume->heightForWidth(resume->width()));
    EXPECT_GT(resume->height(), resume->fontMetrics().lineSpacing());  // more than one line at this width
    EXPECT_LE(form->Liste_Cavite->geometry().bottom(), resume->geometry().top());
    EXPECT_LE(resume->geometry().bottom(), form->centralWidget()->height());
    // The window grew so that the grid keeps its header row and three rows beside the long summary.
    EXPECT_GE(form->Liste_Cavite->height(), 4 * 24 + 4);
    // No line begins with the colon: it is bound to the word before it.
    EXPECT_FALSE(resume->text().contains(QStringLiteral(" :")));
}
