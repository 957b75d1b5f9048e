// The main window: the country, the point query, the cave list and the coordinate mode.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "coordinates/projections.h"
#include "liste/liste_cavites.h"
#include "carte/vue_carte.h"
#include "liste/tableau_liste.h"
#include "liste/tampon_import.h"

class Interaction;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class TCarte;
class TFenetreAide;
class TLigneEtat;
class TGrilleCavites;
class TLigneResume;
class TPays;

// The settings of the country file dialog, and its memory of the file chosen last.
struct TChoixPays {
    QString Title = QStringLiteral("Choix du pays");
    QString Filter = QStringLiteral("Fichier Pays (*.ctp)");
    QString FileName = QStringLiteral("*.ctp");
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The window's outer height in the form's frame: the client area plus caption, menu bar and borders.
    static constexpr int HauteurCadre = 46;
    // The client area at creation (outer size 374 x 370).
    static constexpr int LargeurClient = 366, HauteurClient = 324;

    explicit TForm1(Interaction& interaction, QWidget* parent = nullptr);
    ~TForm1() override;

    // The coordinate-system dialog, created after the window; needed from the first switch to the
    // converted mode on.
    void DefinirChoixProjection(TChoix_projection* dialogue) { choixProjection_ = dialogue; }

    // Controls, named as in the form.
    TChoixPays Choix_pays;
    QLineEdit* CX;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* CY;
    QCheckBox* Lineaire;
    QPushButton* Button2;
    TGrilleCavites* Liste_Cavite;
    QPushButton* Button3;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* DX;
    QLabel* Label5;
    QLineEdit* DY;
    QLabel* Label_projection;
    // The summary of the last checked list, under the grid once a list is checked.
    TLigneResume* Resume_liste;
    // The window's status line: the point used, the clipboard's limit, the tiles found, the converted mode.
    TLigneEtat* Ligne_etat;
    QMenuBar* MainMenu1;
    QMenu* Fichier1;
    QAction* Pays1;
    QAction* Carte1;
    QAction* NouvelleListe1;
    QAction* OuvrirListe1;
    QAction* EnregistrerListe1;
    QAction* EnregistrerAffiche1;
    QAction* FabriquerPays1;
    QAction* N1;
    QAction* Quitter1;
    QMenu* Affichage1;
    QAction* SeulementErreurs1;
    QAction* ChercherCavite1;
    QMenu* Coordonnes1;
    QAction* Identiques1;
    QAction* N2;
    QAction* Modle1;
    QAction* Point1;
    QMenu* Aide1;
    QAction* Guide1;
    QAction* APropos1;

    // State of the run.
    std::unique_ptr<TPays> Pays;
    int32_t DecalageX = 0;
    int32_t DecalageY = 0;
    TCoordSystem SystemeModele;
    TCoordSystem SystemePoints;
    // The rows of the last imported list (row 1 first), and what the last check gave each of them.
    std::vector<TLigneCavite> LignesListe;
    std::vector<TResultatCavite> ResultatsListe;

    // Event handlers. They raise their errors; the window runs each of them through Gerer.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormCreate();
    void FormResize();
    void FormClick();
    void Quitter1Click();
    void FormDestroy();
    // Fired once the action has toggled its own check mark.
    void Identiques1Click();
    // sender: Modle1 ("Modèle ...") or Point1 ("&Point ...").
    void Modle1Click(QObject* sender);

    // Opens the user guide in its window (F1), or brings it to the front; a message when it isn't installed.
    void Guide1Click();
    TFenetreAide* FenetreAide() const { return aide_; }
    // The window "Fabriquer un pays"; the country it made, when the user asks to open it, is loaded as the
    // country and folder dialogs would load it, with its own folder as the tile folder.
    void FabriquerPays1Click();

    // Opens the map window "Carte du pays" beside this one, or brings it to the front.
    void Carte1Click();
    // "Ouvrir une liste ...": a register file, its columns chosen in "Colonnes de la liste", then checked.
    void OuvrirListe1Click();
    // "Enregistrer les résultats ...": the list with its results, in the format of the file's extension, in
    // the source's order; dansOrdreAffiche ("... dans l'ordre affiché ..."): the rows shown, in the grid's order.
    void EnregistrerListe1Click(bool dansOrdreAffiche = false);
    // "Nouvelle liste": the grid empty again, as at start.
    void NouvelleListe1Click();
    // Sorts the grid by that column (the error by its magnitude, the rows without a value last); the same
    // column again reverses the order. The export keeps the source's order.
    void TrierPar(int colonne);
    // The rows shown, from the top: indexes into LignesListe.
    const std::vector<size_t>& OrdreAffiche() const { return ordre_; }
    // "Seulement les erreurs de plus de 100 m": the other rows hidden, or shown again.
    void SeulementErreurs1Click();
    // Ctrl+F: selects the next cave whose name holds the text asked for.
    void ChercherCavite1Click();
    // The register as its source holds it (every column), and the columns its caves were read from.
    const TTableauListe& TableauListe() const { return tableauListe_; }
    TCarte* Carte() const { return carte_; }
    // The rows of the cave grid as the map shows them: name, point in the model's system (after the
    // conversion and the offsets, none when it can't be had) and error text.
    std::vector<CaviteCarte> CavitesCarte() const;
    // The loaded country's name, from its file's name; empty without one.
    QString NomPays() const;

