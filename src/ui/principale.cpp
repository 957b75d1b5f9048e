#include "ui/principale.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "coordinates/interaction.h"
#include "platform/natif.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "runtime/nombres.h"
#include "runtime/texte.h"
#include "terrain/terrain_model.h"
#include "ui/grille_cavites.h"

namespace {
// The grid's top edge, and what the outer height exceeds the grid's height by.
constexpr int HautGrille = 189;
constexpr int MargeGrille = 235;

std::string VersUtf8(const QString& texte) { return texte.toStdString(); }

// The hourglass for as long as it lives, even when the import fails half-way.
struct CurseurOccupe {
    CurseurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QApplication::restoreOverrideCursor(); }
    CurseurOccupe(const CurseurOccupe&) = delete;
    CurseurOccupe& operator=(const CurseurOccupe&) = delete;
};

// The position of a grid coordinate inside its tile, in coordinate units.
int64_t PositionDansDalle(double G, int32_t pas) {
    const int64_t q = Tronque64(G / 256);
    const double r = G - static_cast<double>(q * 256);
    return Arrondi64(r * pas);
}

QLabel* Etiquette(QWidget* parent, const char* nom, const QString& texte, int gauche, int haut) {
    auto* etiquette = new QLabel(texte, parent);
    etiquette->setObjectName(QString::fromLatin1(nom));
    // Captions as they stand: a projection name that looks like markup isn't rendered as such.
    etiquette->setTextFormat(Qt::PlainText);
    etiquette->move(gauche, haut);
    etiquette->adjustSize();
    return etiquette;
}

QLineEdit* Champ(QWidget* parent, const char* nom, const QRect& bornes) {
    auto* champ = new QLineEdit(QStringLiteral("0"), parent);
    champ->setObjectName(QString::fromLatin1(nom));
    champ->setGeometry(bornes);
    return champ;
}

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
    FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::CreerMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    auto nommer = [](QAction* action, const char* nom) {
        action->setObjectName(QString::fromLatin1(nom));
        return action;
    };

    Fichier1 = MainMenu1->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    nommer(Fichier1->menuAction(), "Fichier1");
    Pays1 = nommer(Fichier1->addAction(QStringLiteral("&Pays ...")), "Pays1");
    N1 = nommer(Fichier1->addSeparator(), "N1");
    Quitter1 = nommer(Fichier1->addAction(QStringLiteral("&Quitter")), "Quitter1");

    Coordonnes1 = MainMenu1->addMenu(QStringLiteral("&Coordonnées"));
    Coordonnes1->setObjectName(QStringLiteral("Coordonnes1"));
    nommer(Coordonnes1->menuAction(), "Coordonnes1");
    Identiques1 = nommer(Coordonnes1->addAction(QStringLiteral("&Identiques")), "Identiques1");
    Identiques1->setCheckable(true);
    Identiques1->setChecked(true);
    N2 = nommer(Coordonnes1->addSeparator(), "N2");
    Modle1 = nommer(Coordonnes1->addAction(QStringLiteral("Modèle ...")), "Modle1");
    Modle1->setEnabled(false);
    Point1 = nommer(Coordonnes1->addAction(QStringLiteral("&Point ...")), "Point1");
    Point1->setEnabled(false);

    connect(Pays1, &QAction::triggered, this, [this] { Gerer([this] { Button1Click(); }); });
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

    Liste_Cavite = new TGrilleCavites(5, 5, client);
    Liste_Cavite->setObjectName(QStringLiteral("Liste_Cavite"));
    Liste_Cavite->setGeometry(0, HautGrille, 366, 135);

    Button3 = new QPushButton(QStringLiteral("Importer"), client);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(40, 160, 75, 25);
    Button3->setEnabled(false);

    Label3 = Etiquette(client, "Label3", QStringLiteral("Décalage"), 248, 120);
    Label4 = Etiquette(client, "Label4", QStringLiteral("X"), 232, 144);
    DX = Champ(client, "DX", QRect(256, 140, 50, 21));
    Label5 = Etiquette(client, "Label5", QStringLiteral("Y"), 232, 168);
    DY = Champ(client, "DY", QRect(256, 164, 50, 21));

    QWidget* ordre[] = {CX, CY, Lineaire, Button2, Liste_Cavite, Button3, DX, DY};
    for (size_t i = 1; i < std::size(ordre); ++i) QWidget::setTabOrder(ordre[i - 1], ordre[i]);

    connect(Button2, &QPushButton::clicked, this, [this] { Gerer([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Gerer([this] { Button3Click(); }); });
}

void TForm1::FormCreate() {
    Liste_Cavite->DefinirCellule(0, 0, QStringLiteral("Nom"));
    Liste_Cavite->DefinirCellule(3, 0, QStringLiteral("Z /m"));
    Liste_Cavite->DefinirCellule(4, 0, QStringLiteral("Erreur /m"));
    // Every conversion between numbers and text goes through runtime/nombres.h, which always uses the
    // full stop whatever the locale, so there is no process-wide separator to set.
    SystemeModele.NumSysteme = -1;
    SystemePoints.NumSysteme = -1;
    MajLibelles();
    for (QWidget* cache : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
                           static_cast<QWidget*>(Label5), static_cast<QWidget*>(DX), static_cast<QWidget*>(DY)})
        cache->hide();
}

