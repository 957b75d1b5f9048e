// The map window "Carte du pays": the country's shaded relief, its tile grid, the caves of the list and
// the last queried point, with zoom, pan, the point under the mouse and the image saved as PNG.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "terrain/apercu.h"
#include "terrain/vue_carte.h"

class Interaction;
class QLabel;
class QProgressBar;
class QPushButton;
class TCarte;
class TPays;

// The drawing surface: the relief, the grid, the caves and the point; mouse and keyboard move the view.
class TVueTerrain : public QWidget {
    Q_OBJECT
public:
    explicit TVueTerrain(TCarte& carte, QWidget* parent = nullptr);

    TVueCarte Vue;
    // Forgets the drawn terrain, so that the next paint draws it again.
    void Invalider();
    // Shows the whole country.
    void Ajuster();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void wheelEvent(QWheelEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void leaveEvent(QEvent* evenement) override;

private:
    void DessinerTerrain(QPainter& peintre);
    void DessinerDetail(QPainter& peintre);
    void DessinerGrille(QPainter& peintre);
    void DessinerSurcouche(QPainter& peintre);
    const QImage* ImageDetail(int colonne, int ligne);
    // The overview image for a view that draws reduction screen pixels per overview pixel.
    const QImage& Niveau(double reduction);
    // The tiles on screen, columns c0 to c1 and rows r0 to r1 (empty when c0 > c1 or r0 > r1).
    struct Plage {
        int c0, c1, r0, r1;
    };
    Plage DallesVisibles() const;
    QRectF RectangleDalle(int colonne, int ligne) const;
    // A cave's dot, drawn once for each status.
    const QPixmap& Pastille(StatutCavite statut, bool horsPays);
    // The screen rectangle of a grid rectangle given by its corners.
    QRectF Rectangle(double GX0, double GY0, double GX1, double GY1) const;

    TCarte& carte_;
    QImage terrain_;  // the relief, the grid, the caves and the point for the current view
    bool terrainValide_ = false;
    bool ajustee_ = true;  // the view shows the whole country, as Ajuster left it
    std::optional<QPoint> appui_;  // where the left button went down
    QPoint dernier_;
    bool glisse_ = false;
    // Full-resolution images of tiles for the closest views, most recent first.
    struct ImageDalle {
        int colonne, ligne;
        QImage image;
    };
    std::list<ImageDalle> details_;
    std::vector<QImage> niveaux_;  // the overview image, then copies of half the size each
    static constexpr int TaillePastille = 14;
    QPixmap pastilles_[3][2];  // cave dots by status, inside the country or on its border
};

class TCarte : public QMainWindow {
    Q_OBJECT
public:
    explicit TCarte(Interaction& interaction, QWidget* parent = nullptr);
    ~TCarte() override;

    // Follows the loaded country (none: an empty map). Builds the overview from the tile files, then its
    // image, in slices on the event loop; the point queried before is forgotten.
    void DefinirPays(const TPays* pays);
    void DefinirCavites(std::vector<CaviteCarte> cavites);
    // The last queried point, in the model's coordinates.
    void DefinirPoint(std::optional<std::pair<double, double>> point);
    // Called with a clicked point's model coordinates; false when it could not take it (converted mode).
    std::function<bool(double X, double Y)> ReporterPoint;

    // The overview, or none without a country.
    TApercu* Apercu() { return apercu_.get(); }
    const std::vector<CaviteCarte>& Cavites() const { return cavites_; }
    const std::vector<PlaceCavite>& Places() const { return places_; }
    const std::optional<std::pair<double, double>>& Point() const { return point_; }
    bool EnConstruction() const;
    // The overview image, north at the top (null until the overview is complete or cancelled).
    const QImage& ImageApercu() const { return image_; }

    // What the status line says for the screen point, and the tooltip there (a cave, a failed tile).
    QString TexteSurvol(double px, double py, QString* bulle = nullptr);
    // A click at the screen point: its coordinates go to the main window.
    void Cliquer(double px, double py);
    // Asks for a file name and saves the view as PNG.
    void EnregistrerImage();
    // Stops the overview; the tiles not read stay grey.
    void AnnulerConstruction();

    // How long the overview runs before its progress shows, in milliseconds.
    int DelaiProgression = 300;
    // The overview's pixel budget (see TApercu).
    int64_t MaxPixelsApercu = TApercu::MaxPixels;
    // Work done on the event loop at a time, so that the window answers between two slices.
    int TrancheMs = 15;

    TVueTerrain* Vue;
    QLabel* Etat;
    QProgressBar* Progression;
    QPushButton* Annuler;
    QAction* EnregistrerImage1;
    QAction* Fermer1;

private:
    void Construire();
    void MettreAJourImage();
    // The image to make once the tiles are read.
    void PreparerImage();
    // The overview and its image are complete.
    void Terminer();
    void Rapporter(const std::exception& erreur);

    Interaction& interaction_;
    std::unique_ptr<TApercu> apercu_;
    QImage image_;
    std::vector<CaviteCarte> cavites_;
    std::vector<PlaceCavite> places_;
    std::optional<std::pair<double, double>> point_;
    QImage enCours_;      // the image being made, band by band, once the tiles are read
    int ligneImage_ = 0;  // its first row not made yet
    QElapsedTimer duree_;
    bool enConstruction_ = false;
    int generation_ = 0;  // tells the steps of an earlier country's overview to stop
    QString dossier_;     // where the image is offered to be saved
};
