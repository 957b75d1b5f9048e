/*
 * Drives the main window: loads a country and its tiles, answers point queries and checks a list
 * of caves against the terrain model. LignesListe and ResultatsListe stay in the order of the
 * source, and ordre_ maps the grid's rows to them, so sorting, filtering, searching, the map and
 * the export in displayed order go through it. numeroPays_ changes with the country, which tells
 * the map and the cached zones to follow. In the converted mode, points pass from SystemePoints to
 * SystemeModele before the model is asked.
 */
#include "ui/principale.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QTableWidgetItem>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "classeurs/fichier_liste.h"
#include "coordinates/geodesie.h"
#include "coordinates/geoide.h"
#include "coordinates/zones_voisines.h"
#include "interaction/interaction.h"
#include "platform/natif.h"
#include "runtime/angles.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/nombres_francais.h"
#include "runtime/texte.h"
#include "terrain/terrain_model.h"
#include "ui/a_propos.h"
#include "ui/aide.h"
#include "ui/carte.h"
#include "ui/colonnes_liste.h"
#include "ui/dessin_cellules.h"
#include "ui/fabriquer_pays.h"
#include "ui/grille_cavites.h"
#include "ui/ligne_etat.h"
#include "ui/ligne_resume.h"

namespace {
// The grid's top edge, and what the outer height exceeds the grid's height by.
constexpr int HautGrille = 189;
// Taken from HauteurExterieure, not from the client area's height: it is HautGrille plus 46, so
// HauteurCadre has to give those 46 pixels back for the grid to end at the client area's bottom
// edge.
constexpr int MargeGrille = 235;
// Around the list's summary under the grid.
constexpr int MargeResume = 3;
// The grid's least height beside a long summary: its header row and three rows.
constexpr int HauteurGrilleMin = 4 * 24 + 4;

std::string VersUtf8(const QString& texte) { return texte.toStdString(); }

// Where this system's installation puts the guide, among its places.
#ifdef _WIN32
constexpr qsizetype GuideInstalle = 0;
#else
constexpr qsizetype GuideInstalle = 1;
#endif

// The hourglass for as long as it lives, even when the import fails half-way.
struct CurseurOccupe {
    CurseurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QApplication::restoreOverrideCursor(); }
    // Override cursors are stacked, one restore for each set: a copy would restore once too often
    // and could take away another object's hourglass.
    CurseurOccupe(const CurseurOccupe&) = delete;
    CurseurOccupe& operator=(const CurseurOccupe&) = delete;
};

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, int gauche, int haut) {
    auto* etiquette = new QLabel(texte, parent);
    etiquette->setObjectName(QString::fromLatin1(nom));
    // Captions as they stand: a projection name that looks like markup isn't rendered as such.
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->move(gauche, haut);
    etiquette->adjustSize();
    return etiquette;
}

// The field starts at "0", so a coordinate or an offset that nobody typed still reads as a number.
QLineEdit* Champ(QWidget* parent, const char* nom, const QRect& bornes) {
    auto* champ = new QLineEdit(QStringLiteral("0"), parent);
    champ->setObjectName(QString::fromLatin1(nom));
    champ->setGeometry(bornes);
    return champ;
}

// These labels are placed by hand, outside any layout, so nothing else would widen them for a
// longer text, which would then be cut.
void DefinirTexte(QLabel* etiquette, const QString& texte) {
    etiquette->setText(texte);
    etiquette->adjustSize();
}
}  // namespace

TForm1::TForm1(Interaction& interaction, QWidget* parent) : QMainWindow(parent), interaction_(interaction) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Calcul d'altitude"));
    // The form's 11-pixel font, in the platform's own sans-serif face.
    QFont police = font();
    police.setPixelSize(11);
    setFont(police);

    CreerMenu();
    CreerControles();
    // The menu bar takes the height it needs at the window's width, which some styles make larger than its
    // size hint.
    resize(LargeurClient, HauteurClient + MainMenu1->heightForWidth(LargeurClient));
    move(192, 107);
    // Comes last: it writes into the grid and the labels and reads the check mark of "Identiques",
    // all of which the calls above create.
    FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::CreerMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Gives the action back, so that adding an entry, naming it and keeping its pointer fit in one
    // expression.
    auto nommer = [](QAction* action, const char* nom) {
        action->setObjectName(QString::fromLatin1(nom));
        return action;
    };

    Fichier1 = MainMenu1->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    nommer(Fichier1->menuAction(), "Fichier1");
    Pays1 = nommer(Fichier1->addAction(QStringLiteral("&Pays ...")), "Pays1");
    Carte1 = nommer(Fichier1->addAction(QStringLiteral("&Carte ...")), "Carte1");
    // Stays grey until ActiverRequetes finds a country to show.
    Carte1->setEnabled(false);
    FabriquerPays1 = nommer(Fichier1->addAction(QStringLiteral("&Fabriquer un pays ...")), "FabriquerPays1");
    Fichier1->addSeparator();
    NouvelleListe1 = nommer(Fichier1->addAction(QStringLiteral("&Nouvelle liste")), "NouvelleListe1");
    OuvrirListe1 = nommer(Fichier1->addAction(QStringLiteral("&Ouvrir une liste ...")), "OuvrirListe1");
    OuvrirListe1->setShortcut(QKeySequence::Open);
    EnregistrerListe1 =
        nommer(Fichier1->addAction(QStringLiteral("&Enregistrer les résultats ...")), "EnregistrerListe1");
    EnregistrerListe1->setShortcut(QKeySequence::Save);
    EnregistrerAffiche1 = nommer(Fichier1->addAction(QStringLiteral("Enregistrer les résultats dans l'ordre &affiché ...")),
                                 "EnregistrerAffiche1");
    N1 = nommer(Fichier1->addSeparator(), "N1");
    Quitter1 = nommer(Fichier1->addAction(QStringLiteral("&Quitter")), "Quitter1");

    // "Affichage": the rows the grid shows, and finding a cave in it.
    Affichage1 = MainMenu1->addMenu(QStringLiteral("Affic&hage"));
    Affichage1->setObjectName(QStringLiteral("Affichage1"));
    nommer(Affichage1->menuAction(), "Affichage1");
    SeulementErreurs1 = nommer(Affichage1->addAction(QStringLiteral("&Seulement les erreurs de plus de 100 m")),
                               "SeulementErreurs1");
    SeulementErreurs1->setCheckable(true);
    ChercherCavite1 = nommer(Affichage1->addAction(QStringLiteral("&Chercher une cavité ...")), "ChercherCavite1");
    ChercherCavite1->setShortcut(QKeySequence::Find);
    // The entries are connected to triggered, which answers the user but not setChecked. This is
    // what lets RevenirIdentique put the check mark back without running Identiques1Click again.
    connect(SeulementErreurs1, &QAction::triggered, this, [this] { Gerer([this] { SeulementErreurs1Click(); }); });
    connect(ChercherCavite1, &QAction::triggered, this, [this] { Gerer([this] { ChercherCavite1Click(); }); });

    Coordonnes1 = MainMenu1->addMenu(QStringLiteral("&Coordonnées"));
    Coordonnes1->setObjectName(QStringLiteral("Coordonnes1"));
    nommer(Coordonnes1->menuAction(), "Coordonnes1");
    Identiques1 = nommer(Coordonnes1->addAction(QStringLiteral("&Identiques")), "Identiques1");
    Identiques1->setCheckable(true);
    Identiques1->setChecked(true);
    N2 = nommer(Coordonnes1->addSeparator(), "N2");
    Modle1 = nommer(Coordonnes1->addAction(QStringLiteral("Modèle ...")), "Modle1");
    // "Modèle ..." and "Point ..." choose the two systems of a conversion, so they are grey in the
    // identical mode, and Identiques1Click switches them with it.
    Modle1->setEnabled(false);
    Point1 = nommer(Coordonnes1->addAction(QStringLiteral("&Point ...")), "Point1");
    Point1->setEnabled(false);

    // "Aide": the user guide (F1, from anywhere in the window) and "À propos": the program, its version,
    // its licence, its libraries and where the guide is.
    Aide1 = MainMenu1->addMenu(QStringLiteral("&Aide"));
    Aide1->setObjectName(QStringLiteral("Aide1"));
    nommer(Aide1->menuAction(), "Aide1");
    Guide1 = nommer(Aide1->addAction(QStringLiteral("&Guide de l'utilisateur")), "Guide1");
    Guide1->setShortcut(QKeySequence::HelpContents);
    Guide1->setShortcutContext(Qt::WindowShortcut);
    APropos1 = nommer(Aide1->addAction(QStringLiteral("À pr&opos ...")), "APropos1");
    connect(Guide1, &QAction::triggered, this, [this] { Gerer([this] { Guide1Click(); }); });
    connect(APropos1, &QAction::triggered, this,
            [this] { Gerer([this] { interaction_.Message(TexteAPropos(CheminGuide())); }); });

    connect(Pays1, &QAction::triggered, this, [this] { ChoisirPays(); });
    connect(FabriquerPays1, &QAction::triggered, this, [this] { ChangerPays(&TForm1::FabriquerPays1Click); });
    connect(Carte1, &QAction::triggered, this, [this] { Gerer([this] { Carte1Click(); }); });
    // The map takes its caves from ResultatsListe, so this runs after the list's handler has
    // returned. After a cancelled dialog it merely hands over the same caves again.
    auto apresListe = [this] {
        Gerer([this] {
            if (carte_) carte_->DefinirCavites(CavitesCarte());
        });
    };
    connect(NouvelleListe1, &QAction::triggered, this, [this, apresListe] {
        Gerer([this] { NouvelleListe1Click(); });
        apresListe();
    });
    connect(OuvrirListe1, &QAction::triggered, this, [this, apresListe] {
        Gerer([this] { OuvrirListe1Click(); });
        apresListe();
    });
    connect(EnregistrerListe1, &QAction::triggered, this, [this] { Gerer([this] { EnregistrerListe1Click(); }); });
    connect(EnregistrerAffiche1, &QAction::triggered, this, [this] { Gerer([this] { EnregistrerListe1Click(true); }); });
    connect(Quitter1, &QAction::triggered, this, [this] { Gerer([this] { Quitter1Click(); }); });
    connect(Identiques1, &QAction::triggered, this, [this] { Gerer([this] { Identiques1Click(); }); });
    connect(Modle1, &QAction::triggered, this, [this] { Gerer([this] { Modle1Click(Modle1); }); });
    connect(Point1, &QAction::triggered, this, [this] { Gerer([this] { Modle1Click(Point1); }); });
}

