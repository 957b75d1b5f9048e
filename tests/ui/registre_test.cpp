// Registers as files in the main window: opened through "Ouvrir une liste ...", their columns chosen in
// "Colonnes de la liste" by the scripted user, checked, saved and read back, GPS points converted; a paste
// with more columns asks the same; "Nouvelle liste".
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "classeurs/fichier_liste.h"
#include "coordinates/zones_voisines.h"
#include "fenetre_essai.h"
#include "ui/colonnes_liste.h"
#include "ui/ligne_resume.h"

namespace {
// A register with its commune first; altitudes (Linéariser ticked): A 500, B 501.
const std::vector<std::vector<std::string>> Registre = {
    {"Commune", "Cavité", "Est", "Nord", "Alt"},
    {"Berdorf", "A", "100000", "200000", "450"},
    {"Consdorf", "B", "100050,0", "200000", "0"},
};

// Reads the dialog's proposal into propose, then picks the columns (Nom, X, Y, Z) and confirms.
InteractionTest::Script Colonnes(TChoixColonnes* propose, std::optional<TChoixColonnes> choix = std::nullopt) {
    return InteractionTest::Puis(
        [propose, choix](QDialog& d) {
            auto& dialogue = dynamic_cast<TColonnesListe&>(d);
            if (propose) *propose = dialogue.Choix();
            if (!choix) return;
            const int valeurs[] = {choix->Nom, choix->X, choix->Y, choix->Z};
            QComboBox* listes[] = {dialogue.ColonneNom, dialogue.ColonneX, dialogue.ColonneY, dialogue.ColonneZ};
            for (int k = 0; k < 4; ++k) listes[k]->setCurrentIndex(listes[k]->findData(valeurs[k]));
        },
        InteractionTest::Cliquer("OKBtn"));
}
}  // namespace

class TestRegistre : public TestFenetre {
protected:
    void SetUp() override {
        TestFenetre::SetUp();
        ChargerPaysEssai();
    }
    QString Chemin(const QString& nom) { return dossier.filePath(nom); }
    QTemporaryDir dossier;
};

TEST_F(TestRegistre, OuvrirChoisirEnregistrerRelire) {
    for (const char* ext : {"ods", "xlsx", "csv"}) {
        SCOPED_TRACE(ext);
        form = std::make_unique<TForm1>(ui);
        ChargerPaysEssai();
        const QString source = Chemin(QStringLiteral("registre.%1").arg(ext));
        EcrireFichierListe(source.toStdString(), Registre, 1, 4);
        ui.ReponsesFichier.push_back(source);
        TChoixColonnes propose;
        ui.ReponsesDialogue.push_back(Colonnes(&propose));
        form->OuvrirListe1->trigger();
        ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
        // Proposed from the titles; the commune is kept for the export.
        EXPECT_EQ(propose, (TChoixColonnes{1, 2, 3, 4}));
        ASSERT_EQ(form->Liste_Cavite->rowCount(), 3);
        EXPECT_EQ(Cellule(0, 1), "A");
        EXPECT_EQ(Cellule(4, 1), "50");
        EXPECT_EQ(Cellule(5, 1), "500");
        EXPECT_EQ(Cellule(4, 2), "501");
        EXPECT_EQ(Cellule(5, 2), "501");

        // Saved as a French CSV and read back: every source column, then the results.
        const QString sortie = Chemin(QStringLiteral("sortie-%1.csv").arg(ext));
        ui.ReponsesEnregistrement.push_back(sortie);
        form->EnregistrerListe1->trigger();
        ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
        const TTableauListe relu = LireFichierListe(sortie.toStdString());
        EXPECT_EQ(relu.Titres, (std::vector<std::string>{"Commune", "Cavité", "Est", "Nord", "Alt", "Alt. modèle",
                                                         "Erreur /m", "Remarque"}));
        ASSERT_EQ(relu.Lignes.size(), 2u);
        EXPECT_EQ(relu.Lignes[0][0], "Berdorf");
        EXPECT_EQ(relu.Lignes[0][5], "500");
        EXPECT_EQ(relu.Lignes[0][6], "50");
    }
    // The next register of the same titles gets the choice made last, a cancelled dialog changes nothing.
    ui.ReponsesFichier.push_back(Chemin("registre.csv"));
    ui.ReponsesDialogue.push_back(Colonnes(nullptr, TChoixColonnes{0, 2, 3, -1}));
    form->OuvrirListe1->trigger();
    EXPECT_EQ(Cellule(0, 1), "Berdorf");
    EXPECT_EQ(Cellule(4, 1), "");
    ui.ReponsesFichier.push_back(Chemin("registre.csv"));
    TChoixColonnes propose;
    ui.ReponsesDialogue.push_back(InteractionTest::Puis(
        [&](QDialog& d) { propose = dynamic_cast<TColonnesListe&>(d).Choix(); }, InteractionTest::Annuler()));
    form->OuvrirListe1->trigger();
    EXPECT_EQ(propose, (TChoixColonnes{0, 2, 3, -1}));
    EXPECT_EQ(Cellule(0, 1), "Berdorf");

    // A file no driver reads: the message names it, the list stays.
    ui.ReponsesFichier.push_back(Chemin("faux.ods"));
    QFile faux(Chemin("faux.ods"));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("rien");
    faux.close();
    form->OuvrirListe1->trigger();
    ASSERT_EQ(ui.Rapports.size(), 1);
    EXPECT_TRUE(ui.Rapports[0].startsWith("« faux.ods » : format non reconnu")) << ui.Rapports[0].toStdString();
    EXPECT_EQ(Cellule(0, 1), "Berdorf");

    // "Nouvelle liste": the five rows of the start, nothing to save.
    form->NouvelleListe1->trigger();
    EXPECT_EQ(form->Liste_Cavite->rowCount(), 5);
    EXPECT_EQ(Cellule(0, 1), "");
    EXPECT_TRUE(form->LignesListe.empty());
    EXPECT_TRUE(form->Resume_liste->isHidden());
    form->EnregistrerListe1->trigger();
    EXPECT_TRUE(ui.Messages.last().startsWith("Aucune liste à enregistrer"));
}

