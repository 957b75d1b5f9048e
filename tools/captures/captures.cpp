// Screenshots of the program for docs/screenshots/: every kind of box with a long text, the coordinate
// dialog with its list open, the cave grid with a long name, the explained list, a register file's
// columns dialog and the register sorted by its error, and the window "Fabriquer un pays" after it made
// a country. It runs the real
// windows and boxes on an X display with a window manager (scripts/captures.sh), so that frames and
// captions show, and grabs each from the screen.
//
// Usage: captures DESTINATION COUNTRY.ctp LIST.txt
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <QToolTip>
#include <cstdio>
#include <functional>

#include "coordinates/projections.h"
#include "interaction/interaction.h"
#include "platform/registre.h"
#include "terrain/terrain_model.h"
#include "ui/fabriquer_pays.h"
#include "ui/grille_cavites.h"
#include "ui/principale.h"

namespace {

QString Destination;

// The real boxes and dialogs, with the country's file and folder chosen in the user's place.
class InteractionCaptures : public InteractionQt {
public:
    QString Fichier, Registre;
    std::optional<QString> ChoisirFichier(QWidget*, const QString& titre, const QString&, const QString&) override {
        return titre == QStringLiteral("Ouvrir une liste") ? Registre : Fichier;
    }
    std::optional<QString> ChoisirDossier(QWidget*, const QString&) override { return QFileInfo(Fichier).path(); }
};

// Lets the window manager and the toolkit draw for a moment.
void Attendre(int ms) {
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
}

// Saves the part of the screen around that rectangle (in screen coordinates), frames included, and around
// the tooltips and pop-up lists shown over it.
void Capturer(const QString& nom, QRect zone) {
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (fenetre->isVisible() && (fenetre->windowType() == Qt::ToolTip || fenetre->windowType() == Qt::Popup))
            zone |= fenetre->frameGeometry();
    zone.adjust(-12, -12, 12, 12);
    QScreen* ecran = QGuiApplication::primaryScreen();
    zone = zone.intersected(ecran->geometry());
    const QPixmap image = ecran->grabWindow(0, zone.x(), zone.y(), zone.width(), zone.height());
    const QString chemin = Destination + "/" + nom;
    if (!image.save(chemin)) std::fprintf(stderr, "impossible d'écrire %s\n", qPrintable(chemin));
    else std::printf("%s\n", qPrintable(chemin));
}

// Runs what shows a modal box, captures the box once it is framed, then presses its button.
void CapturerBoite(const QString& nom, const std::function<void()>& montrer) {
    QTimer::singleShot(1200, [nom] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite) {
            std::fprintf(stderr, "%s : pas de boîte\n", qPrintable(nom));
            return;
        }
        Capturer(nom, boite->frameGeometry());
        boite->buttons().value(0)->click();
    });
    montrer();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(TitreApplication);
    if (argc != 4) {
        std::fprintf(stderr, "Usage : %s DESTINATION PAYS.ctp LISTE.txt\n", argv[0]);
        return 2;
    }
    Destination = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Destination);
    QFile fichierListe(QString::fromLocal8Bit(argv[3]));
    if (!fichierListe.open(QIODevice::ReadOnly)) return 1;
    const QString liste = QString::fromUtf8(fichierListe.readAll());

    // A registry of its own, listing systems with long names, and no converter installed.
    QTemporaryDir registre;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registre.path());
    CleRegistre::Ecrire(OrganisationConvertisseur, ApplicationConvertisseur, GroupeConvertisseur,
                        {{"LAMB93", "Lambert 93,1"},
                         {"CC49", "RGF93 / CC49 (Lambert conique conforme zone 9),1"},
                         {"UTM32N", "UTM fuseau 32 Nord (WGS 84),1"},
                         {"WGS84", "WGS 84 (GPS),0"}});

    InteractionCaptures interaction;
    interaction.Fichier = QString::fromLocal8Bit(argv[2]);
    TForm1 form(interaction);
    TChoix_projection choix(interaction, nullptr, "/nonexistent");
    form.DefinirChoixProjection(&choix);
    form.show();
    Attendre(1000);
    if (!form.Pays) return 1;

    // The boxes, each from what the user does to get it.
    CapturerBoite("boite_resultat.png", [&] {
        form.CX->setText("874500");
        form.CY->setText("2519350");
        form.Button2->click();
    });
    CapturerBoite("boite_erreur_nombre.png", [&] {
        form.CX->setText("12,5");
        form.Button2->click();
    });
    form.CX->setText("874500");
    CapturerBoite("boite_convertisseur_absent.png", [&] { form.Identiques1->trigger(); });
    CapturerBoite("boite_avertissement.png", [&] {
        QGuiApplication::clipboard()->clear();
        form.Button3->click();
    });
    CapturerBoite("boite_erreur_chemin.png", [&] {
        interaction.RapportErreur(TexteRapport(
            "Fichier d'altitude illisible : /home/speleo/Documents/Registres des cavités/Modèles numériques "
            "de terrain/Luxembourg 50 m/dalles/LUXAB03.dem"));
    });

    // The coordinate dialog with its list open.
    choix.DefinitionModele = form.Pays->Definition();
    choix.LireCatalogue();
    TCoordSystem points;
    choix.Preparer(points, QStringLiteral("Points à tester"));
    choix.Systeme->setCurrentIndex(2);
    choix.show();
    Attendre(700);
    Capturer("dialogue_projete.png", choix.frameGeometry());
    choix.Systeme->setCurrentIndex(4);
    Attendre(300);
    Capturer("dialogue_geographique.png", choix.frameGeometry());
    choix.Systeme->showPopup();
    Attendre(700);
    Capturer("dialogue_liste_ouverte.png", choix.frameGeometry());
    choix.Systeme->hidePopup();
    choix.hide();

    // The checked list, a long name's whole text in its tooltip.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("Gouffre de la Combe Sauvine (entrée supérieure du réseau)\t864663,2\t2545676,3\t339\r\n") + liste);
    form.Button3->click();
    form.resize(form.width(), 520);
    Attendre(700);
    TGrilleCavites* grille = form.Liste_Cavite;
    const QRect cellule = grille->visualRect(grille->model()->index(1, 0));
    QToolTip::showText(grille->viewport()->mapToGlobal(cellule.center()), grille->Cellule(0, 1), grille->viewport());
    Attendre(700);
    Capturer("grille_nom_long.png", form.frameGeometry());
    QToolTip::hideText();

    // The explained list: a row of each kind, the summary under the grid, the reason of a row in its tooltip.
    const TPays& pays = *form.Pays;
    QString lignes = QStringLiteral("Grotte inversée\t2545676,3\t864663,2\t339\r\n");
    for (int32_t k = 0; k < pays.NbColonnes * 7 && k < MaxDalles; ++k) {
        if (pays.DallePresente[static_cast<size_t>(k)]) continue;
        const int c = k % pays.NbColonnes, r = k / pays.NbColonnes;
        lignes += QStringLiteral("Aven sans dalle\t%1\t%2\t412\r\n")
                      .arg(pays.XMin + (c * CoteCarre + 128) * pays.Pas)
                      .arg(pays.YMin + (r * CoteCarre + 128) * pays.Pas);
        break;
    }
    lignes += QStringLiteral("Puits hors carte\t%1\t%2\t300\r\n").arg(pays.XMin - 5000).arg(pays.YMin + 1000);
    lignes += QStringLiteral("Trou mal saisi\t874 5OO\t2519350\t289\r\n");
    QGuiApplication::clipboard()->setText(lignes + liste);
    form.Button3->click();
    Attendre(700);
    const QRect erreur = grille->visualRect(grille->model()->index(1, 4));
    QToolTip::showText(grille->viewport()->mapToGlobal(erreur.center()),
                       grille->item(1, 4)->toolTip(), grille->viewport());
    Attendre(700);
    Capturer("liste_expliquee.png", form.frameGeometry());
    QToolTip::hideText();

    // A register copied from a spreadsheet with its title line and X and Y swapped: the summary names the
    // likely mistake, a selected block shows in the selection's colours, the rows are numbered.
    QString inversee = QStringLiteral("Nom\tX\tY\tZ\n");
    for (const QString& ligne : liste.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        QStringList champs = ligne.split(u'\t');
        if (champs.size() >= 3) champs.swapItemsAt(1, 2);
        inversee += champs.join(u'\t') + u'\n';
    }
    QGuiApplication::clipboard()->setText(inversee);
    form.Button3->click();
    grille->setCurrentCell(2, 1);
    grille->setRangeSelected(QTableWidgetSelectionRange(2, 1, 4, 3), true);
    grille->setFocus();
    Attendre(700);
    Capturer("liste_diagnostic.png", form.frameGeometry());
    // The club's register file (registre.csv beside the list): the dialog "Colonnes de la liste" as it
    // opens, then the checked register sorted by the error, the largest first.
    interaction.Registre = QFileInfo(QString::fromLocal8Bit(argv[3])).absolutePath() + "/registre.csv";
    if (QFileInfo::exists(interaction.Registre)) {
        QTimer::singleShot(1200, [] {
            QWidget* dialogue = QApplication::activeModalWidget();
            if (!dialogue) return;
            Capturer("colonnes_liste.png", dialogue->frameGeometry());
            if (auto* ok = dialogue->findChild<QPushButton*>("OKBtn")) ok->click();
        });
        form.OuvrirListe1->trigger();
        form.resize(560, 460);
        form.TrierPar(4);
        form.TrierPar(4);
        grille->setColumnWidth(0, 170);
        Attendre(700);
        Capturer("registre_trie.png", form.frameGeometry());
    }
    // "Fabriquer un pays" once it has made a country from the demo's raster (beside the cave list).
    QTemporaryDir fabrication;
    TFabriquerPays fabriquer(interaction, &form);
    fabriquer.show();
    fabriquer.AjouterSources({QFileInfo(QString::fromLocal8Bit(argv[3])).absolutePath() + "/elev_lux.tif"});
    fabriquer.Destination->setText(fabrication.filePath("Luxembourg 50 m"));
    fabriquer.Prefixe->setText("LUX");
    fabriquer.Pas->setValue(50);
    fabriquer.Nom->setText("Luxembourg");
    Attendre(1500);
    fabriquer.Fabriquer->click();
    for (int attente = 0; attente < 120 && !fabriquer.OuvrirPays->isEnabled(); ++attente) Attendre(500);
    Attendre(500);
    Capturer("fabriquer_pays.png", fabriquer.frameGeometry());
    return 0;
}