void TForm1::CreerControles() {
    // The form's coordinates are those of the client area, below the menu bar.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    // The client area is watched rather than the window, because FormResize works from its size,
    // which also changes when the status bar comes or goes.
    client->installEventFilter(this);

    Label_projection = Etiquette(client, "Label_projection", QStringLiteral("Projection : "), 16, 8);
    Label1 = Etiquette(client, "Label1", QString(), 40, 64);
    CX = Champ(client, "CX", QRect(136, 56, 121, 21));
    Label2 = Etiquette(client, "Label2", QString(), 40, 96);
    CY = Champ(client, "CY", QRect(136, 88, 121, 21));

    Lineaire = new QCheckBox(QStringLiteral("Linéariser"), client);
    Lineaire->setObjectName(QStringLiteral("Lineaire"));
    Lineaire->setGeometry(136, 128, 97, 17);
    Lineaire->setChecked(true);

    Button2 = new QPushButton(QStringLiteral("Altitude ..."), client);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(40, 128, 75, 25);
    Button2->setEnabled(false);

    // Columns 0 to 5 are the name, X, Y, Z, the error and the model's altitude. The five rows
    // count the header row, so an empty grid shows four.
    Liste_Cavite = new TGrilleCavites(6, 5, client);
    Liste_Cavite->setObjectName(QStringLiteral("Liste_Cavite"));
    Liste_Cavite->setGeometry(0, HautGrille, 366, 135);
    connect(Liste_Cavite, &TGrilleCavites::TitreClique, this, [this](int colonne) { Gerer([this, colonne] { TrierPar(colonne); }); });

    Button3 = new QPushButton(QStringLiteral("Importer"), client);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(40, 160, 75, 25);
    Button3->setEnabled(false);

    Label3 = Etiquette(client, "Label3", QStringLiteral("Décalage"), 248, 120);
    Label4 = Etiquette(client, "Label4", QStringLiteral("X"), 232, 144);
    DX = Champ(client, "DX", QRect(256, 140, 50, 21));
    Label5 = Etiquette(client, "Label5", QStringLiteral("Y"), 232, 168);
    DY = Champ(client, "DY", QRect(256, 164, 50, 21));

    // The list's summary in an area of its own under the grid, shown once a list is checked.
    Resume_liste = new TLigneResume(client);
    Resume_liste->setObjectName(QStringLiteral("Resume_liste"));
    Resume_liste->hide();

    // The status line, in the status bar while it has something to say.
    auto* etat = new QWidget(this);
    // The height of a wrapped label depends on its width. The label therefore sits in a widget of
    // its own, whose height MesurerEtat computes and fixes.
    auto* lignes = new QVBoxLayout(etat);
    lignes->setContentsMargins(0, 0, 0, 0);
    lignes->setSpacing(2);
    Ligne_etat = new TLigneEtat(etat);
    Ligne_etat->setObjectName(QStringLiteral("Ligne_etat"));
    Ligne_etat->hide();
    lignes->addWidget(Ligne_etat);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(etat, 1);
    statusBar()->hide();
    statusBar()->installEventFilter(this);
    etat_ = etat;

    // The point, then what to do with it, then the list: Tab never lands on "Linéariser" between typing a
    // point and asking for its altitude.
    QWidget* ordre[] = {CX, CY, Button2, Button3, Lineaire, Liste_Cavite, DX, DY};
    // setTabOrder only links two widgets, so the chain is made pair by pair, from first to last.
    for (size_t i = 1; i < std::size(ordre); ++i) QWidget::setTabOrder(ordre[i - 1], ordre[i]);

    // Button2Click clears pointInterroge_ before anything else, so a query that falls outside the
    // country also removes the earlier point from the map.
    connect(Button2, &QPushButton::clicked, this, [this] {
        Gerer([this] { Button2Click(); });
        if (carte_) carte_->DefinirPoint(pointInterroge_);
    });
    // Enter in X or Y asks for the altitude, as "Altitude ..." would.
    for (QLineEdit* champ : {CX, CY})
        connect(champ, &QLineEdit::returnPressed, this, [this] {
            if (Button2->isEnabled()) Button2->click();
        });
    connect(Button3, &QPushButton::clicked, this, [this] {
        Gerer([this] { Button3Click(); });
        Gerer([this] {
            if (carte_) carte_->DefinirCavites(CavitesCarte());
        });
    });
}

void TForm1::FormCreate() {
    Liste_Cavite->DefinirCellule(0, 0, QStringLiteral("Nom"));
    Liste_Cavite->DefinirCellule(3, 0, QStringLiteral("Z /m"));
    Liste_Cavite->DefinirCellule(4, 0, QStringLiteral("Erreur /m"));
    Liste_Cavite->DefinirCellule(5, 0, QStringLiteral("Alt. modèle"));
    // The new column as wide as its title; the five others keep their widths.
    Liste_Cavite->setColumnWidth(5, std::max(Liste_Cavite->columnWidth(5),
                                             Liste_Cavite->fontMetrics().horizontalAdvance(QStringLiteral("Alt. modèle")) + 8));
    // Every conversion between numbers and text goes through runtime/nombres.h, which always uses the
    // full stop whatever the locale, so there is no process-wide separator to set.
    SystemeModele.NumSysteme = -1;
    // In both systems, -1 means that none was chosen yet: Modle1Click fills such a system,
    // Identiques1Click asks for one and NomSysteme says so.
    SystemePoints.NumSysteme = -1;
    // Writes the titles of columns 1 and 2, left out above because they depend on the mode and the
    // points' system.
    MajLibelles();
    // The offset fields are hidden but still live: LireDecalages reads them before each query and
    // each import, and finds the "0" that Champ put there as long as nothing else is written in
    // them.
    for (QWidget* cache : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
                           static_cast<QWidget*>(Label5), static_cast<QWidget*>(DX), static_cast<QWidget*>(DY)})
        cache->hide();
}

// An outer height made from the client area and a constant, not from the real frame, so that the
// grid's height doesn't vary with the desktop's window decoration.
int TForm1::HauteurExterieure() const { return centralWidget()->height() + HauteurCadre; }

