// The map window "Carte du pays": the country's shaded relief, its tile grid, the caves of the list and
// the last queried point, with zoom, pan, the point under the mouse and the report image saved as PNG or PDF.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "carte/apercu.h"
#include "carte/vue_carte.h"

class Interaction;
class QLabel;
class QProgressBar;
class QPushButton;
class TConstructionApercu;
class TPays;

// What the map shows: the overview and its image, the caves and the queried point. The window owns it;
// the drawing surface only reads it.
struct SceneCarte {
    TApercu* Apercu = nullptr;  // none without a country; the tiles of the closest views are read through it
    QImage Image;               // the overview image, north at the top (null until it is made)
    std::vector<CaviteCarte> Cavites;
    std::vector<PlaceCavite> Places;
    std::optional<std::pair<double, double>> Point;  // model coordinates
    int VersionCavites = 0;  // changes with every new list of caves
};

// The drawing surface: draws the scene it is given; the mouse and the keyboard move its view, and it tells
// the point under the mouse and the clicks in screen pixels of its view.
class TVueTerrain : public QWidget {
    Q_OBJECT
public:
    explicit TVueTerrain(const SceneCarte& scene, QWidget* parent = nullptr);

    const TVueCarte& Vue() const { return vue_; }
    TVueCarte& Vue() { return vue_; }
    // Forgets the drawn terrain, so that the next paint draws it again.
    void Invalider();
    // Shows the whole country.
    void Ajuster();
    // The cursor over the view when no drag is under way (busy while the overview is made).
    void DefinirCurseurRepos(Qt::CursorShape curseur);
    // Draws the scene through the view into a surface of that size (the screen, or a report image), the
    // dots, names, crosses and hatches symboles times their screen size.
    void Dessiner(QPainter& peintre, const TVueCarte& vue, QSize taille, double symboles = 1);

signals:
    // The mouse is over the screen point (px, py) of the view, at globale on the screen.
    void Survole(double px, double py, QPoint globale);
    // A click (not a drag) at the screen point.
    void Clique(double px, double py);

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
    void DessinerTerrain(QPainter& peintre, const TVueCarte& vue, QSize taille, double symboles);
    void DessinerDetail(QPainter& peintre, const TVueCarte& vue);
    void DessinerGrille(QPainter& peintre, const TVueCarte& vue, QSize taille, double symboles);
    void DessinerSurcouche(QPainter& peintre, const TVueCarte& vue, double symboles);
    const QImage* ImageDetail(int colonne, int ligne);
    // The overview image for a view that draws reduction screen pixels per overview pixel.
    const QImage& Niveau(double reduction);
    // A cave's dot, drawn once for each status.
    const QPixmap& Pastille(StatutCavite statut, bool horsPays);
    // The view moved: drawn again, and the point under the mouse told again.
    void VueChangee(std::optional<QPointF> souris = std::nullopt);

    const SceneCarte& scene_;
    TVueCarte vue_;
    QImage terrain_;  // the relief, the grid, the caves and the point for the current view
    bool terrainValide_ = false;
    bool ajustee_ = true;  // the view shows the whole country, as Ajuster left it
    std::optional<QPoint> appui_;  // where the left button went down
    QPoint dernier_;
    bool glisse_ = false;
    Qt::CursorShape repos_ = Qt::ArrowCursor;
    // Full-resolution images of tiles for the closest views, most recent first.
    struct ImageDalle {
        int colonne, ligne;
        QImage image;
    };
    std::list<ImageDalle> details_;
    std::vector<QImage> niveaux_;  // the overview image, then copies of half the size each
    // The caves' names and their widths in a font, kept for the repaints of one list.
    struct Noms {
        int version = -1;
        QString police;
        std::vector<QString> textes;
        std::vector<double> largeurs;
    };
    Noms noms_;
    static constexpr int TaillePastille = 14;
    QPixmap pastilles_[3][2];  // cave dots by status, inside the country or on its border
};

// Where a window of the given outer size goes beside a neighbour's outer rectangle, inside the screen's
// free area: to the right of the neighbour when it fits, else to its left, else against the area's right
// edge; as high as the neighbour's top allows, and never larger than the area. The result is the outer
// rectangle.
QRect PlacementACote(const QRect& voisine, QSize exterieur, const QRect& zone);