int TForm1::HauteurExterieure() const { return centralWidget()->height() + HauteurCadre; }

void TForm1::FormResize() {
    // The grid keeps to the client area's left, right and bottom edges.
    Liste_Cavite->setGeometry(0, HautGrille, centralWidget()->width(),
                              std::max(0, HauteurExterieure() - MargeGrille));
}

void TForm1::FormClick() {}

void TForm1::Quitter1Click() { close(); }

void TForm1::FormDestroy() { Pays.reset(); }

void TForm1::showEvent(QShowEvent* evenement) {
    QMainWindow::showEvent(evenement);
    if (!premierAffichage_) return;
    premierAffichage_ = false;
    // The country selection waits until the window is on screen, behind the file dialog.
    QTimer::singleShot(0, this, [this] { Gerer([this] { Button1Click(); }); });
}

void TForm1::mousePressEvent(QMouseEvent* evenement) {
    QMainWindow::mousePressEvent(evenement);
    Gerer([this] { FormClick(); });
}

bool TForm1::eventFilter(QObject* objet, QEvent* evenement) {
    if (objet == centralWidget() && evenement->type() == QEvent::Resize) Gerer([this] { FormResize(); });
    return QMainWindow::eventFilter(objet, evenement);
}

void TForm1::RapporterErreur(const char* message) noexcept {
    try {
        interaction_.RapportErreur(TexteRapport(message));
    } catch (...) {
        // Nothing more can be told.
    }
}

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

void TForm1::MajLibelles() {
    DefinirTexte(Label1, LibelleAxe(1, ModeIdentique(), SystemePoints));
    DefinirTexte(Label2, LibelleAxe(2, ModeIdentique(), SystemePoints));
    Liste_Cavite->DefinirCellule(1, 0, Label1->text());
    Liste_Cavite->DefinirCellule(2, 0, Label2->text());
}

void TForm1::RevenirIdentique() {
    Identiques1->setChecked(true);
    Modle1->setEnabled(false);
    Point1->setEnabled(false);
}

void TForm1::Identiques1Click() {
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
    MajLibelles();
}

void TForm1::ChoisirSystemeModele() {
    Modle1Click(Modle1);
    if (SystemeModele.NumSysteme == -1) RevenirIdentique();
}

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
    if (SystemeModele.NumSysteme == -1) SystemeModele = choix;
    if (SystemePoints.NumSysteme == -1) SystemePoints = choix;
    MajLibelles();
}

void TForm1::Convertir(double& X, double& Y) {
    if (!choixProjection_) EchecAssertion("Procédure de conversion non-initialisée", "projections", 91);
    choixProjection_->Convertir(X, Y, SystemePoints, SystemeModele);
}

// --- Country selection and point query ---