void TForm1::FormResize() {
    // The grid keeps to the client area's left, right and bottom edges, above the list's summary when
    // there is one, which takes the lines its whole text needs at the window's width.
    const int largeur = centralWidget()->width();
    int resume = 0;
    // isHidden rather than isVisible: a summary already asked for must get its place even while
    // the window itself isn't on screen.
    if (!Resume_liste->isHidden()) {
        // The margin counts on both sides. At a width of 366 the text wraps at 360; if it then
        // needs 40 pixels, the area takes 46 and the label starts 43 above the bottom edge,
        // leaving 3 below it.
        resume = Resume_liste->heightForWidth(largeur - 2 * MargeResume) + 2 * MargeResume;
        Resume_liste->setGeometry(MargeResume, centralWidget()->height() - resume + MargeResume,
                                  largeur - 2 * MargeResume, resume - 2 * MargeResume);
    }
    // In a very low window the subtraction goes below zero, hence the floor at 0.
    Liste_Cavite->setGeometry(0, HautGrille, largeur, std::max(0, HauteurExterieure() - MargeGrille - resume));
}

void TForm1::FormClick() {}

void TForm1::Quitter1Click() { close(); }

void TForm1::FormDestroy() { Pays.reset(); }

void TForm1::showEvent(QShowEvent* evenement) {
    QMainWindow::showEvent(evenement);
    // A window hidden and shown again gets this event anew; only the first time may ask for a
    // country.
    if (!premierAffichage_) return;
    premierAffichage_ = false;
    // The country selection waits until the window is on screen, behind the file dialog.
    QTimer::singleShot(0, this, [this] { ChoisirPays(); });
}

void TForm1::mousePressEvent(QMouseEvent* evenement) {
    QMainWindow::mousePressEvent(evenement);
    Gerer([this] { FormClick(); });
}

bool TForm1::eventFilter(QObject* objet, QEvent* evenement) {
    // Sent for the client area's first layout as well as for later changes, so the grid needs no
    // separate placing at the start.
    if (objet == centralWidget() && evenement->type() == QEvent::Resize) Gerer([this] { FormResize(); });
    if (objet == statusBar()) {
        const QEvent::Type type = evenement->type();
        // Followed once shown and laid out: a resize may come before it is visible.
        if (type == QEvent::Resize || type == QEvent::Show) QTimer::singleShot(0, this, [this] { SuivreHauteurEtat(); });
        // Its lines wrap anew at another width, once the summary has cut its own.
        if (type == QEvent::Resize) QTimer::singleShot(0, this, [this] { MesurerEtat(); });
        // Needs no delay: the bar already counts as hidden, so its height can be given back at
        // once. When it is the whole window that goes, SuivreHauteurEtat sees that the bar itself
        // wasn't hidden and does nothing.
        if (type == QEvent::Hide) SuivreHauteurEtat();
    }
    // The events are only watched here; the base class still decides whether they go on to their
    // widget.
    return QMainWindow::eventFilter(objet, evenement);
}

void TForm1::RapporterErreur(const char* message) noexcept { RapporterEchec(interaction_, message); }

// --- Coordinates: offsets, captions, mode ---

void TForm1::LireDecalages() {
    try {
        DecalageX = TexteVersEntier(VersUtf8(DX->text()));
        DecalageY = TexteVersEntier(VersUtf8(DY->text()));
    } catch (const std::exception&) {
        // Offsets that aren't whole numbers are ignored.
    }
}

bool TForm1::ModeIdentique() const { return Identiques1->isChecked(); }

// To be called after any change of the mode or of a system. MajEtatMode also wipes the last
// query's point, then the captions beside the two fields are copied to the grid's header, so that
// both name the axes alike.
void TForm1::MajLibelles() {
    MajEtatMode();
    DefinirTexte(Label1, LibelleAxe(1, ModeIdentique(), SystemePoints));
    DefinirTexte(Label2, LibelleAxe(2, ModeIdentique(), SystemePoints));
    Liste_Cavite->DefinirCellule(1, 0, Label1->text());
    Liste_Cavite->DefinirCellule(2, 0, Label2->text());
}

// Leaves the captions and the mode line as they were: the caller has to run MajLibelles
// afterwards, as Identiques1Click does on each of its ways out.
void TForm1::RevenirIdentique() {
    Identiques1->setChecked(true);
    Modle1->setEnabled(false);
    Point1->setEnabled(false);
}

void TForm1::Identiques1Click() {
    // The check mark has already changed when the click arrives, so this is the mode being
    // entered, not the one being left.
    const bool converti = !ModeIdentique();
    Modle1->setEnabled(converti);
    Point1->setEnabled(converti);
    if (converti && !(choixProjection_ && choixProjection_->ConvertisseurCharge)) {
        if (!Pays) {
            // Without a country there is no model system to initialise the converter with.
            interaction_.Message(QStringLiteral("Aucun pays chargé : choisissez d'abord un pays."));
            RevenirIdentique();
        } else if (!choixProjection_) {
            RevenirIdentique();
        } else {
            try {
                // Definition is inside the try because it may throw as well as the loading: both
                // must end in the identical mode.
                const std::string definition = Pays->Definition();
                if (choixProjection_->ChargerConvertisseur(definition))
                    ChoisirSystemeModele();
                else
                    RevenirIdentique();
            } catch (...) {
                // Never stay in the converted mode without a converter and a model system behind it.
                RevenirIdentique();
                MajLibelles();
                throw;
            }
        }
    } else if (converti && SystemeModele.NumSysteme == -1) {
        // The converter is loaded but the model's system was never chosen (its first dialog was
        // cancelled): ask for it again rather than run without one.
        ChoisirSystemeModele();
    }
    // Needed even after an accepted dialog, which has refreshed the captions already: a cancelled
    // or refused one may just have put the mode back.
    MajLibelles();
}

void TForm1::ChoisirSystemeModele() {
    Modle1Click(Modle1);
    // Still -1 means that the dialog was cancelled or that there is none to open: without a model
    // system nothing can be converted.
    if (SystemeModele.NumSysteme == -1) RevenirIdentique();
}

// One handler for both entries: the sender says which of the two systems the dialog is prepared
// for, and any other sender is ignored.
void TForm1::Modle1Click(QObject* sender) {
    if (!choixProjection_) return;
    if (sender == Modle1)
        choixProjection_->Preparer(SystemeModele, QStringLiteral("Modèle de terrain"));
    else if (sender == Point1)
        choixProjection_->Preparer(SystemePoints, QStringLiteral("Points à tester"));
    else
        return;
    choixProjection_->SystemeChange(sender);
    if (interaction_.Executer(*choixProjection_) != QDialog::Accepted) return;

    const TCoordSystem choix = *choixProjection_->SystemeCourant;
    // A system still at -1 takes the accepted choice, so the first dialog fills both. After
    // "Modèle ..." the points are in the model's own system until "Point ..." says otherwise;
    // later choices no longer spread from one to the other.
    if (SystemeModele.NumSysteme == -1) SystemeModele = choix;
    if (SystemePoints.NumSysteme == -1) SystemePoints = choix;
    MajLibelles();
}

// Works in place, from the points' system to the model's: the order of the two last arguments sets
// the direction.
void TForm1::Convertir(double& X, double& Y) {
    if (!choixProjection_) Echouer(ConversionNonInitialisee);
    choixProjection_->Convertir(X, Y, SystemePoints, SystemeModele);
}

// --- Country selection and point query ---

void TForm1::ChoisirPays() { ChangerPays(&TForm1::Button1Click); }

// The way in for a handler that may replace the country. The map is given a plain pointer to it,
// so a handler that replaces Pays has to increase numeroPays_ and be run from here, or the map
// would not be told.
void TForm1::ChangerPays(void (TForm1::*gestionnaire)()) {
    const int avant = numeroPays_;
    Gerer([this, gestionnaire] { (this->*gestionnaire)(); });
    // An unchanged number means that the user gave up before anything was touched. It does change
    // when only the folder choice is cancelled: Pays is then null, and the map receives that null
    // with an empty name.
    if (numeroPays_ == avant) return;
    // The point was found in the previous country's model, so it has no place on the new one's
    // map.
    pointInterroge_.reset();
    if (carte_) Gerer([this] { carte_->DefinirPays(Pays.get(), NomPays()); });
}