TEST_F(TestRegistre, CollageDeCinqColonnes) {
    QGuiApplication::clipboard()->setText("Commune\tNom\tX\tY\tZ\r\nBerdorf\tA\t100000\t200000\t450\r\n");
    TChoixColonnes propose;
    ui.ReponsesDialogue.push_back(Colonnes(&propose));
    form->Button3->click();
    EXPECT_EQ(propose, (TChoixColonnes{1, 2, 3, 4}));
    EXPECT_EQ(Ligne(1), (QStringList{"A", "100000", "200000", "450", "50"}));
    EXPECT_EQ(ui.Journal.back().texte, "Colonnes_liste");
}

TEST_F(TestRegistre, PointsGpsConvertisDepuisWgs84) {
    // Two grid points of the fixture country (altitudes 580 and 581), in WGS 84 through the same conversion.
    const TConversionWgs84 wgs84 = ConversionWgs84(form->Pays->Definition());
    ASSERT_TRUE(wgs84.VersWgs84);
    double lonA = 101000, latA = 201000, lonB = 101050, latB = 201000;
    ASSERT_TRUE(wgs84.VersWgs84(lonA, latA));
    ASSERT_TRUE(wgs84.VersWgs84(lonB, latB));
    const QString gpx = Chemin("points.gpx");
    const double points[][2] = {{lonA, latA}, {lonB, latB}};
    EcrireFichierListe(gpx.toStdString(), {{"Nom", "Z"}, {"A", "450"}, {"B", "0"}}, 0, 1,
                       [&](size_t i, double& lon, double& lat) {
                           lon = points[i][0];
                           lat = points[i][1];
                           return true;
                       });
    ui.ReponsesFichier.push_back(gpx);
    TChoixColonnes propose;
    ui.ReponsesDialogue.push_back(Colonnes(&propose));
    form->OuvrirListe1->trigger();
    ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
    EXPECT_EQ(propose, (TChoixColonnes{0, 1, 2, 3}));
    // In identical mode, converted for this list only; the summary says so.
    EXPECT_TRUE(form->Identiques1->isChecked());
    EXPECT_EQ(Cellule(4, 1), "130") << form->Liste_Cavite->item(1, 4)->toolTip().toStdString();
    EXPECT_EQ(Cellule(4, 2), "581");
    EXPECT_TRUE(form->Resume_liste->text().contains("WGS 84")) << form->Resume_liste->text().toStdString();

    // Saved back as GPX: the same places.
    const QString sortie = Chemin("sortie.gpx");
    ui.ReponsesEnregistrement.push_back(sortie);
    form->EnregistrerListe1->trigger();
    ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
    const TTableauListe relu = LireFichierListe(sortie.toStdString());
    ASSERT_EQ(relu.Lignes.size(), 2u);
    EXPECT_EQ(relu.Lignes[0][0], "A");
    EXPECT_NEAR(std::stod(relu.Lignes[0][1]), lonA, 1e-9);
    EXPECT_NEAR(std::stod(relu.Lignes[0][2]), latA, 1e-9);
    EXPECT_EQ(relu.Lignes[0][3], "450");
}