    void LireDecalages();
    void MajLibelles();
    void VerifierListe();

    // The outer height that the grid's height follows (see FormResize).
    int HauteurExterieure() const;

    // Runs a handler; whatever escapes it goes to the default error report, and the program goes on.
    template <class Handler>
    void Gerer(Handler&& handler) noexcept;

protected:
    void showEvent(QShowEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void CreerControles();
    void CreerMenu();
    void RevenirIdentique();
    // The grid's rows from LignesListe, and no others.
    void RemplirGrille();
    // The source order again, and every row's results in the grid (after a sort or a check).
    void RemplirResultats();
    void AppliquerFiltre();
    // Asks for the register's columns in "Colonnes de la liste", proposing the choice made last for the
    // same titles; false when the user cancels. Then the rows are read from the chosen columns.
    // feuilles and lire: a file's sheets, and how to read another of them.
    bool ChoisirColonnes(TTableauListe tableau, const QString& source, const std::vector<std::string>& feuilles = {},
                         std::function<TTableauListe(int)> lire = {});
    // The new list's rows into the grid, then checked.
    void ChargerTableau();
    // The other NTF Lambert zones as conversions into the country's projection, for the list's diagnosis.
    const std::vector<TContexteRecherche::TAutreSysteme>& ZonesVoisines();
    // The choice of the model's system on a switch to the converted mode; back to identical if cancelled.
    void ChoisirSystemeModele();
    bool ModeIdentique() const;
    // From the points' system into the model's (converted mode only).
    void Convertir(double& X, double& Y);
    // The road of the points to the terrain as the window's controls set it now.
    TContexteRecherche Contexte();
    // "Altitude ..." and "Importer", which need a country.
    void ActiverRequetes(bool actif);
    void RapporterErreur(const char* message) noexcept;
    // The country selection, then the map follows the country it leaves loaded.
    void ChoisirPays();
    // The country released: no projection, no tiles in the status line.
    void LibererPays();
    // After the scan: a warning when no tile of the country was found, the count in the status line when
    // only some were.
    void SignalerDalles();
    // The number typed in CX (axe 1) or CY (axe 2): in a geographic points' system also the written forms
    // with degrees, minutes, seconds and hemisphere.
    double LireCoordonnee(const QLineEdit* champ, int axe) const;
    // After a refused conversion of a point typed in a packed unit with minutes or seconds of 60 or more:
    // the sentence that says so and suggests decimal degrees; empty otherwise.
    QString IndiceMinutes(double X, double Y) const;
    // The points' system is geographic (converted mode, a catalogue entry of type 0).
    bool PointsGeographiques() const;
    bool Geographique(const TCoordSystem& systeme) const;
    QString NomSysteme(const TCoordSystem& systeme) const;
    // The status line's mode part, and the status bar shown while it has something to say.
    void MajEtatMode();
    void MontrerEtat();
    // The status bar as high as its lines at its width; the window grows by the status bar's height, so
    // that the controls and the grid keep theirs.
    void MesurerEtat();
    void SuivreHauteurEtat();
    // Runs a handler that may load a country; the map then follows the country it leaves loaded.
    void ChangerPays(void (TForm1::*gestionnaire)());
    // The tile folder of the country just read: its scan, the queries enabled, the projection's caption.
    void ChargerDalles(const QString& dossier);

    TCarte* carte_ = nullptr;  // created at its first opening, owned as a child window
    TFenetreAide* aide_ = nullptr;  // likewise
    std::optional<std::pair<double, double>> pointInterroge_;  // model coordinates
    int numeroPays_ = 0;  // counts the countries released or loaded

    Interaction& interaction_;
    TChoix_projection* choixProjection_ = nullptr;
    TTamponImport tampon_;
    bool ligneTitres_ = false;  // the last import left a title line out
    TTableauListe tableauListe_;
    TChoixColonnes choixListe_{0, 1, 2, 3};
    // The choice made for each set of titles this run, proposed again for a register of the same titles.
    std::map<std::vector<std::string>, TChoixColonnes> choixMemorises_;
    TResumeListe resumeListe_;
    std::vector<size_t> ordre_;  // the grid's rows in order, as indexes into LignesListe
    int colonneTri_ = -1;
    bool triInverse_ = false;
    QString cavite_;  // the name asked for last
    QString fichierListe_;  // the register file opened last, empty for a pasted list
    std::vector<TContexteRecherche::TAutreSysteme> zonesVoisines_;
    int zonesVoisinesPays_ = -1;  // the numeroPays_ they were built for
    bool premierAffichage_ = true;
    QWidget* etat_ = nullptr;  // the status bar's lines: the status line and the list's summary
    int hauteurAjoutee_ = 0;   // what the window grew by for the status bar
};

template <class Handler>
void TForm1::Gerer(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& erreur) {
        RapporterErreur(erreur.what());
    } catch (...) {
        RapporterErreur("Erreur inconnue");
    }
}