void TForm1::Button1Click() {
    const std::optional<QString> fichier =
        interaction_.ChoisirFichier(this, Choix_pays.Title, Choix_pays.FileName, Choix_pays.Filter);
    if (!fichier) return;
    // Kept before the file is read: the next dialog opens there, and NomPays reads the country's
    // name from that same path.
    Choix_pays.FileName = *fichier;

    LibererPays();
    ++numeroPays_;
    try {
        Pays = std::make_unique<TPays>(VersUtf8(*fichier));
    } catch (...) {
        // As after a cancelled directory choice: no country, nothing to query.
        ActiverRequetes(false);
        throw;
    }

    // The folder choice starts beside the country file: "/a/b/pays.txt" gives "/a/b/". Without a
    // slash, lastIndexOf returns -1 and the start is empty.
    const QString depart = fichier->left(fichier->lastIndexOf(QLatin1Char('/')) + 1);
    const std::optional<QString> dossier = interaction_.ChoisirDossier(this, depart);
    if (!dossier) {
        // Unlike a cancelled file choice, which keeps the present country, giving up here leaves
        // none: the old one is gone and the new one has no tiles.
        ActiverRequetes(false);
        LibererPays();
        return;
    }
    ChargerDalles(*dossier);
}

void TForm1::ChargerDalles(const QString& dossier) {
    // The folder must be set before ChercherDalles, and Pays must already be loaded: both callers
    // see to that.
    Pays->DossierDalles = VersUtf8(dossier);
    {
        // A large tree, or one on a network share, takes a while to walk.
        CurseurOccupe sablier;
        Pays->ChercherDalles();
    }
    ActiverRequetes(true);
    DefinirTexte(Label_projection, QStringLiteral("Projection : ") + QString::fromStdString(Pays->NomProjection));
    // Outside the hourglass's block, because this may open a warning that the user has to answer.
    SignalerDalles();
}

// Drops the country and what the window says about it, the projection, its tiles and the last
// point. The buttons are left alone, so the caller must settle them with ActiverRequetes.
void TForm1::LibererPays() {
    Pays.reset();
    DefinirTexte(Label_projection, QStringLiteral("Projection : "));
    Ligne_etat->Definir(TLigneEtat::Dalles, QString());
    Ligne_etat->Definir(TLigneEtat::Point, QString());
    MontrerEtat();
}

void TForm1::SignalerDalles() {
    const int32_t grille = Pays->DallesDeLaGrille(), trouvees = Pays->DallesTrouvees();
    Ligne_etat->Definir(TLigneEtat::Dalles, TexteDallesTrouvees(trouvees, grille));
    MontrerEtat();
    // The warning is for a country without a single tile; a partial set only gets its line in the
    // status bar. The rows follow from the total: 12 tiles in 4 columns make 3 rows.
    if (trouvees == 0 && grille > 0)
        interaction_.Avertissement(AvertissementSansDalles(QDir::toNativeSeparators(QString::fromStdString(Pays->DossierDalles)),
                                                           QString::fromStdString(Pays->PrefixeDalles),
                                                           Pays->NbColonnes, grille / Pays->NbColonnes));
}

void TForm1::FabriquerPays1Click() {
    TFabriquerPays fenetre(interaction_, this);
    if (interaction_.Executer(fenetre) != QDialog::Accepted || fenetre.PaysCree().isEmpty()) return;
    const QString fichier = fenetre.PaysCree();
    Choix_pays.FileName = fichier;
    Pays.reset();
    ++numeroPays_;
    try {
        Pays = std::make_unique<TPays>(VersUtf8(fichier));
    } catch (...) {
        ActiverRequetes(false);
        throw;
    }
    // The tiles are looked for in the folder of the new country file, so no folder is asked for
    // here, unlike in Button1Click.
    ChargerDalles(QFileInfo(fichier).absolutePath());
}

void TForm1::ActiverRequetes(bool actif) {
    Button2->setEnabled(actif);
    Button3->setEnabled(actif);
    Carte1->setEnabled(actif);
}

// The options of one query or one check, taken as they are now: later changes in the window don't
// reach it. It holds a plain pointer to the country, null if there is none, so it must not be kept
// once Pays is replaced.
TContexteRecherche TForm1::Contexte() {
    TContexteRecherche contexte;
    contexte.Pays = Pays.get();
    contexte.ModeAltitude = Lineaire->isChecked() ? 2 : 1;
    contexte.DecalageX = DecalageX;
    contexte.DecalageY = DecalageY;
    // In the identical mode the function stays empty, and the coordinates are taken as the model's
    // own.
    if (!ModeIdentique()) contexte.Convertir = [this](double& X, double& Y) { Convertir(X, Y); };
    return contexte;
}

void TForm1::Button2Click() {
    // Cleared before the fields are read, so that an unreadable number or a refused conversion
    // doesn't leave the previous point standing as this query's answer.
    pointInterroge_.reset();
    // Nothing of an earlier query stays on the status line, whatever this one ends with.
    Ligne_etat->Definir(TLigneEtat::Point, QString());
    Ligne_etat->Definir(TLigneEtat::PressePapiers, QString());
    MontrerEtat();
    // Before Contexte, which copies the two offsets.
    LireDecalages();
    const double X = LireCoordonnee(CX, 1);
    const double Y = LireCoordonnee(CY, 2);
    TContexteRecherche contexte = Contexte();
    // In the converted mode: the point as typed, read back in its unit, then the point it became.
    QString saisi;
    bool converti = false;
    if (!ModeIdentique()) {
        saisi = TextePoint(X, Y, PointsGeographiques(), SystemePoints.CodeUnite, 3) + QStringLiteral(" → ");
        // Takes the place of the plain conversion from Contexte to note that it succeeded: the
        // flag is reached only if Convertir didn't throw. It refers to a local variable, so this
        // context must not outlive the function.
        contexte.Convertir = [this, &converti](double& x, double& y) {
            Convertir(x, y);
            converti = true;
        };
    }
    TPointModele point;
    bool dansLePays;
    try {
        dansLePays = AltitudeAuPoint(contexte, X, Y, point);
    } catch (const Erreur& erreur) {
        // Only a failure of the conversion itself is reported as such. An error that comes after
        // it, from the model, leaves this part of the line empty.
        if (!ModeIdentique() && !converti) {
            Ligne_etat->Definir(TLigneEtat::Point, saisi + QStringLiteral("conversion impossible"));
            MontrerEtat();
        }
        // A conversion refused for minutes or seconds of 60 or more: the unit was most likely not the one meant.
        const QString indice = converti || std::string_view(erreur.what()) != TexteConversionImpossible
                                   ? QString()
                                   : IndiceMinutes(X, Y);
        // Without a hint the caught error goes on unchanged; with one, a new error carries the
        // same text followed by the hint.
        if (indice.isEmpty()) throw;
        throw Erreur((TexteRapport(erreur.what()) + QLatin1Char(' ') + indice).toStdString());
    }
    // AltitudeAuPoint leaves the model's coordinates in point, also for a point outside the
    // country, so the user can see where the conversion took it.
    if (!ModeIdentique())
        Ligne_etat->Definir(TLigneEtat::Point,
                            saisi + TextePoint(point.X, point.Y, Geographique(SystemeModele), SystemeModele.CodeUnite, 0) +
                                QStringLiteral(" (%1)").arg(NomSysteme(SystemeModele)) +
                                (dansLePays ? QString() : QStringLiteral(" : en dehors du pays")));
    if (dansLePays) {
        // Three cases: no value when the altitude rests on a real tile, a file name when the
        // missing tile has one, and an empty string when it is missing but no name can be given.
        if (const std::optional<std::string> dalle = DalleAbsenteAuPoint(*Pays, contexte.ModeAltitude, point)) {
            QString texte = QStringLiteral("Dalle absente : altitude 0");
            if (!dalle->empty()) texte += QStringLiteral(" (fichier attendu : %1)").arg(QString::fromStdString(*dalle));
            // In the converted mode the part already holds the converted point, and the note goes
            // on a line below it instead of replacing it.
            const QString avant = Ligne_etat->Texte(TLigneEtat::Point);
            Ligne_etat->Definir(TLigneEtat::Point, avant.isEmpty() ? texte : avant + QLatin1Char('\n') + texte);
        }
    }
    MontrerEtat();
    if (!dansLePays) {
        interaction_.Message(QStringLiteral("Vous êtes en dehors du pays choisi"));
        return;
    }
    // Only a point inside the country gets this far, so the map is never given one that lies
    // outside.
    pointInterroge_ = std::pair(point.X, point.Y);
    // The casts make the arguments match %d and %lld exactly, as a variable argument list
    // requires, whatever the widths of the fields.
    interaction_.Message(QString::asprintf("%d m, (x=%lld;y=%lld)", static_cast<int>(point.Altitude),
                                           static_cast<long long>(point.XDansDalle),
                                           static_cast<long long>(point.YDansDalle)));
}