// The map's tuning values.
struct ReglagesCarte {
    // How long the overview runs before its progress shows, in milliseconds.
    int DelaiProgression = 300;
    // The overview's pixel budget (see TApercu).
    int64_t MaxPixelsApercu = TApercu::MaxPixels;
    // Work done on the event loop at a time, so that the window answers between two slices.
    int TrancheMs = 15;
};

// What a report image says besides the map: the country's name and the list's summary (the date is
// the day it is made).
struct LegendeRapport {
    QString Pays;
    QString Resume;
};

class TCarte : public QMainWindow {
    Q_OBJECT
public:
    explicit TCarte(Interaction& interaction, QWidget* parent = nullptr);
    ~TCarte() override;

    // Follows the loaded country (none: an empty map). Builds the overview from the tile files, then its
    // image, in slices on the event loop; the point queried before is forgotten. nom names the country in
    // the report image.
    void DefinirPays(const TPays* pays, const QString& nom = QString());
    void DefinirCavites(std::vector<CaviteCarte> cavites);
    // The last queried point, in the model's coordinates.
    void DefinirPoint(std::optional<std::pair<double, double>> point);
    // The list's summary line, for the report image.
    void DefinirResume(const QString& resume) { legende_.Resume = resume; }
    // Called with a clicked point's model coordinates; false when it could not take it (converted mode).
    std::function<bool(double X, double Y)> ReporterPoint;
    // Called with the list index of a clicked cave; false when it could not take it.
    std::function<bool(int cavite)> ChoisirCavite;

    // The overview, or none without a country.
    TApercu* Apercu() { return scene_.Apercu; }
    const std::vector<CaviteCarte>& Cavites() const { return scene_.Cavites; }
    const std::vector<PlaceCavite>& Places() const { return scene_.Places; }
    const std::optional<std::pair<double, double>>& Point() const { return scene_.Point; }
    bool EnConstruction() const;
    // The overview image, north at the top (null until the overview is complete or cancelled).
    const QImage& ImageApercu() const { return scene_.Image; }
    const ReglagesCarte& Reglages() const { return reglages_; }
    void DefinirReglages(const ReglagesCarte& reglages);

    // What the status line says for the screen point, and the tooltip there (a cave, a failed tile).
    QString TexteSurvol(double px, double py, QString* bulle = nullptr);
    // A click at the screen point: a cave's row goes to the main window, else the point's coordinates.
    void Cliquer(double px, double py);
    // Asks for a file name (PNG or PDF) and a size and saves the report image.
    void EnregistrerImage();
    // The report image at the given width of its map (the view's proportions, within MaxLargeurRapport);
    // carte, when given, receives the map's rectangle in it.
    QImage ImageRapport(int largeur, QRect* carte = nullptr);
    // Stops the overview; the tiles not read stay grey.
    void AnnulerConstruction();
    // Places the window beside the main window, whole on its screen.
    void PlacerACote(const QWidget& principale);

    TVueTerrain* Vue;
    QLabel* Etat;
    QProgressBar* Progression;
    QPushButton* Annuler;
    QAction* EnregistrerImage1;
    QAction* Copier1;
    QAction* Fermer1;

protected:
    void changeEvent(QEvent* evenement) override;

private:
    // The cursor of the view: busy while the overview is made, else the default.
    void MontrerCurseur();
    void Terminer();
    void Interrompre();
    // Draws a report of the given map size onto a painter whose surface is that size plus the bands.
    void DessinerRapport(QPainter& peintre, QSize carte);
    // Runs a handler; whatever escapes it goes to the error report.
    template <class Handler>
    void Gerer(Handler&& handler) noexcept;

    Interaction& interaction_;
    std::unique_ptr<TApercu> apercu_;
    SceneCarte scene_;
    TConstructionApercu* construction_;
    ReglagesCarte reglages_;
    QElapsedTimer duree_;
    LegendeRapport legende_;
    QString dossierImage_;  // where the image was saved last
    int largeurRapport_ = 0;  // the width chosen last for the report image
};
