// The window "Fabriquer un pays": a country made from the user's own elevation model by the country builder,
// run as a child process, so that the calculator needs no GDAL and stays on its one thread.
#pragma once

#include <QDialog>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

class Interaction;
class QDragEnterEvent;
class QDropEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

// The builder's program: beside the calculator (creer_pays.exe on Windows), else on Linux the build tree's
// tools/creer_pays/creer_pays seen from the program's folder src/ui, else the package's /usr/bin/creer_pays.
// Empty when none exists.
QString CheminCreerPays();

class TFabriquerPays : public QDialog {
    Q_OBJECT
public:
    // programme: the builder to run (CheminCreerPays() by default).
    explicit TFabriquerPays(Interaction& interaction, QWidget* parent = nullptr,
                            const QString& programme = CheminCreerPays());
    ~TFabriquerPays() override;

    // The country file made, once the user chose "Ouvrir ce pays"; its folder is the tile folder.
    const QString& PaysCree() const { return paysCree_; }

    // Adds sources (files or folders) and asks the builder how it reads them.
    void AjouterSources(const QStringList& chemins);
    // The builder's arguments for the window's settings, without the progress option.
    QStringList Arguments() const;
    bool EnCours() const { return fabrication_.state() != QProcess::NotRunning; }

    // Controls, for the keyboard, the tests and the screenshots.
    QLabel* TitreSources;  // with the count of rasters once described
    QListWidget* Sources;
    QPushButton *AjouterFichier, *AjouterDossier, *Retirer;
    QLineEdit* Destination;
    QPushButton* ChoisirDestination;
    QLineEdit* Prefixe;
    QSpinBox* Pas;
    QComboBox *Systeme, *SystemeSource, *Reechantillonnage, *Precision;
    QLineEdit* Nom;
    QLabel* Estimation;
    QProgressBar* Avancement;
    QLabel* Etat;
    QPushButton *Fabriquer, *Annuler, *OuvrirPays;

protected:
    void reject() override;
    // Files and folders dropped on the window are added to the sources.
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    void Decrire();
    void DescriptionFinie(int code, QProcess::ExitStatus statut);
    void Lancer();
    void LireSuivi();
    void FabricationFinie(int code, QProcess::ExitStatus statut);
    void Arreter();
    void MajBoutons();
    // The builder's message in its output: its last line "creer_pays : ..." without that prefix.
    static QString MessageCreerPays(const QString& sortie);

    Interaction& interaction_;
    QString programme_;
    QStringList cheminsSources_;
    QProcess description_, fabrication_;
    QTimer relanceDescription_, horloge_;
    QString sortieFabrication_;
    QString dossierTravail_;  // the builder's folder beside the destination while it works
    qint64 debut_ = 0;
    QString paysCree_, paysFini_;
};