QString TForm1::IndiceMinutes(double X, double Y) const {
    const int32_t unite = SystemePoints.CodeUnite;
    if (!PointsGeographiques()) return {};
    // One axis out of range is enough, and X is quoted first if both are. The hint shows the field
    // as typed beside the way the program reads it.
    const bool enX = MinutesOuSecondesHorsLimite(X, unite);
    if (!enX && !MinutesOuSecondesHorsLimite(Y, unite)) return {};
    return QStringLiteral("En « %1 », les minutes et les secondes vont de 0 à 59 : %2 se lit %3. Pour des degrés "
                          "décimaux (ceux d'un GPS), choisissez « Degrés décimaux » par « Coordonnées » > « Point ... ».")
        .arg(NomUnite(unite), (enX ? CX : CY)->text().trimmed(),
             QString::fromStdString(enX ? AngleLisible(X, 1, unite) : AngleLisible(Y, 2, unite)));
}

double TForm1::LireCoordonnee(const QLineEdit* champ, int axe) const {
    const std::string texte = VersUtf8(champ->text());
    // Degrees written out with their signs only make sense for a geographic system; in any other
    // mode such a text goes to the number reader, which has to make what it can of it.
    if (PointsGeographiques() && EstFormeEcrite(texte)) return LireAngleEcrit(texte, axe, SystemePoints.CodeUnite);
    return LireReelFrancais(texte);
}

bool TForm1::Geographique(const TCoordSystem& systeme) const {
    // The range is tested before the table is read: a system not chosen yet has number -1, which
    // must not become an index. Type 0 is the geographic one.
    return choixProjection_ && systeme.NumSysteme >= 0 && systeme.NumSysteme < choixProjection_->NbSystemes &&
           choixProjection_->TypesSystemes[static_cast<size_t>(systeme.NumSysteme)] == 0;
}

bool TForm1::PointsGeographiques() const { return !ModeIdentique() && Geographique(SystemePoints); }

QString TForm1::NomSysteme(const TCoordSystem& systeme) const {
    if (!choixProjection_ || systeme.NumSysteme < 0 || systeme.NumSysteme >= choixProjection_->NbSystemes)
        return QStringLiteral("système non choisi");
    return QString::fromStdString(choixProjection_->LibellesSystemes[static_cast<size_t>(systeme.NumSysteme)]);
}

void TForm1::MajEtatMode() {
    // Stays empty in the identical mode, which removes the line.
    QString texte;
    if (!ModeIdentique()) {
        // The system and its unit; metres, the model's usual unit, and Greenwich go without saying.
        auto decrire = [this](const TCoordSystem& systeme) {
            QString d = NomSysteme(systeme);
            // A system not chosen yet has no unit or meridian worth naming: NomSysteme's text
            // stands alone.
            if (systeme.NumSysteme < 0) return d;
            if (systeme.CodeUnite != 5) d += QStringLiteral(" en ") + NomUnite(systeme.CodeUnite).toLower();
            if (Geographique(systeme) && systeme.CodeOrigine == 2) d += QStringLiteral(" (Paris)");
            return d;
        };
        texte = QStringLiteral("Mode converti : %1 → %2.").arg(decrire(SystemePoints), decrire(SystemeModele));
    }
    Ligne_etat->Definir(TLigneEtat::Mode, texte);
    // A query made in the other mode no longer describes what the fields mean.
    Ligne_etat->Definir(TLigneEtat::Point, QString());
    MontrerEtat();
}

// To be called after the parts have changed. The label is shown or hidden first because
// MesurerEtat gives a hidden one no height, and the bar comes last, so that it appears at its
// final height.
void TForm1::MontrerEtat() {
    Ligne_etat->setVisible(!Ligne_etat->Vide());
    MesurerEtat();
    statusBar()->setVisible(!Ligne_etat->Vide());
}

void TForm1::MesurerEtat() {
    // Until the bar is on screen its content hasn't been laid out and has no width to trust, so
    // one is estimated from the bar's own, less 8 pixels.
    const int largeur = etat_->width() > 0 && statusBar()->isVisible() ? etat_->width() : statusBar()->width() - 8;
    const int hauteur = Ligne_etat->isHidden() ? 0 : Ligne_etat->heightForWidth(std::max(largeur, 1));
    // Set only when it differs, because a new height resizes the bar, and its resize event leads
    // back here. The minimum is compared too: the height may be right by chance without having
    // been fixed.
    if (etat_->height() != hauteur || etat_->minimumHeight() != hauteur) etat_->setFixedHeight(hauteur);
}

// Makes the window grow by the bar's height, so that the client area keeps its own.
// hauteurAjoutee_ is what it has gained so far: a bar going from 0 to 22, then to 38, adds 22,
// then 16, and hiding it takes 38 away.
void TForm1::SuivreHauteurEtat() {
    // A maximised or full-screen window has no height to give or take, and hauteurAjoutee_ keeps
    // its value until the bar next changes in a normal window.
    if (isMaximized() || isFullScreen()) return;
    int voulue = 0;
    if (statusBar()->isVisible())
        voulue = statusBar()->height();
    else if (!statusBar()->isHidden())
        return;  // the window itself is hidden: nothing to follow
    if (voulue == hauteurAjoutee_) return;
    const int ecart = voulue - hauteurAjoutee_;
    hauteurAjoutee_ = voulue;
    resize(width(), height() + ecart);
}

// --- Cave list ---

void TForm1::Button3Click() {
    Ligne_etat->Definir(TLigneEtat::PressePapiers, QString());
    MontrerEtat();
    // Read before the check at the end, whose context copies the offsets.
    LireDecalages();
    const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have nothing to offer at all, in which case the pointer is null.
    if (!donnees || !donnees->hasText()) {
        interaction_.Avertissement(QStringLiteral("Il n'y a pas de texte dans le Presse-Papier."));
    } else {
        const QString texte = donnees->text();
        tampon_.Charger(VersUtf8(texte));
        if (tampon_.Plein()) {
            interaction_.Avertissement(QStringLiteral("Le Presse-Papier est trop gros."));
            // Counted in whole characters: in UTF-16 one outside the basic plane would count as
            // two. The limit shown is the largest count that is still accepted.
            Ligne_etat->Definir(TLigneEtat::PressePapiers,
                                TextePressePapiersTropGros(texte.toUcs4().size(), TTamponImport::TailleMax - 1));
        } else {
            TTableauListe colle = TableauCollage(tampon_.Texte());
            if (ChoixNecessaire(colle)) {
                // Titles in another order, or more columns than Nom, X, Y and Z: the user says which.
                if (ChoisirColonnes(std::move(colle), QStringLiteral("Presse-Papier"))) {
                    // A pasted list has no file behind it, so saving must not propose a name taken
                    // from the list opened before.
                    fichierListe_.clear();
                    ChargerTableau();
                    return;
                }
            } else {
                CurseurOccupe sablier;
                TListeLue liste = LireListe(tampon_.Texte());
                LignesListe = std::move(liste.Lignes);
                ligneTitres_ = liste.LigneTitres;
                fichierListe_.clear();
                // Builds the table that the column dialog would have given, since the export works
                // from it. Starting from an empty one also drops the WGS 84 mark that an earlier
                // GPS list may have left.
                tableauListe_ = TTableauListe{};
                if (ligneTitres_) tableauListe_.Titres = colle.Titres;
                else tableauListe_.Titres = {"Nom", "X", "Y", "Z"};
                // Exactly four titles, like the four fields of each row, even if the title line
                // had fewer.
                tableauListe_.Titres.resize(4);
                for (const TLigneCavite& l : LignesListe) tableauListe_.Lignes.push_back({l.Nom, l.X, l.Y, l.Z});
                choixListe_ = {0, 1, 2, 3};
                RemplirGrille();
            }
        }
    }
    // Also reached without text, with too much of it or after a cancelled choice of columns: the
    // list already there is then checked again with the present options.
    VerifierListe();
}