TEST_F(TestRegistre, TriFiltreEtRecherche) {
    // Errors: Dehors none, B 501, A -100, C 524 - 1000 = -476, D on Z unreadable.
    QGuiApplication::clipboard()->setText("Dehors\t99000\t200000\t0\r\nB\t100050\t200000\t0\r\nA\t100000\t200000\t600\r\n"
                                          "C\t100512,5\t200225\t1000\r\nD\t100000\t200000\tz\r\n");
    form->Button3->click();
    auto noms = [this] {
        QStringList n;
        for (int ligne = 1; ligne < form->Liste_Cavite->rowCount(); ++ligne)
            if (!form->Liste_Cavite->isRowHidden(ligne)) n << Cellule(0, ligne) + ":" + Cellule(4, ligne);
        return n;
    };
    auto cliquerTitre = [this](int colonne) {
        auto* entete = form->Liste_Cavite->findChild<QTableView*>("Entete");
        const QRect titre = entete->visualRect(entete->model()->index(0, colonne));
        QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, titre.center());
    };
    // The error by magnitude, the rows without a value last; again, reversed.
    cliquerTitre(4);
    EXPECT_EQ(noms(), (QStringList{"A:-100", "C:-476", "B:501", "Dehors:", "D:"}));
    cliquerTitre(4);
    EXPECT_EQ(noms(), (QStringList{"B:501", "C:-476", "A:-100", "Dehors:", "D:"}));
    // Each row keeps its own explanation and the export its source order.
    EXPECT_TRUE(form->Liste_Cavite->item(1, 4)->toolTip().contains("Altitude du modèle : 501"));
    const auto lignes = LignesExport(form->TableauListe(), form->ResultatsListe, nullptr);
    EXPECT_EQ(lignes[1][0], "Dehors");
    cliquerTitre(0);
    EXPECT_EQ(noms(), (QStringList{"A:-100", "B:501", "C:-476", "D:", "Dehors:"}));

    // Only the errors beyond 100 m, and back; the copy leaves the hidden rows out.
    form->SeulementErreurs1->trigger();
    EXPECT_EQ(noms(), (QStringList{"B:501", "C:-476"}));
    form->Liste_Cavite->selectAll();
    form->Liste_Cavite->CopierSelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text().count("\r\n"), 3);
    // Saved in the order shown: the rows shown only, as the grid lists them.
    const QString affiche = Chemin("affiche.csv");
    ui.ReponsesEnregistrement.push_back(affiche);
    form->EnregistrerAffiche1->trigger();
    const TTableauListe relu = LireFichierListe(affiche.toStdString());
    ASSERT_EQ(relu.Lignes.size(), 2u);
    EXPECT_EQ(relu.Lignes[0][0], "B");
    EXPECT_EQ(relu.Lignes[1][0], "C");
    form->SeulementErreurs1->trigger();
    EXPECT_EQ(noms().size(), 5);

    // Ctrl+F selects the next cave whose name holds the text; a name not shown is told.
    auto chercher = [this](const QString& texte) {
        ui.ReponsesDialogue.push_back(InteractionTest::Puis(
            [texte](QDialog& d) { d.findChild<QLineEdit*>("Nom")->setText(texte); }, InteractionTest::Cliquer("OKBtn")));
        form->ChercherCavite1->trigger();
    };
    chercher("c");
    EXPECT_EQ(Cellule(0, form->Liste_Cavite->currentRow()), "C");
    chercher("hors");
    EXPECT_EQ(Cellule(0, form->Liste_Cavite->currentRow()), "Dehors");
    chercher("Z");
    EXPECT_EQ(ui.Messages.last(), "Aucune cavité affichée ne s'appelle « Z ».");
}

TEST_F(TestRegistre, AutreFeuille) {
    // Two layers: the dialog proposes the first, the user picks the second, whose caves are then read.
    QFile kml(Chemin("deux.kml"));
    ASSERT_TRUE(kml.open(QIODevice::WriteOnly));
    kml.write(R"(<?xml version="1.0" encoding="UTF-8"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document>
<Folder><name>Vallée</name><Placemark><name>Premier</name><Point><coordinates>6.1,49.6</coordinates></Point></Placemark></Folder>
<Folder><name>Plateau</name><Placemark><name>Second</name><Point><coordinates>6.2,49.7</coordinates></Point></Placemark>
<Placemark><name>Troisième</name><Point><coordinates>6.3,49.8</coordinates></Point></Placemark></Folder></Document></kml>)");
    kml.close();
    ui.ReponsesFichier.push_back(Chemin("deux.kml"));
    QStringList feuilles;
    ui.ReponsesDialogue.push_back(InteractionTest::Puis(
        [&](QDialog& d) {
            auto& dialogue = dynamic_cast<TColonnesListe&>(d);
            ASSERT_NE(dialogue.Feuille, nullptr);
            for (int k = 0; k < dialogue.Feuille->count(); ++k) feuilles << dialogue.Feuille->itemText(k);
            dialogue.Feuille->setCurrentIndex(1);
        },
        InteractionTest::Cliquer("OKBtn")));
    form->OuvrirListe1->trigger();
    ASSERT_TRUE(ui.Rapports.isEmpty()) << ui.Rapports.join('\n').toStdString();
    EXPECT_EQ(feuilles, (QStringList{"Vallée", "Plateau"}));
    ASSERT_EQ(form->LignesListe.size(), 2u);
    EXPECT_EQ(Cellule(0, 1), "Second");
    EXPECT_EQ(Cellule(0, 2), "Troisième");
}
