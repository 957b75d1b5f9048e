// The cave list: reading the clipboard's text into the grid, the check, the drawing and the copy-back.
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTableView>
#include <QTest>

#include "fenetre_essai.h"
#include "platform/natif.h"
#include "ui/dessin_cellules.h"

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

TEST_F(TestListe, LectureDuTexte) {
    struct Cas {
        const char* nom;
        QString texte;
        std::vector<QStringList> lignes;  // rows 1, 2, ... as the grid shows them afterwards
    };
    const Cas cas[] = {
        {"une ligne CR LF", "Gouffre A\t100512,5\t200225\t500\r\n",
         {{"Gouffre A", "100512.5", "200225", "500", "24"}, {"", "", "", "", ""}}},
        {"virgules", "Trou, le\t100000\t200000\t400\r\n", {{"Trou. le", "100000", "200000", "400", "100"}}},
        {"cinq champs", A + "450\tnote\r\n" + B + "0\r\n",
         {{"A", "100000", "200000", "450", "50"}, {"B", "100050", "200000", "0", "501"}}},
        // The third field ends at CR; Z runs from the LF to the next TAB; the rest of that line is skipped.
        {"trois champs", "A\t100000\t200000\r\n" + B + "10\r\n", {{"A", "100000", "200000", "B", ""}, {"", "", "", "", ""}}},
        // LF doesn't end a field: Z runs on into the next line's name. Where the system's clipboard hands its
        // CR LF line ends over as LF alone, a lone LF is such a line end.
        {"LF seul", A + "450\n" + B + "0\n",
         PressePapiersSansRetourChariot
             ? std::vector<QStringList>{{"A", "100000", "200000", "450", "50"}, {"B", "100050", "200000", "0", "501"}}
             : std::vector<QStringList>{{"A", "100000", "200000", "450B", ""}, {"", "", "", "", ""}}},
        {"sans fin de ligne", A + "450\r\n" + B + "1",
         {{"A", "100000", "200000", "450", "50"}, {"B", "100050", "200000", "1", "500"}}},
        {"texte vide", "", {{"", "", "", "", ""}}},
        {"accents", "Aven de l'Été\t100000\t200000\t-7\r\n", {{"Aven de l'Été", "100000", "200000", "-7", "507"}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        form = std::make_unique<TForm1>(ui);
        ChargerPaysEssai();
        Importer(c.texte);
        EXPECT_TRUE(ui.Avertissements.isEmpty());
        EXPECT_EQ(form->Liste_Cavite->rowCount(), 5);
        for (size_t i = 0; i < c.lignes.size(); ++i) EXPECT_EQ(Ligne(static_cast<int>(i) + 1), c.lignes[i]) << i + 1;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(TestListe, LigneVideFinaleEtLignesAjoutees) {
    Importer(A + "450\r\n" + B + "0\r\n" + C + "0\r\n" + A + "0\r\n" + B + "0\r\n\r\n");
    ASSERT_EQ(form->Liste_Cavite->rowCount(), 7);
    EXPECT_EQ(Ligne(5), (QStringList{"B", "100050", "200000", "0", "501"}));
    EXPECT_EQ(Ligne(6), (QStringList{"", "", "", "", ""}));
}

TEST_F(TestListe, UneListeCourteApresUneLongue) {
    QString longue;
    for (int i = 1; i <= 10; ++i) longue += QStringLiteral("L%1\t100512.5\t200225\t0\r\n").arg(i);
    Importer(longue);
    ASSERT_EQ(form->Liste_Cavite->rowCount(), 11);
    EXPECT_EQ(Cellule(4, 10), "524");

    // Nearest grid point this time: the rows left from the first list are checked again.
    form->Lineaire->setChecked(false);
    Importer(A + "450\r\n" + B + "0\r\n" + C + "0\r\n");
    EXPECT_EQ(form->Liste_Cavite->rowCount(), 11);
    EXPECT_EQ(Ligne(3), (QStringList{"C", "100512.5", "200225", "0", "522"}));
    EXPECT_EQ(Ligne(4), (QStringList{"L4", "100512.5", "200225", "0", "522"}));
    EXPECT_EQ(Ligne(10), (QStringList{"L10", "100512.5", "200225", "0", "522"}));
}

TEST_F(TestListe, UneLigneQuiEchoueNeGardePasLAncienneErreur) {
    Importer(A + "450\r\n" + B + "0\r\n" + C + "0\r\n" + A + "0\r\n");
    EXPECT_EQ(Cellule(4, 4), "500");
    // Outside the extent, Z not whole, X not a number, the error out of the 32-bit range: no value.
    Importer("Dehors\t99999\t200000\t0\r\nD\t100000\t200000\t850.5\r\nE\tx\t200000\t0\r\n"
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
    EXPECT_EQ(Ligne(2), (QStringList{"C", "100512.5", "200225", "0", "522"}));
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
    EXPECT_EQ(Cellule(0, 1), nom);  // nothing imported
    EXPECT_EQ(Cellule(4, 1), "100");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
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

    const bool rouge[] = {false, false, true, true};
    for (int ligne = 1; ligne <= 4; ++ligne) {
        const QRect cellule = RectangleCellule(*grille, 4, ligne);
        const Teintes t = Compter(image, cellule);
        EXPECT_EQ(t.rouges > 0, rouge[ligne - 1]) << ligne;
        EXPECT_EQ(t.noirs > 0, !rouge[ligne - 1]) << ligne;
        // White fill, even where the cell is selected.
        EXPECT_EQ(image.pixelColor(cellule.right() - 2, cellule.bottom() - 2), QColor(Qt::white)) << ligne;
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

    // The copy goes back into the grid as it came.
    grille->clearSelection();
    grille->setRangeSelected(QTableWidgetSelectionRange(3, 0, 3, 3), true);
    QTest::keyClick(grille, Qt::Key_C, Qt::ControlModifier);
    Importer(QGuiApplication::clipboard()->text());
    EXPECT_EQ(Ligne(1), (QStringList{"C", "100512.5", "200225", "0", "524"}));
}