// Fills the four columns that come from the list. The error and the model's altitude are written
// by RemplirResultats, so the callers must run VerifierListe afterwards, which also applies the
// filter to the new results.
void TForm1::RemplirGrille() {
    // Exactly the pasted caves, in their order: the rows of an earlier, longer list go.
    ordre_.resize(LignesListe.size());
    for (size_t k = 0; k < ordre_.size(); ++k) ordre_[k] = k;
    colonneTri_ = -1;
    triInverse_ = false;
    const int derniere = static_cast<int>(LignesListe.size());
    Liste_Cavite->setRowCount(derniere + 1);
    for (int ligne = 1; ligne <= derniere; ++ligne) {
        const TLigneCavite& l = LignesListe[ordre_[static_cast<size_t>(ligne - 1)]];
        int colonne = 0;
        for (const std::string* champ : {&l.Nom, &l.X, &l.Y, &l.Z})
            Liste_Cavite->DefinirCellule(colonne++, ligne, QString::fromStdString(*champ));
    }
    Liste_Cavite->NumeroterLignes();
    AppliquerFiltre();
}

// Rewrites each row from ordre_: grid row p + 1 shows cave ordre_[p]. The list's own columns are
// written again as well, because after a sort the row may belong to another cave.
void TForm1::RemplirResultats() {
    for (size_t p = 0; p < ordre_.size() && p < LignesListe.size(); ++p) {
        const int ligne = static_cast<int>(p) + 1;
        if (ligne >= Liste_Cavite->rowCount()) break;
        const size_t k = ordre_[p];
        const TLigneCavite& l = LignesListe[k];
        int colonne = 0;
        for (const std::string* champ : {&l.Nom, &l.X, &l.Y, &l.Z})
            Liste_Cavite->DefinirCellule(colonne++, ligne, QString::fromStdString(*champ));
        // Before a check there are fewer results than caves: such a row keeps its four fields and
        // gets nothing more.
        if (k >= ResultatsListe.size()) continue;
        const TResultatCavite& r = ResultatsListe[k];
        Liste_Cavite->DefinirCellule(4, ligne, QString::fromStdString(r.TexteErreur()));
        Liste_Cavite->DefinirCellule(5, ligne, r.Statut == StatutVerification::Valeur ? QString::number(r.Altitude)
                                                                                     : QString());
        // Why the row got its value, except for a row that holds nothing.
        Liste_Cavite->DefinirBulle(4, ligne, l.Vide() && !l.GuillemetNonFerme
                                                 ? QString()
                                                 : QString::fromStdString(Explication(r, &resumeListe_)));
        // Has to follow the writing of column 4: item() is null for a cell that holds no item.
        Liste_Cavite->item(ligne, 4)->setData(RoleDalleAbsente, r.Statut == StatutVerification::DalleAbsente);
    }
    // Rows are hidden by position, so after a new order the hidden ones must be worked out again.
    AppliquerFiltre();
}

void TForm1::AppliquerFiltre() {
    const bool filtre = SeulementErreurs1->isChecked();
    for (size_t p = 0; p < ordre_.size(); ++p) {
        const size_t k = ordre_[p];
        // A row without a computed error is hidden too, and so is one that lies exactly on the
        // limit. The value is widened first, so that its absolute value can't overflow a narrower
        // type.
        const bool cachee = filtre && (k >= ResultatsListe.size() ||
                                       ResultatsListe[k].Statut != StatutVerification::Valeur ||
                                       std::abs(static_cast<int64_t>(ResultatsListe[k].ValeurErreur)) <= LimiteErreur);
        Liste_Cavite->setRowHidden(static_cast<int>(p) + 1, cachee);
    }
}

void TForm1::SeulementErreurs1Click() { AppliquerFiltre(); }

void TForm1::TrierPar(int colonne) {
    if (ordre_.empty() || colonne < 0 || colonne > 5) return;
    // A second click on the same title reverses the order; another title starts again in ascending
    // order.
    triInverse_ = colonne == colonneTri_ ? !triInverse_ : false;
    colonneTri_ = colonne;
    // The key of a row: a number where the column has one (the error by magnitude), else its text; rows
    // without a number after those with one.
    auto cle = [this, colonne](size_t k) -> std::pair<std::optional<double>, QString> {
        const TLigneCavite& l = LignesListe[k];
        const TResultatCavite* r = k < ResultatsListe.size() ? &ResultatsListe[k] : nullptr;
        const bool valeur = r && r->Statut == StatutVerification::Valeur;
        switch (colonne) {
            case 0: return {std::nullopt, QString::fromStdString(l.Nom)};
            case 4: return {valeur ? std::optional<double>(std::abs(double(r->ValeurErreur))) : std::nullopt, QString()};
            case 5: return {valeur ? std::optional<double>(r->Altitude) : std::nullopt, QString()};
            default: {
                const std::string& texte = colonne == 1 ? l.X : colonne == 2 ? l.Y : l.Z;
                // A coordinate that can't be read as a number is no error here: the row is sorted
                // by its text, behind the numbers.
                try {
                    return {LireReelFrancais(texte), QString()};
                } catch (const std::exception&) {
                    return {std::nullopt, QString::fromStdString(texte)};
                }
            }
        }
    };
    // Worked out once for each cave: the comparison runs many times and would otherwise read the
    // same texts again and again.
    std::vector<std::pair<std::optional<double>, QString>> cles(LignesListe.size());
    for (size_t k = 0; k < cles.size(); ++k) cles[k] = cle(k);
    // Back to the source order before the stable sort, so that equal keys stay in the list's order
    // whatever the previous sort was, and in both directions.
    for (size_t k = 0; k < ordre_.size(); ++k) ordre_[k] = k;
    const bool inverse = triInverse_;
    std::stable_sort(ordre_.begin(), ordre_.end(), [&](size_t a, size_t b) {
        const auto &ca = cles[a], &cb = cles[b];
        // Not subject to the reversal, so rows without a number stay at the end either way: 5,
        // none, 12 gives 5, 12, none, and reversed 12, 5, none.
        if (ca.first.has_value() != cb.first.has_value()) return ca.first.has_value();
        // The reversal swaps the comparison instead of negating it: two equal keys must compare
        // false both ways, as the sort requires.
        if (ca.first) return inverse ? *ca.first > *cb.first : *ca.first < *cb.first;
        const int c = QString::localeAwareCompare(ca.second, cb.second);
        return inverse ? c > 0 : c < 0;
    });
    // The selection belongs to rows, not to caves: kept, it would now mark others.
    Liste_Cavite->clearSelection();
    RemplirResultats();
}

void TForm1::ChercherCavite1Click() {
    if (ordre_.empty()) return;
    QDialog question(this);
    question.setObjectName(QStringLiteral("Chercher_cavite"));
    question.setWindowTitle(QStringLiteral("Chercher une cavité"));
    auto* disposition = new QVBoxLayout(&question);
    disposition->addWidget(new QLabel(QStringLiteral("Nom ou partie du nom :"), &question));
    // Starts from the last search, all selected: confirming it finds the next match, and typing
    // replaces it.
    auto* champ = new QLineEdit(cavite_, &question);
    champ->setObjectName(QStringLiteral("Nom"));
    champ->selectAll();
    disposition->addWidget(champ);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &question);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    boutons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Chercher"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(boutons, &QDialogButtonBox::accepted, &question, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, &question, &QDialog::reject);
    disposition->addWidget(boutons);
    if (interaction_.Executer(question) != QDialog::Accepted) return;
    cavite_ = champ->text().trimmed();
    if (cavite_.isEmpty()) return;
    // From the row after the current one, round to it again.
    const int lignes = static_cast<int>(ordre_.size());
    // currentRow is -1 without a current cell; from 0 the search then begins at row 1, below the
    // header.
    const int depart = std::max(0, Liste_Cavite->currentRow());
    for (int n = 1; n <= lignes; ++n) {
        // With 5 caves and row 3 current, the rows tried are 4, 5, 1, 2 and 3: the header row is
        // left out, and the current row comes last, so a single match is found again.
        const int ligne = (depart + n - 1) % lignes + 1;
        if (Liste_Cavite->isRowHidden(ligne)) continue;
        if (Liste_Cavite->Cellule(0, ligne).contains(cavite_, Qt::CaseInsensitive)) {
            Liste_Cavite->clearSelection();
            // Makes the match the current row, which is where the next search sets out from.
            Liste_Cavite->setCurrentCell(ligne, 0);
            Liste_Cavite->selectRow(ligne);
            Liste_Cavite->scrollToItem(Liste_Cavite->item(ligne, 0));
            return;
        }
    }
    interaction_.Message(QStringLiteral("Aucune cavité affichée ne s'appelle « %1 ».").arg(cavite_));
}