void TForm1::Button1Click() {
    const std::optional<QString> fichier =
        interaction_.ChoisirFichier(this, Choix_pays.Title, Choix_pays.FileName, Choix_pays.Filter);
    if (!fichier) return;
    Choix_pays.FileName = *fichier;

    Pays.reset();
    try {
        Pays = std::make_unique<TPays>(VersUtf8(*fichier));
    } catch (...) {
        // As after a cancelled directory choice: no country, nothing to query.
        Button2->setEnabled(false);
        Button3->setEnabled(false);
        throw;
    }

    const QString depart = fichier->left(fichier->lastIndexOf(QLatin1Char('/')) + 1);
    const std::optional<QString> dossier = interaction_.ChoisirDossier(this, depart);
    if (!dossier) {
        Button2->setEnabled(false);
        Button3->setEnabled(false);
        Pays.reset();
        return;
    }
    Pays->DossierDalles = VersUtf8(*dossier);
    Pays->ChercherDalles();
    Button2->setEnabled(true);
    Button3->setEnabled(true);
    DefinirTexte(Label_projection, QStringLiteral("Projection : ") + QString::fromStdString(Pays->NomProjection));
}

bool TForm1::AltitudeAuPoint(double X, double Y, int32_t& altitude, double& GX, double& GY) {
    if (!Pays) throw Erreur("Aucun pays chargé");
    if (!ModeIdentique()) Convertir(X, Y);
    X -= DecalageX;
    Y -= DecalageY;
    if (Pays->HorsPays(X, Y)) return false;
    Pays->VersGrille(X, Y, GX, GY);
    altitude = Pays->Altitude(Lineaire->isChecked() ? 2 : 1, GX, GY);
    return true;
}

void TForm1::Button2Click() {
    LireDecalages();
    const double X = TexteVersReel(VersUtf8(CX->text()));
    const double Y = TexteVersReel(VersUtf8(CY->text()));
    int32_t altitude = 0;
    double GX = 0, GY = 0;
    if (!AltitudeAuPoint(X, Y, altitude, GX, GY)) {
        interaction_.Message(QStringLiteral("Vous êtes en dehors du pays choisi"));
        return;
    }
    const long long x = PositionDansDalle(GX, Pays->Pas), y = PositionDansDalle(GY, Pays->Pas);
    interaction_.Message(QString::asprintf("%d m, (x=%lld;y=%lld)", static_cast<int>(altitude), x, y));
}

// --- Cave list ---

void TForm1::Button3Click() {
    LireDecalages();
    const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
    if (!donnees || !donnees->hasText()) {
        interaction_.Avertissement(QStringLiteral("Il n'y a pas de texte dans le Presse-Papier."));
    } else {
        QString texte = donnees->text();
        if (PressePapiersSansRetourChariot) {
            // The list as the system holds it: each lone LF was a CR LF.
            for (qsizetype i = texte.indexOf(u'\n'); i >= 0; i = texte.indexOf(u'\n', i + 1))
                if (i == 0 || texte[i - 1] != u'\r') texte.insert(i++, u'\r');
        }
        tampon_.Charger(Utf8VersCp1252(VersUtf8(texte)));
        if (tampon_.Plein()) {
            interaction_.Avertissement(QStringLiteral("Le Presse-Papier est trop gros."));
        } else {
            CurseurOccupe sablier;
            int ligne = 0;
            do {
                ++ligne;
                if (Liste_Cavite->rowCount() <= ligne) Liste_Cavite->setRowCount(ligne + 1);
                for (int colonne = 0; colonne < 4; ++colonne)
                    Liste_Cavite->DefinirCellule(colonne, ligne, QString::fromStdString(Cp1252VersUtf8(LireChamp())));
                SauterLigne();
            } while (tampon_.Position + 1 < tampon_.Taille);
        }
    }
    VerifierListe();
}

void TForm1::VerifierListe() {
    for (int ligne = 1; ligne < Liste_Cavite->rowCount(); ++ligne) {
        // Each row on its own: a row that can't be checked gets no error value, silently.
        QString erreur;
        try {
            const double X = TexteVersReel(VersUtf8(Liste_Cavite->Cellule(1, ligne)));
            const double Y = TexteVersReel(VersUtf8(Liste_Cavite->Cellule(2, ligne)));
            int32_t altitude = 0;
            double GX = 0, GY = 0;
            if (AltitudeAuPoint(X, Y, altitude, GX, GY)) {
                const int32_t Z = TexteVersEntier(VersUtf8(Liste_Cavite->Cellule(3, ligne)));
                erreur = QString::number(Soustraire(altitude, Z));
            }
        } catch (...) {
            erreur.clear();
        }
        Liste_Cavite->DefinirCellule(4, ligne, erreur);
    }
}