// Checks the whole list anew and refreshes all that depends on it, in this order: results,
// summary, grid, then the window's layout. It needs neither a country nor a list, and it leaves
// the imported rows as they are.
void TForm1::VerifierListe() {
    // The rows of the last imported list, checked again with the current options.
    TContexteRecherche contexte = Contexte();
    // Without the library that computes through PROJ, the diagnoses that need it are not made, and the
    // summary says why.
    std::string geodesieAbsente;
    try {
        VerifierGeodesie();
    } catch (const std::exception& erreur) {
        geodesieAbsente = erreur.what();
    }
    if (tableauListe_.DegresWgs84) {
        // GPS points: converted from WGS 84 for this list, whatever the window's mode.
        TConversionWgs84 wgs84;
        if (Pays && geodesieAbsente.empty()) wgs84 = ConversionWgs84(Pays->Definition());
        // The function is copied into the lambda because wgs84 ends with this block, before the
        // check uses it. Without a usable conversion the error comes when a point is converted,
        // not here.
        contexte.Convertir = [versModele = wgs84.VersModele, geodesieAbsente](double& X, double& Y) {
            if (!versModele || !versModele(X, Y))
                throw std::runtime_error("conversion depuis WGS 84 impossible" +
                                         (geodesieAbsente.empty() ? std::string() : " : " + geodesieAbsente));
        };
    } else if (ModeIdentique()) {
        // Trying the neighbouring zones answers a doubt about which system the points are in. In
        // the converted mode the user has named it, so they are left out.
        contexte.AutresSystemes = ZonesVoisines();
    }
    // The leading :: is needed: inside the class the name alone means this method, not the
    // function that does the checking.
    ResultatsListe = ::VerifierListe(LignesListe, contexte);
    FonctionGeoide geoide;
    try {
        // The definition is taken once, here inside the try, and kept by the function. If geoide
        // stays empty, the summary is made without that diagnosis.
        if (Pays && geodesieAbsente.empty())
            geoide = [definition = Pays->Definition()](double X, double Y) { return HauteurGeoide(definition, X, Y); };
    } catch (const std::exception&) {
        // A country whose definition can't be written gets no geoid diagnosis.
    }
    TResumeListe resume = Resumer(LignesListe, ResultatsListe, geoide);
    resume.LigneTitres = ligneTitres_;
    // Before RemplirResultats, which passes it to Explication for the tooltips.
    resumeListe_ = resume;
    RemplirResultats();
    QString texteResume = QString::fromStdString(TexteResume(resume));
    if (tableauListe_.DegresWgs84)
        texteResume += QStringLiteral(" Points lus en WGS 84 (degrés décimaux) et convertis dans le système du modèle.");
    if (!geodesieAbsente.empty())
        texteResume += QStringLiteral(" Diagnostics des autres zones Lambert et du géoïde non faits\u00a0: %1.")
                           .arg(QString::fromStdString(geodesieAbsente));
    Resume_liste->DefinirTexte(texteResume);
    if (carte_) carte_->DefinirResume(texteResume);
    // Shown before FormResize, which gives a hidden summary no place; only then is the grid's
    // height known for the test below.
    Resume_liste->show();
    FormResize();
    MontrerEtat();
    // A long summary leaves the grid its header and a few rows: the window grows, within the screen.
    const int manque = HauteurGrilleMin - Liste_Cavite->height();
    if (manque > 0 && isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QScreen* ecran = screen();
        const int place = ecran ? ecran->availableGeometry().bottom() - frameGeometry().bottom() : manque;
        if (place > 0) resize(width(), height() + std::min(manque, place));
    }
}

const std::vector<TContexteRecherche::TAutreSysteme>& TForm1::ZonesVoisines() {
    // Built once a country, through PROJ.
    if (zonesVoisinesPays_ != numeroPays_) {
        // Noted before the work is tried, so that a country whose zones can't be built isn't tried
        // again at each check: its list stays empty until the country changes.
        zonesVoisinesPays_ = numeroPays_;
        zonesVoisines_.clear();
        try {
            if (Pays)
                for (TZoneVoisine& zone : ZonesNtfVoisines(Pays->Definition()))
                    zonesVoisines_.push_back({std::move(zone.Nom), std::move(zone.VersModele)});
        } catch (const std::exception&) {
            // A country whose definition can't be written: no other zone to try.
        }
    }
    return zonesVoisines_;
}

// --- Register files ---

bool TForm1::ChoisirColonnes(TTableauListe tableau, const QString& source, const std::vector<std::string>& feuilles,
                             std::function<TTableauListe(int)> lire) {
    // Choices are remembered by the row of titles, so another file with the same titles gets the
    // same columns proposed. A table without titles can't be recognised and gets a fresh proposal.
    const auto memoire = choixMemorises_.find(tableau.Titres);
    const TChoixColonnes propose =
        !tableau.Titres.empty() && memoire != choixMemorises_.end() ? memoire->second : ProposerColonnes(tableau);
    TColonnesListe dialogue(tableau, propose, source, this, feuilles, std::move(lire));
    // Until the dialog is accepted, the present list, its table and its columns aren't touched:
    // the callers rely on this to keep them.
    if (interaction_.Executer(dialogue) != QDialog::Accepted) return false;
    choixListe_ = dialogue.Choix();
    // Taken back from the dialog rather than from the argument, because the user may have gone to
    // another sheet, read there through lire.
    tableauListe_ = dialogue.Tableau();
    if (!tableauListe_.Titres.empty()) choixMemorises_[tableauListe_.Titres] = choixListe_;
    // The titles named the columns in the dialog: the summary has no title line to mention.
    ligneTitres_ = false;
    return true;
}

// Needs tableauListe_ and choixListe_ as ChoisirColonnes leaves them. The inner block ends the
// first hourglass before the check begins.
void TForm1::ChargerTableau() {
    {
        CurseurOccupe sablier;
        LignesListe = LignesCavites(tableauListe_, choixListe_);
        RemplirGrille();
    }
    VerifierListe();
}

void TForm1::OuvrirListe1Click() {
    const std::optional<QString> fichier = interaction_.ChoisirFichier(
        this, QStringLiteral("Ouvrir une liste"), fichierListe_,
        QStringLiteral("Listes de cavités (*.csv *.txt *.ods *.xlsx *.gpx *.kml);;Tous les fichiers (*)"));
    if (!fichier) return;
    LireDecalages();
    const std::string chemin = VersUtf8(*fichier);
    TTableauListe tableau;
    std::vector<std::string> feuilles;
    {
        CurseurOccupe sablier;
        // Read into a local table: a file that can't be read leaves the present list whole.
        tableau = LireFichierListe(chemin);
        // A GPS file's caves are its waypoints, whatever its other layers.
        if (!QFileInfo(*fichier).suffix().endsWith(QStringLiteral("gpx"), Qt::CaseInsensitive))
            feuilles = FeuillesFichierListe(chemin);
    }
    // Handed over to the dialog to read sheet k on demand. The path is copied, so the function
    // doesn't depend on this one's variables.
    auto lire = [chemin](int k) {
        CurseurOccupe sablier;
        return LireFichierListe(chemin, k);
    };
    if (!ChoisirColonnes(std::move(tableau), QFileInfo(*fichier).fileName(), feuilles, lire)) return;
    // Only once the choice is accepted: this name serves to propose the one for the results, so it
    // has to match the list in the grid.
    fichierListe_ = *fichier;
    ChargerTableau();
}

void TForm1::EnregistrerListe1Click(bool dansOrdreAffiche) {
    if (LignesListe.empty()) {
        interaction_.Message(QStringLiteral("Aucune liste à enregistrer : ouvrez ou importez d'abord une liste."));
        return;
    }
    const QFileInfo source(fichierListe_);
    // "grottes.ods" gives "grottes - résultats.csv" in the same folder, so the proposal differs
    // from the source file.
    const QString depart = fichierListe_.isEmpty() ? QStringLiteral("resultats.csv")
                                                   : source.path() + u'/' + source.completeBaseName() +
                                                         QStringLiteral(" - résultats.csv");
    const std::optional<QString> fichier = interaction_.ChoisirFichierEnregistrement(
        this, QStringLiteral("Enregistrer les résultats"), depart,
        QStringLiteral("Tableur CSV (*.csv);;Tableur ODS (*.ods);;Tableur XLSX (*.xlsx);;GPS (*.gpx)"));
    if (!fichier) return;
    std::vector<size_t> ordre;
    if (dansOrdreAffiche)
        for (size_t p = 0; p < ordre_.size(); ++p)
            if (!Liste_Cavite->isRowHidden(static_cast<int>(p) + 1)) ordre.push_back(ordre_[p]);
    // An empty order stands for the whole list in its source order. Without this test, a filter
    // that hides each row would save them all instead of none.
    if (dansOrdreAffiche && ordre.empty()) {
        interaction_.Message(QStringLiteral("Aucune ligne affichée à enregistrer."));
        return;
    }
    const std::vector<std::vector<std::string>> lignes = LignesExport(tableauListe_, ResultatsListe, &resumeListe_, ordre);
    // For a GPS: each cave's place in WGS 84, from the file's own degrees or from the model's point.
    TConversionWgs84 wgs84;
    try {
        if (Pays && !tableauListe_.DegresWgs84) wgs84 = ConversionWgs84(Pays->Definition());
    } catch (const std::exception&) {
        // No country definition: only rows already in degrees get a place.
    }
    const PositionExport position = [this, wgs84, ordre](size_t ligne, double& longitude, double& latitude) {
        // The export's row ligne is that source row.
        const size_t i = ordre.empty() ? ligne : ligne < ordre.size() ? ordre[ligne] : LignesListe.size();
        if (i >= LignesListe.size()) return false;
        try {
            if (tableauListe_.DegresWgs84) {
                longitude = LireReelFrancais(LignesListe[i].X);
                latitude = LireReelFrancais(LignesListe[i].Y);
                return true;
            }
        } catch (const std::exception&) {
            return false;
        }
        // A place needs a result for the cave, a known point in the model and a conversion back to
        // WGS 84. Without one of them the row is reported as having no place.
        if (i >= ResultatsListe.size() || !ResultatsListe[i].PointConnu || !wgs84.VersWgs84) return false;
        // The two results first carry the model's point with the offsets, then the conversion
        // turns them into degrees in place.
        longitude = ResultatsListe[i].XModele + DecalageX;
        latitude = ResultatsListe[i].YModele + DecalageY;
        return wgs84.VersWgs84(longitude, latitude);
    };
    CurseurOccupe sablier;
    EcrireFichierListe(VersUtf8(*fichier), lignes, choixListe_.Nom, choixListe_.Z, position);
}

void TForm1::NouvelleListe1Click() {
    LignesListe.clear();
    ResultatsListe.clear();
    tableauListe_ = TTableauListe{};
    choixListe_ = {0, 1, 2, 3};
    fichierListe_.clear();
    ligneTitres_ = false;
    ordre_.clear();
    Liste_Cavite->clearSelection();
    // Going down to the header row deletes the cells of the old list; going back up to 5 gives the
    // blank rows of the start, without emptying the cells one by one.
    Liste_Cavite->setRowCount(1);
    Liste_Cavite->setRowCount(5);
    Liste_Cavite->NumeroterLignes();
    Resume_liste->hide();
    // Gives the hidden summary's place back to the grid.
    FormResize();
}

// --- Help ---

void TForm1::Guide1Click() {
    const QString chemin = CheminGuide();
    // Made at the first request and used again afterwards, with the main window as its parent.
    if (!aide_) aide_ = new TFenetreAide(this);
    if (chemin.isEmpty() || !aide_->Ouvrir(chemin)) {
        interaction_.Message(QStringLiteral("Le guide de l'utilisateur est introuvable. Il s'installe avec le "
                                            "programme, ici :\n%1")
                                 .arg(QDir::toNativeSeparators(EmplacementsGuide().value(GuideInstalle))));
        return;
    }
    // Only a window not yet on screen is placed: one that is already open stays where the user put
    // it.
    if (!aide_->isVisible()) {
        // Whole on the main window's screen, its caption included, wherever the system would have put it.
        if (const QScreen* ecran = screen()) {
            const QRect place = ecran->availableGeometry();
            aide_->resize(aide_->size().boundedTo(place.size() - QSize(40, 80)));
            // The frame is counted as 30 pixels of caption above the content, and it is this whole
            // that is centred. On a free area of 1920 by 1080, a window of 800 by 600 counts as
            // 800 by 630 and starts near 560, 225.
            QRect cadre(QPoint(), aide_->size() + QSize(0, 30));
            cadre.moveCenter(place.center());
            aide_->move(cadre.topLeft());
        }
    }
    aide_->show();
    aide_->raise();
    aide_->activateWindow();
}

// --- The map ---

void TForm1::Carte1Click() {
    // Made at the first request. Until then the other handlers skip the map, so it is given here
    // all that they would have sent: the caves, the summary, the country and the last point.
    if (!carte_) {
        carte_ = new TCarte(interaction_, this);
        // A click on the map types its point, in the model's coordinates, which only the identical mode takes.
        carte_->ReporterPoint = [this](double X, double Y) {
            if (!ModeIdentique()) return false;
            // The decimals are cut off, not rounded: 926412.7 is typed as 926412.
            CX->setText(QString::number(static_cast<qint64>(X)));
            CY->setText(QString::number(static_cast<qint64>(Y)));
            return true;
        };
        // A click on a cave selects its row and types the cave's own coordinates, as the list holds them:
        // in the points' system, which the point query reads in either mode.
        carte_->ChoisirCavite = [this](int cavite) {
            // The cave's row where the grid shows it, sorted or filtered.
            const auto place = std::find(ordre_.begin(), ordre_.end(), static_cast<size_t>(cavite));
            // The map names a cave by its index in the source list; its position in ordre_, plus
            // one for the header, is its row. A negative index is refused here too.
            if (cavite < 0 || place == ordre_.end()) return false;
            const int ligne = static_cast<int>(place - ordre_.begin()) + 1;
            if (ligne >= Liste_Cavite->rowCount()) return false;
            // A cave that the filter hides can't be selected, so the fields are left as they are.
            if (Liste_Cavite->isRowHidden(ligne)) return false;
            Liste_Cavite->setCurrentCell(ligne, 0);
            Liste_Cavite->selectRow(ligne);
            // Copied as text, so that an angle written out in degrees reaches the field unchanged.
            CX->setText(Liste_Cavite->Cellule(1, ligne).trimmed());
            CY->setText(Liste_Cavite->Cellule(2, ligne).trimmed());
            return true;
        };
        carte_->DefinirCavites(CavitesCarte());
        carte_->DefinirResume(Resume_liste->Complet());
        carte_->DefinirPays(Pays.get(), NomPays());
        carte_->DefinirPoint(pointInterroge_);
        carte_->PlacerACote(*this);
    }
    carte_->show();
    carte_->raise();
    carte_->activateWindow();
}

// The leading :: calls the function of the same name rather than this method, which would call
// itself.
std::vector<CaviteCarte> TForm1::CavitesCarte() const { return ::CavitesCarte(ResultatsListe); }

QString TForm1::NomPays() const {
    if (!Pays) return QString();
    // The name that the country file's [Country] section may give before its values, else the file's name.
    QFile fichier(Choix_pays.FileName);
    if (fichier.open(QIODevice::ReadOnly)) {
        // Only the top of the file is looked at, 8 lines of bounded length, so a large file costs
        // nothing.
        for (int n = 0; n < 8 && !fichier.atEnd(); ++n) {
            const std::string ligne = fichier.readLine(4096).trimmed().toStdString();
            if (ligne == "[Calculations]") break;
            // "Name=" takes 5 characters: with nothing behind it the search goes on, and the
            // file's name serves in the end. The value is in Windows-1252 and is converted before
            // use.
            if (ligne.starts_with("Name=") && ligne.size() > 5) return QString::fromStdString(Cp1252VersUtf8(ligne.substr(5)));
        }
    }
    return QFileInfo(Choix_pays.FileName).completeBaseName();
}
