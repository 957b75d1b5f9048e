/*
 * Draws the country map and runs the window around it. TCarte keeps the scene (overview, caves,
 * point) and TVueTerrain reads it by reference, so a change to the scene shows once the view is
 * invalidated and updated. A new country starts a construction that reads the tiles while the
 * window still answers; its end, complete or interrupted, puts the overview image into the scene.
 * The view turns the mouse into Survole and Clique signals, which the window answers with texts, a
 * cave or a point. The report image goes through the same drawing methods at another size.
 */
#include "ui/carte.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "carte/scene_carte.h"
#include "interaction/interaction.h"
#include "runtime/erreurs.h"
#include "terrain/terrain_model.h"
#include "ui/construction_apercu.h"

namespace {
// The side of a tile in grid points, which is also the side of its detail image in pixels.
constexpr int Cote = CoteCarre;

// Tile images kept for the closest views (256 KB each).
constexpr size_t ImagesDetail = 24;
// A press that moves less than this is a click, not a drag.
constexpr int SeuilGlisser = 3;
// The radius of a cave's dot, in pixels.
constexpr double RayonPastille = 4.5;

QRectF Rect(const CadreEcran& c) { return QRectF(QPointF(c.X0, c.Y0), QPointF(c.X1, c.Y1)); }

const QColor FondCarte(226, 231, 236);
const QColor BleuPoint(0, 70, 220);
// The hatches of a tile without a file, symboles times their screen spacing.
QBrush Hachures(double symboles) {
    // The pattern has a fixed spacing of its own, so an enlarged report has to scale the brush: at
    // symboles 2 the lines stand twice as far apart.
    QBrush hachures(QColor(150, 150, 150), Qt::BDiagPattern);
    if (symboles != 1) hachures.setTransform(QTransform::fromScale(symboles, symboles));
    return hachures;
}

// A cave's dot around centre: filled inside the country, hollow on its border for a cave outside it.
void DessinerPastille(QPainter& peintre, QPointF centre, StatutCavite statut, bool horsPays, double s) {
    // The colour goes over a wider white stroke, so that the dot stands out on any relief. At s =
    // 1 the hollow dot's white reaches 4.5 + 2 = 6.5 pixels from the centre, and TaillePastille
    // has to leave room for that.
    peintre.setRenderHint(QPainter::Antialiasing, true);
    const QColor couleur = QColor::fromRgb(CouleurCavite(statut));
    if (horsPays) {
        peintre.setBrush(Qt::NoBrush);
        peintre.setPen(QPen(Qt::white, 4 * s));
        peintre.drawEllipse(centre, RayonPastille * s, RayonPastille * s);
        peintre.setPen(QPen(couleur, 2 * s));
        peintre.drawEllipse(centre, RayonPastille * s, RayonPastille * s);
    } else {
        peintre.setPen(QPen(Qt::white, 1.5 * s));
        peintre.setBrush(couleur);
        peintre.drawEllipse(centre, (RayonPastille - 0.5) * s, (RayonPastille - 0.5) * s);
    }
}

// A cave's name, black on a white halo so that it reads over any relief.
void TexteDetoure(QPainter& peintre, const QRectF& boite, const QString& texte) {
    // The halo is the same text drawn four times in white, one pixel to each side, so the black
    // text must come last. The shift stays one pixel at every report size.
    peintre.setPen(Qt::white);
    for (const QPointF& d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        peintre.drawText(boite.translated(d), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
    peintre.setPen(Qt::black);
    peintre.drawText(boite, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
}

void DessinerCroix(QPainter& peintre, QPointF centre, double s) {
    peintre.setRenderHint(QPainter::Antialiasing, true);
    // The wide white pen comes before the narrow blue one: in the other order the white would
    // cover the cross.
    for (const QPen& stylo : {QPen(Qt::white, 4 * s), QPen(BleuPoint, 2 * s)}) {
        peintre.setPen(stylo);
        peintre.drawLine(centre + QPointF(-8 * s, 0), centre + QPointF(8 * s, 0));
        peintre.drawLine(centre + QPointF(0, -8 * s), centre + QPointF(0, 8 * s));
    }
}

void DessinerDalleEchouee(QPainter& peintre, const QRectF& dalle) {
    // Crossed out in red.
    peintre.fillRect(dalle, QColor(220, 0, 0, 40));
    peintre.setPen(QPen(QColor(200, 0, 0), 1.5));
    // Without this, drawRect would fill the tile with whatever brush the painter still has, over
    // the relief and the cross.
    peintre.setBrush(Qt::NoBrush);
    peintre.drawLine(dalle.topLeft(), dalle.bottomRight());
    peintre.drawLine(dalle.topRight(), dalle.bottomLeft());
    peintre.drawRect(dalle);
}
}  // namespace

// ---- The drawing surface ----

TVueTerrain::TVueTerrain(const SceneCarte& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    setObjectName(QStringLiteral("Vue"));
    // Mouse moves must arrive with no button pressed too: the hover text depends on them.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    // Qt then doesn't erase the widget before a paint. This holds because paintEvent copies an
    // image of the widget's full size, whose background DessinerTerrain fills first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Marks the kept drawing as out of date without asking for a repaint: callers add update(), except
// where Qt repaints anyway, as after a resize.
void TVueTerrain::Invalider() { terrainValide_ = false; }

// Fits the whole country into the widget, for a new country as well as for the Home key. The
// detail images are dropped because they are found by column and row alone: those of the previous
// country would otherwise appear in the new one. The size is set before the fit, which depends on
// it, and ajustee_ makes later resizes fit again.
void TVueTerrain::Ajuster() {
    details_.clear();
    vue_.Dimensionner(width(), height());
    if (scene_.Apercu) {
        const TGeometriePays& g = scene_.Apercu->Geometrie();
        vue_.Ajuster(double(g.LargeurGrille()), double(g.HauteurGrille()));
    }
    ajustee_ = true;
    Invalider();
    update();
}

// A change of size makes the kept image useless even when nobody called Invalider, hence the
// second test.
void TVueTerrain::paintEvent(QPaintEvent*) {
    // Hovering changes nothing drawn: the view is drawn once and then only copied.
    if (!terrainValide_ || terrain_.size() != size()) {
        terrain_ = QImage(size(), QImage::Format_RGB32);
        QPainter peintre(&terrain_);
        Dessiner(peintre, vue_, size());
        terrainValide_ = true;
    }
    QPainter peintre(this);
    peintre.drawImage(0, 0, terrain_);
}

// Shared by the screen and the report; symboles is 1 on screen. The overlay comes second so that
// caves, names and the point lie over the relief and the hatches.
void TVueTerrain::Dessiner(QPainter& peintre, const TVueCarte& vue, QSize taille, double symboles) {
    DessinerTerrain(peintre, vue, taille, symboles);
    DessinerSurcouche(peintre, vue, symboles);
}

// Gives the copy of the overview to draw from, making the smaller ones on demand. reduction is the
// number of screen pixels for one overview pixel. At 0.2, the tests give 0.4, 0.8 and then 1.6, so
// level 2 is taken: four times smaller, drawn at 0.8 of its size. The reference points into
// niveaux_, so it has to be used before the next call, which may move the vector.
const QImage& TVueTerrain::Niveau(double reduction) {
    const QImage& image = scene_.Image;
    // The cache key changes with the image's contents, so an overview just put into the scene
    // drops the copies made from the former one.
    if (niveaux_.empty() || niveaux_.front().cacheKey() != image.cacheKey()) niveaux_.assign(1, image);
    // Level k is 2^k times smaller than the overview: the smallest still as fine as the screen.
    size_t k = 0;
    while (reduction * double(size_t{2} << k) <= 1.0) {
        if (k + 1 == niveaux_.size()) {
            const QImage& dernier = niveaux_.back();
            // Halving a side of 1 would give an empty image: the smallest copy made so far then
            // serves.
            if (dernier.width() < 2 || dernier.height() < 2) break;
            niveaux_.push_back(dernier.scaled(dernier.width() / 2, dernier.height() / 2, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation));
        }
        ++k;
    }
    return niveaux_[k];
}

void TVueTerrain::DessinerTerrain(QPainter& peintre, const TVueCarte& vue, QSize taille, double symboles) {
    const QRectF surface(QPointF(0, 0), QSizeF(taille));
    peintre.fillRect(surface, FondCarte);
    TApercu* apercu = scene_.Apercu;
    if (!apercu) {
        peintre.setPen(Qt::black);
        peintre.drawText(surface, Qt::AlignCenter, QStringLiteral("Aucun pays chargé"));
        return;
    }
    if (!scene_.Image.isNull()) {
        // The factor is the number of grid points per overview pixel along each axis; times the
        // scale, it gives screen pixels per overview pixel.
        const double F = apercu->Facteur();
        // Far views draw from a smaller copy of the overview, which costs less and shimmers less.
        const QImage& image = Niveau(vue.Echelle * F);
        // Overview pixel (u, v) stands for the grid points u * F to u * F + F - 1 (and the same along v).
        const QRectF cible = Rect(VersEcran(vue, -0.5, -0.5, apercu->Largeur() * F - 0.5, apercu->Hauteur() * F - 0.5));
        // Only the part on the surface is drawn, since a close view can stretch the overview far
        // beyond it.
        const QRectF visible = cible.intersected(surface);
        if (!visible.isEmpty()) {
            // Taken from the size of the chosen level, which halving may have rounded down, so
            // that every level covers the same ground. With a level 500 wide on a target 400 wide,
            // sx is 1.25, and a visible part that begins 100 pixels in reads from column 125.
            const double sx = image.width() / cible.width(), sy = image.height() / cible.height();
            const QRectF source((visible.left() - cible.left()) * sx, (visible.top() - cible.top()) * sy,
                                visible.width() * sx, visible.height() * sy);
            // The levels already average what a far view leaves out: nearest sampling is enough, and fast.
            peintre.drawImage(visible, image, source);
        }
        // Tiles at full resolution go over the overview, which still shows wherever DessinerDetail
        // draws nothing.
        if (DetailVisible(vue, apercu->Facteur(), apercu->Termine())) DessinerDetail(peintre, vue);
    }
    // Outside the test on the image: hatches, tile edges and the country's frame can be drawn
    // while the overview has none yet.
    DessinerGrille(peintre, vue, taille, symboles);
}

// The detail images form a list with the most recently used in front. A hit moves its node to the
// front without copying the image; a miss converts the tile and drops the last one beyond
// ImagesDetail. Null when the tile gives no values. The pointer lasts until its image is evicted
// or Ajuster clears the list, so the caller draws at once.
const QImage* TVueTerrain::ImageDetail(int colonne, int ligne) {
    for (auto it = details_.begin(); it != details_.end(); ++it)
        if (it->colonne == colonne && it->ligne == ligne) {
            details_.splice(details_.begin(), details_, it);
            return &details_.front().image;
        }
    TApercu* apercu = scene_.Apercu;
    const uint16_t* valeurs = apercu->Dalle(colonne, ligne);
    if (!valeurs) return nullptr;
    // With four bytes a pixel, the rows follow each other without padding, so ImageDalle can fill
    // the image as one array of 256 x 256 values.
    QImage image(Cote, Cote, QImage::Format_RGB32);
    ::ImageDalle(valeurs, apercu->Geometrie().Pas, apercu->AltitudeMin(), apercu->AltitudeMax(),
                 reinterpret_cast<uint32_t*>(image.bits()));
    details_.push_front({colonne, ligne, std::move(image)});
    if (details_.size() > ImagesDetail) details_.pop_back();
    return &details_.front().image;
}

void TVueTerrain::DessinerDetail(QPainter& peintre, const TVueCarte& vue) {
    TApercu* apercu = scene_.Apercu;
    const PlageDalles p = DallesVisibles(vue, apercu->Geometrie());
    for (int r = p.R0; r <= p.R1; ++r)
        for (int c = p.C0; c <= p.C1; ++c) {
            // Tiles still waiting, absent or failed are left to DessinerGrille. A tile that has
            // been read but gives no image now keeps the overview's coarser pixels.
            if (apercu->Etat(c, r) != EtatDalle::Lue) continue;
            if (const QImage* image = ImageDetail(c, r)) peintre.drawImage(Rect(CadreDalle(vue, c, r)), *image);
        }
}

void TVueTerrain::DessinerGrille(QPainter& peintre, const TVueCarte& vue, QSize taille, double symboles) {
    const TApercu* apercu = scene_.Apercu;
    const TGeometriePays& g = apercu->Geometrie();
    peintre.setRenderHint(QPainter::Antialiasing, false);
    const QBrush hachures = Hachures(symboles);
    const PlageDalles p = DallesVisibles(vue, g);
    for (int r = p.R0; r <= p.R1; ++r)
        for (int c = p.C0; c <= p.C1; ++c) {
            // Absent tiles are hatched and failed ones crossed out over what DessinerTerrain drew.
            // Waiting tiles get no mark, so that they aren't taken for absent ones.
            const QRectF dalle = Rect(CadreDalle(vue, c, r));
            switch (apercu->Etat(c, r)) {
            case EtatDalle::Absente: peintre.fillRect(dalle, hachures); break;
            case EtatDalle::Echouee: DessinerDalleEchouee(peintre, dalle); break;
            case EtatDalle::EnAttente:
            case EtatDalle::Lue: break;
            }
        }
    // The tile edges: opaque one-pixel bands, which the raster engine fills many times faster than
    // translucent lines.
    if (BordsDallesVisibles(vue) && !p.Vide()) {
        // The first and last visible tiles span the whole range; cutting it to the surface keeps
        // the bands from being filled far outside in a close view.
        const QRectF tout = Rect(CadreDalle(vue, p.C0, p.R0))
                                .united(Rect(CadreDalle(vue, p.C1, p.R1)))
                                .intersected(QRectF(QPointF(0, 0), QSizeF(taille)));
        const QColor bord(95, 95, 95);
        // A tile edge lies half a grid point before the tile's first point: tile 1 begins at point
        // 256, so its edge is at 255.5. The loop runs one past C1 because n tiles have n + 1
        // edges, and floor puts each band on a whole pixel.
        for (int c = p.C0; c <= p.C1 + 1; ++c)
            peintre.fillRect(QRectF(std::floor(vue.EcranX(c * Cote - 0.5)), tout.top(), 1, tout.height()), bord);
        for (int r = p.R0; r <= p.R1 + 1; ++r)
            peintre.fillRect(QRectF(tout.left(), std::floor(vue.EcranY(r * Cote - 0.5)), tout.width(), 1), bord);
    }
    // The country's extent.
    peintre.setPen(QPen(QColor(40, 40, 40), 1.5 * symboles));
    peintre.setBrush(Qt::NoBrush);
    // The frame follows the exact bounds, from grid point (0, 0) to XMax and YMax, so it can end
    // inside the last tiles.
    peintre.drawRect(Rect(VersEcran(vue, 0, 0, g.VersGX(g.XMax), g.VersGY(g.YMax))));
}

// One pixmap for each status and side of the border, drawn at the first use and kept: its look
// depends on nothing else. It has the screen's size, so enlarged reports don't use it.
const QPixmap& TVueTerrain::Pastille(StatutCavite statut, bool horsPays) {
    QPixmap& pastille = pastilles_[int(statut)][horsPays];
    if (!pastille.isNull()) return pastille;
    pastille = QPixmap(TaillePastille, TaillePastille);
    pastille.fill(Qt::transparent);
    QPainter peintre(&pastille);
    DessinerPastille(peintre, QPointF(TaillePastille / 2.0, TaillePastille / 2.0), statut, horsPays, 1);
    return pastille;
}

void TVueTerrain::DessinerSurcouche(QPainter& peintre, const TVueCarte& vue, double symboles) {
    if (!scene_.Apercu) return;
    // A cave whose centre is just outside still shows part of its dot; without this margin the
    // dots would vanish abruptly at the edges. The zone comes from vue rather than from the
    // widget, since a report has its own size.
    const double marge = TaillePastille * symboles;
    const QRectF zone = QRectF(0, 0, vue.Largeur, vue.Hauteur).adjusted(-marge, -marge, marge, marge);
    const QPointF demi(TaillePastille / 2.0, TaillePastille / 2.0);
    for (const PlaceCavite& place : scene_.Places) {
        const QPointF centre(vue.EcranX(place.GX), vue.EcranY(place.GY));
        if (!zone.contains(centre)) continue;
        // On screen the dots are copied from a pixmap drawn once, many times faster for thousands of caves.
        if (symboles == 1)
            peintre.drawPixmap(centre - demi, Pastille(place.Statut, place.HorsPays));
        else
            DessinerPastille(peintre, centre, place.Statut, place.HorsPays, symboles);
    }
    // The names that fit beside their dots; their texts and widths are worked out once for a list and a font.
    const QFontMetricsF mesure(peintre.font());
    const QString police = peintre.font().key();
    // The texts are kept by position in Places, so whatever rebuilds that list has to raise
    // VersionCavites: comparing the sizes alone would miss a new list of the same length. The font
    // counts because the widths depend on it, and a report may use another one.
    if (noms_.version != scene_.VersionCavites || noms_.police != police ||
        noms_.textes.size() != scene_.Places.size()) {
        noms_ = {scene_.VersionCavites, police, std::vector<QString>(scene_.Places.size()),
                 std::vector<double>(scene_.Places.size(), -1)};
    }
    // Works out a name at its first use; a width of -1 marks one not measured yet. The 2 added
    // pixels are the halo's, one on each side.
    auto nom = [&](size_t n) -> const QString& {
        if (noms_.largeurs[n] < 0) {
            noms_.textes[n] = QString::fromStdString(scene_.Cavites[size_t(scene_.Places[n].Ligne)].Nom);
            noms_.largeurs[n] = mesure.horizontalAdvance(noms_.textes[n]) + 2;
        }
        return noms_.textes[n];
    };
    auto largeur = [&](size_t n) {
        // Called for its effect: it fills in the width returned next.
        nom(n);
        return noms_.largeurs[n];
    };
    const double hauteur = mesure.height();
    const double rayon = RayonPastille * symboles;
    // Gives the positions in Places of the names to draw. The frames below are computed from the
    // same widths, height and radius, which have to stay equal to those given here.
    const std::vector<size_t> affiches = NomsAffiches(scene_.Places, vue, largeur, hauteur, rayon);
    peintre.setRenderHint(QPainter::Antialiasing, true);
    for (size_t n : affiches)
        TexteDetoure(peintre, Rect(CadreNom(vue, scene_.Places[n], largeur(n), hauteur, rayon)), nom(n));
    // The point is kept in the country's coordinates, so it goes through the grid to the screen at
    // each drawing and follows every zoom. It comes last, over the dots and names.
    if (const auto& point = scene_.Point) {
        const TGeometriePays& g = scene_.Apercu->Geometrie();
        DessinerCroix(peintre, QPointF(vue.EcranX(g.VersGX(point->first)), vue.EcranY(g.VersGY(point->second))),
                      symboles);
    }
}

// Common end of the moves and zooms made by the user. The view no longer counts as fitted, so a
// later resize won't undo them. A zoom by the wheel passes the mouse position: the ground under a
// still mouse has changed with no move event, and the hover text has to follow.
void TVueTerrain::VueChangee(std::optional<QPointF> souris) {
    ajustee_ = false;
    Invalider();
    update();
    if (souris) emit Survole(souris->x(), souris->y(), mapToGlobal(souris->toPoint()));
}

void TVueTerrain::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    vue_.Dimensionner(width(), height());
    // A view that shows the whole country keeps showing it; one that the user moved keeps its centre and scale.
    if (ajustee_) Ajuster();
    Invalider();
}

// A press alone decides nothing: it keeps where it began, and the moves that follow make it a drag
// or leave it a click.
void TVueTerrain::mousePressEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton) return;
    appui_ = evenement->position().toPoint();
    dernier_ = *appui_;
    glisse_ = false;
}

void TVueTerrain::mouseMoveEvent(QMouseEvent* evenement) {
    const QPoint position = evenement->position().toPoint();
    if (appui_ && (evenement->buttons() & Qt::LeftButton)) {
        // The distance is the sum of both axes: (2, 1) gives 3 and is still a click, (2, 2) gives
        // 4 and starts a drag. Once started, a drag goes on even if the mouse comes back to its
        // origin.
        if (!glisse_ && (position - *appui_).manhattanLength() > SeuilGlisser) {
            glisse_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (glisse_) {
            // dernier_ is still the press position at the first step, so the few pixels spent
            // reaching the threshold are made up and the ground stays under the mouse.
            vue_.Deplacer(position.x() - dernier_.x(), position.y() - dernier_.y());
            dernier_ = position;
            VueChangee();
        }
    }
    // Sent during a drag as well, after the view has moved, so that the text describes the place
    // now under the mouse.
    emit Survole(evenement->position().x(), evenement->position().y(), evenement->globalPosition().toPoint());
}

void TVueTerrain::mouseReleaseEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton || !appui_) return;
    // Read before glisse_ is cleared, which in turn has to come before DefinirCurseurRepos: that
    // method leaves the cursor alone during a drag, and the closed hand would stay. The signal
    // goes last, when the view is at rest again.
    const bool clic = !glisse_;
    appui_.reset();
    glisse_ = false;
    DefinirCurseurRepos(repos_);
    if (clic) emit Clique(evenement->position().x(), evenement->position().y());
}

// The shape is kept first, even during a drag: if the construction ends meanwhile, the release
// puts back the arrow and not the busy cursor.
void TVueTerrain::DefinirCurseurRepos(Qt::CursorShape curseur) {
    repos_ = curseur;
    if (glisse_) return;
    if (curseur == Qt::ArrowCursor)
        unsetCursor();
    else
        setCursor(curseur);
}

void TVueTerrain::wheelEvent(QWheelEvent* evenement) {
    // One notch of the wheel (120) zooms by the square root of 2.
    const double crans = evenement->angleDelta().y() / 120.0;
    // A purely horizontal scroll has no vertical angle and leaves the view as it is.
    if (crans == 0) return;
    const QPointF position = evenement->position();
    // Fractions of a notch count too: an angle of 240 zooms by 2, one of 30 by about 1.09. The
    // mouse position is passed as the centre of the zoom.
    vue_.Zoomer(std::pow(2.0, crans / 2), position.x(), position.y());
    VueChangee(position);
}

// The arrows move the viewpoint, so the drawing goes the other way, by an eighth of the widget:
// Left shifts it to the right.
void TVueTerrain::keyPressEvent(QKeyEvent* evenement) {
    const double pasX = width() / 8.0, pasY = height() / 8.0;
    switch (evenement->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: vue_.Zoomer(2, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Minus: vue_.Zoomer(0.5, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Left: vue_.Deplacer(pasX, 0); break;
    case Qt::Key_Right: vue_.Deplacer(-pasX, 0); break;
    case Qt::Key_Up: vue_.Deplacer(0, pasY); break;
    case Qt::Key_Down: vue_.Deplacer(0, -pasY); break;
    case Qt::Key_Home:
    // Returns without VueChangee, which would clear the fitted state that Ajuster has just set.
    case Qt::Key_0: Ajuster(); return;
    // The base class ignores a key it has no use for, which lets it go on to the parent.
    default: QWidget::keyPressEvent(evenement); return;
    }
    VueChangee();
}

void TVueTerrain::leaveEvent(QEvent* evenement) {
    QWidget::leaveEvent(evenement);
    QToolTip::hideText();
}

// ---- The window ----

QRect PlacementACote(const QRect& voisine, QSize exterieur, const QRect& zone) {
    // Cut to the zone first: with a height greater than the zone's, the clamp below would get a
    // lower bound above its upper one, which is undefined.
    exterieur = exterieur.boundedTo(zone.size());
    // Right of the neighbour, else left of it, else against the zone's right edge, over the
    // neighbour. QRect's right() is the last column inside, hence the + 1. In a zone of columns 0
    // to 1919 with a window 720 wide, a neighbour on 100 to 899 gives 900. A neighbour on 600 to
    // 1399 would end at 2120, then begin at -120, so it gives 1200.
    int x = voisine.right() + 1;
    if (x + exterieur.width() > zone.right() + 1) x = voisine.left() - exterieur.width();
    if (x < zone.left()) x = zone.right() + 1 - exterieur.width();
    const int y = std::clamp(voisine.top(), zone.top(), zone.bottom() + 1 - exterieur.height());
    return {QPoint(x, y), exterieur};
}

void TCarte::PlacerACote(const QWidget& principale) {
    const QScreen* ecran = principale.screen();
    if (!ecran) return;
    // The widths of the title bar and borders: frameGeometry includes them, geometry doesn't.
    const auto marges = [](const QWidget& fenetre) {
        const QRect dehors = fenetre.frameGeometry(), dedans = fenetre.geometry();
        return QMargins(dedans.left() - dehors.left(), dedans.top() - dehors.top(), dehors.right() - dedans.right(),
                        dehors.bottom() - dedans.bottom());
    };
    // This window's frame is only known once it shows: the main window's stands for it.
    const QMargins cadre = marges(principale);
    const QRect place = PlacementACote(principale.frameGeometry(), size().grownBy(cadre), ecran->availableGeometry());
    // The place includes the frame, while resize takes the inside alone, so the margins added
    // above come off again; move takes the frame's corner. On a small screen the minimum size wins
    // over the place found.
    resize(place.size().shrunkBy(cadre).expandedTo(minimumSize()));
    move(place.topLeft());
}

// Runs a handler with its errors passed to GererErreurs, since the handlers here start from Qt's
// signals. As it is noexcept, an exception that got through would end the program.
template <class Handler>
void TCarte::Gerer(Handler&& handler) noexcept {
    GererErreurs(interaction_, std::forward<Handler>(handler));
}

// The construction and the widgets are Qt children of the window, which deletes them after its own
// members are gone; the destructor below takes this into account.
TCarte::TCarte(Interaction& interaction, QWidget* parent)
    : QMainWindow(parent), interaction_(interaction), construction_(new TConstructionApercu(this)) {
    setObjectName(QStringLiteral("Carte"));
    setWindowTitle(QStringLiteral("Carte du pays"));
    setWindowFlag(Qt::Window);

    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    EnregistrerImage1 = fichier->addAction(QStringLiteral("&Enregistrer l'image ..."));
    EnregistrerImage1->setObjectName(QStringLiteral("EnregistrerImage1"));
    EnregistrerImage1->setShortcut(QKeySequence::Save);
    QMenu* taille = fichier->addMenu(QStringLiteral("&Taille de l'image"));
    taille->setObjectName(QStringLiteral("TailleImage1"));
    QActionGroup* tailles = new QActionGroup(this);
    for (const auto& [texte, largeur] : {std::pair{QStringLiteral("Taille de la &vue"), 0},
                                         std::pair{QStringLiteral("&2000 pixels de large"), 2000},
                                         std::pair{QStringLiteral("&4000 pixels de large (impression)"), 4000}}) {
        QAction* action = taille->addAction(texte);
        action->setCheckable(true);
        // Checking an action doesn't emit triggered, so largeurRapport_ keeps its initial value
        // until the user picks a size. The width 0 stands for the view's own.
        action->setChecked(largeur == 0);
        action->setData(largeur);
        tailles->addAction(action);
        connect(action, &QAction::triggered, this, [this, largeur] { largeurRapport_ = largeur; });
    }
    fichier->addSeparator();
    Fermer1 = fichier->addAction(QStringLiteral("&Fermer"));
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    Fermer1->setShortcut(QKeySequence::Close);
    connect(EnregistrerImage1, &QAction::triggered, this, [this] { EnregistrerImage(); });
    connect(Fermer1, &QAction::triggered, this, &QWidget::close);
    // Ctrl+C copies the status line wherever the focus is in the window.
    Copier1 = new QAction(QStringLiteral("Copier"), this);
    Copier1->setObjectName(QStringLiteral("Copier1"));
    Copier1->setShortcut(QKeySequence::Copy);
    Copier1->setShortcutContext(Qt::WindowShortcut);
    addAction(Copier1);
    connect(Copier1, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(Etat->text()); });

    Vue = new TVueTerrain(scene_, this);
    setCentralWidget(Vue);
    // Each hover replaces the status text. The tooltip goes away as soon as its text is empty, or
    // it would keep naming something the mouse has left.
    connect(Vue, &TVueTerrain::Survole, this, [this](double px, double py, QPoint globale) {
        Gerer([&] {
            QString bulle;
            Etat->setText(TexteSurvol(px, py, &bulle));
            if (bulle.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(globale, bulle, Vue);
        });
    });
    connect(Vue, &TVueTerrain::Clique, this, [this](double px, double py) { Cliquer(px, py); });

    Etat = new QLabel(this);
    Etat->setObjectName(QStringLiteral("Etat"));
    // A file or cave name that looks like markup must show as it is written.
    Etat->setTextFormat(Qt::PlainText);
    Progression = new QProgressBar(this);
    Progression->setObjectName(QStringLiteral("Progression"));
    Progression->setFormat(QStringLiteral("%v / %m dalles"));
    Progression->setMinimumWidth(160);
    Annuler = new QPushButton(QStringLiteral("Annuler"), this);
    Annuler->setObjectName(QStringLiteral("Annuler"));
    // Clicking the button doesn't take the keyboard from the map, so the arrow keys go on moving
    // it.
    Annuler->setFocusPolicy(Qt::NoFocus);
    statusBar()->addWidget(Etat, 1);
    statusBar()->addPermanentWidget(Progression);
    statusBar()->addPermanentWidget(Annuler);
    Progression->hide();
    Annuler->hide();
    connect(Annuler, &QPushButton::clicked, this, [this] { AnnulerConstruction(); });

    // Nothing shows before the delay counted from DefinirPays, so that a short reading doesn't
    // flash a bar. The maximum is at least 1 because Qt draws a range of 0 to 0 as an endless busy
    // bar.
    connect(construction_, &TConstructionApercu::Progression, this, [this](int faites, int total) {
        if (duree_.elapsed() < reglages_.DelaiProgression) return;
        Progression->setRange(0, std::max(total, 1));
        Progression->setValue(faites);
        Progression->show();
        Annuler->show();
    });
    connect(construction_, &TConstructionApercu::Terminee, this, [this] { Gerer([this] { Terminer(); }); });
    connect(construction_, &TConstructionApercu::Interrompue, this, [this] { Gerer([this] { Interrompre(); }); });

    // Wide enough for the status line's longest texts besides cave names, which the tooltip shows whole.
    const QFontMetrics mesure(Etat->font());
    setMinimumWidth(std::max(mesure.horizontalAdvance(QStringLiteral(
                                 "X : 8888888   Y : 8888888   Dalle absente : altitude 0 (ABCDEFGHAA01.dem)")),
                             mesure.horizontalAdvance(
                                 QStringLiteral("Le point n'est reporté dans X et Y qu'en coordonnées identiques"))) +
                    60);
    resize(720, 600);
    // Last, because it uses the view, the status label, the bar and the button created above.
    DefinirPays(nullptr);
}

// The construction works on apercu_, a member destroyed before the child objects are: it has to
// stop while the overview still exists.
TCarte::~TCarte() { construction_->Arreter(); }

bool TCarte::EnConstruction() const { return construction_->EnCours(); }

// The slice length reaches a construction already running; the overview's maximum size counts from
// the next country on.
void TCarte::DefinirReglages(const ReglagesCarte& reglages) {
    reglages_ = reglages;
    construction_->TrancheMs = reglages.TrancheMs;
}

// Qt sends this event when the window loses its activation as well, hence the test that it is
// active.
void TCarte::changeEvent(QEvent* evenement) {
    QMainWindow::changeEvent(evenement);
    // The keys move the map as soon as its window is active, without a first click on it.
    if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) Vue->setFocus(Qt::ActiveWindowFocusReason);
}

// Asks the construction for its state, so it has to be called after a start or a stop, not before.
void TCarte::MontrerCurseur() {
    // The busy arrow while the tiles are read: the window still answers, but the map is not complete.
    Vue->DefinirCurseurRepos(EnConstruction() ? Qt::BusyCursor : Qt::ArrowCursor);
}

// Replaces the country, or empties the map when pays is null. The caves stay, since they are
// placed again on the new geometry; the point goes, since its coordinates belonged to the former
// country.
void TCarte::DefinirPays(const TPays* pays, const QString& nom) {
    // First of all: the construction may still be working on the overview that is released below.
    construction_->Arreter();
    Progression->hide();
    Annuler->hide();
    // The scene has a plain pointer to the overview, so it is cleared before apercu_ lets the
    // object go.
    scene_.Apercu = nullptr;
    scene_.Image = QImage();
    scene_.Point.reset();
    scene_.Places.clear();
    apercu_.reset();
    legende_.Pays = nom;
    if (!pays) {
        MontrerCurseur();
        Etat->setText(QStringLiteral("Aucun pays chargé"));
        // With no overview this just drops the detail images and redraws the view with its
        // message.
        Vue->Ajuster();
        return;
    }
    apercu_ = std::make_unique<TApercu>(*pays, reglages_.MaxPixelsApercu);
    scene_.Apercu = apercu_.get();
    scene_.Places = PlacerCavites(scene_.Cavites, apercu_->Geometrie());
    // Places has been rebuilt, so the names the view keeps by position may no longer match, even
    // with as many caves as before.
    ++scene_.VersionCavites;
    // After the scene has its new overview, whose grid size the fit needs.
    Vue->Ajuster();
    Etat->setText(QStringLiteral("Lecture des dalles ..."));
    Progression->setRange(0, std::max(apercu_->DallesAvecFichier(), 1));
    Progression->setValue(0);
    // Started before the construction, whose progress signals compare this clock with the delay.
    duree_.start();
    construction_->TrancheMs = reglages_.TrancheMs;
    construction_->Demarrer(*apercu_);
    MontrerCurseur();
}

void TCarte::Terminer() {
    // The new image has another cache key, which makes Niveau drop the smaller copies of the
    // former one.
    scene_.Image = construction_->Image();
    Progression->hide();
    Annuler->hide();
    MontrerCurseur();
    Vue->Invalider();
    Vue->update();
    Etat->setText(QString::fromStdString(TexteDalles(*apercu_)));
}

// Takes the image as it stands when the reading is cut short, and differs from Terminer by the
// status text, which says so.
void TCarte::Interrompre() {
    scene_.Image = construction_->Image();
    Progression->hide();
    Annuler->hide();
    MontrerCurseur();
    Vue->Invalider();
    Vue->update();
    Etat->setText(QString::fromStdString(TexteInterrompu(*apercu_)));
}

void TCarte::AnnulerConstruction() { construction_->Annuler(); }

// The caves are kept even without a country: DefinirPays places them when one comes.
void TCarte::DefinirCavites(std::vector<CaviteCarte> cavites) {
    scene_.Cavites = std::move(cavites);
    ++scene_.VersionCavites;
    scene_.Places = apercu_ ? PlacerCavites(scene_.Cavites, apercu_->Geometrie()) : std::vector<PlaceCavite>();
    Vue->Invalider();
    Vue->update();
}

// Accepted without a country too, but the cross isn't drawn until there is an overview to convert
// its coordinates.
void TCarte::DefinirPoint(std::optional<std::pair<double, double>> point) {
    scene_.Point = point;
    Vue->Invalider();
    Vue->update();
}

// Describes what lies under the view's pixel (px, py); apercu_ may be null here, and so may bulle
// when the caller has no use for the tooltip.
QString TCarte::TexteSurvol(double px, double py, QString* bulle) {
    const Survol survol = DecrireSurvol(apercu_.get(), scene_.Cavites, scene_.Places, Vue->Vue(), px, py);
    if (survol.NouvelEchec) {
        // The tile under the mouse failed just now: it is drawn crossed out from now on.
        Vue->Invalider();
        Vue->update();
    }
    if (bulle) *bulle = QString::fromStdString(survol.Bulle);
    return QString::fromStdString(survol.Texte);
}

void TCarte::Cliquer(double px, double py) {
    // Without a country there is no geometry to turn the pixel into coordinates.
    if (!apercu_) return;
    Gerer([&] {
        const Clic clic = DecrireClic(apercu_->Geometrie(), scene_.Places, Vue->Vue(), px, py);
        // A cave: its row in the list, with its own coordinates; elsewhere the point itself.
        if (clic.Cavite >= 0 && ChoisirCavite && ChoisirCavite(clic.Cavite)) return;
        // Also reached for a click on a cave when ChoisirCavite isn't set or returns false: the
        // place then counts as a plain point. The message explains a refusal by ReporterPoint;
        // with no callback set, nothing happens.
        if (ReporterPoint && !ReporterPoint(clic.X, clic.Y))
            Etat->setText(QStringLiteral("Le point n'est reporté dans X et Y qu'en coordonnées identiques"));
    });
}

// ---- The report image ----

namespace {
// The font size of a report of that width, in pixels: the screen's at the view's size, larger for print.
int TaillePolice(int largeur) { return std::max(12, largeur / 70); }

struct Bandes {
    int Haut, Bas;
};

// The legend's entries: a symbol drawn into a square of side s at (x, y), and its text.
void DessinerLegende(QPainter& peintre, QRectF zone, int police) {
    const double s = police;
    struct Entree {
        QString texte;
        std::function<void(QPainter&, QRectF)> symbole;
    };
    auto pastille = [](StatutCavite statut, bool hors) {
        // Captured by value: the drawing function is called after pastille has returned, when
        // references to its parameters would no longer hold.
        return [statut, hors](QPainter& p, QRectF r) {
            const QColor couleur = QColor::fromRgb(CouleurCavite(statut));
            const double rayon = r.width() * 0.32;
            p.setRenderHint(QPainter::Antialiasing, true);
            if (hors) {
                p.setPen(QPen(couleur, r.width() * 0.14));
                p.setBrush(Qt::NoBrush);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(couleur);
            }
            p.drawEllipse(r.center(), rayon, rayon);
        };
    };
    // HauteurLegende has these texts written out again to count the rows. A text or limit changed
    // here has to change there too, or the band reserved below the map no longer fits the legend.
    const Entree entrees[] = {
        {QStringLiteral("Erreur de plus de %1 m").arg(LimiteErreur), pastille(StatutCavite::Ecart, false)},
        {QStringLiteral("Erreur de %1 m au plus").arg(LimiteErreur), pastille(StatutCavite::Accord, false)},
        {QStringLiteral("Sans valeur ou sur dalle absente"), pastille(StatutCavite::SansValeur, false)},
        {QStringLiteral("En dehors du pays"), pastille(StatutCavite::SansValeur, true)},
        {QStringLiteral("Dalle sans fichier"),
         [](QPainter& p, QRectF r) {
             p.fillRect(r, QColor(0xF4, 0xF4, 0xF4));
             QBrush hachures(QColor(150, 150, 150), Qt::BDiagPattern);
             p.fillRect(r, hachures);
             p.setPen(QColor(95, 95, 95));
             p.setBrush(Qt::NoBrush);
             p.drawRect(r);
         }},
        {QStringLiteral("Dalle illisible"), [](QPainter& p, QRectF r) { DessinerDalleEchouee(p, r); }},
        {QStringLiteral("Point interrogé"),
         [](QPainter& p, QRectF r) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(QPen(BleuPoint, std::max(2.0, r.width() / 7)));
             p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
             p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
         }},
    };
    const QFontMetricsF mesure(peintre.font());
    double x = zone.left(), y = zone.top();
    for (const Entree& e : entrees) {
        // The symbol and its gap, the text, then the space before the next entry: at size 12 a
        // text of 100 pixels takes 16.8 + 100 + 14.4 = 131.2.
        const double largeur = s * 1.4 + mesure.horizontalAdvance(e.texte) + s * 1.2;
        // The first entry of a row stays there even when it is wider than the zone: moving it down
        // would leave an empty row and gain nothing.
        if (x > zone.left() && x + largeur > zone.right()) x = zone.left(), y += s * 1.5;
        // Each symbol sets its own pen, brush and smoothing; restoring them keeps one entry from
        // changing the next.
        peintre.save();
        e.symbole(peintre, QRectF(x, y + s * 0.1, s, s));
        peintre.restore();
        peintre.setPen(Qt::black);
        peintre.drawText(QRectF(x + s * 1.4, y, largeur, s * 1.2), Qt::AlignLeft | Qt::AlignVCenter, e.texte);
        x += largeur;
    }
}

// The legend's height for that width.
double HauteurLegende(const QFont& police, double largeur, int taille) {
    QImage vide(1, 1, QImage::Format_RGB32);
    QPainter p(&vide);
    p.setFont(police);
    const QFontMetricsF mesure(police);
    const QString textes[] = {"Erreur de plus de 100 m", "Erreur de 100 m au plus", "Sans valeur ou sur dalle absente",
                              "En dehors du pays", "Dalle sans fichier", "Dalle illisible", "Point interrogé"};
    double x = 0;
    int lignes = 1;
    for (const QString& t : textes) {
        // The same width and the same wrapping rule as in DessinerLegende, so that both find the
        // same rows. Three rows at size 12 give 3 * 12 * 1.5 = 54 pixels.
        const double l = taille * 1.4 + mesure.horizontalAdvance(t) + taille * 1.2;
        if (x > 0 && x + l > largeur) x = 0, ++lignes;
        x += l;
    }
    return lignes * taille * 1.5;
}
}  // namespace

// Stacks three bands: the title, the map, then the legend with the summary. zone, when given,
// receives the map's rectangle within the image.
QImage TCarte::ImageRapport(int largeur, QRect* zone) {
    const TailleRapport taille = ChoisirTailleRapport(Vue->width(), Vue->height(), largeur);
    const QSize carte(taille.Largeur, taille.Hauteur);
    QFont police = font();
    // The font follows the map's width: 2000 pixels give 28, 4000 give 57, and a view of 720 gets
    // the minimum of 12. The margins and bands all derive from it.
    police.setPixelSize(TaillePolice(carte.width()));
    const int marge = police.pixelSize();
    const QFontMetricsF mesure(police);
    // The width is the real one and the height practically unlimited, so that the wrapped summary
    // tells how much room it needs.
    const QRectF resume = mesure.boundingRect(QRectF(0, 0, carte.width() - 2 * marge, 1e6),
                                              Qt::TextWordWrap | Qt::AlignLeft, legende_.Resume);
    const int haut = int(std::ceil(police.pixelSize() * 2.4));
    // Computed before the image exists, since it sets its height. At size 28 with two legend rows
    // and no summary: 28 + 84 + 14 = 126 pixels.
    const int bas = int(std::ceil(marge + HauteurLegende(police, carte.width() - 2 * marge, police.pixelSize()) +
                                  (legende_.Resume.isEmpty() ? 0 : resume.height() + marge / 2) + marge / 2));
    if (zone) *zone = QRect(QPoint(0, haut), carte);
    QImage image(carte.width(), carte.height() + haut + bas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setFont(police);
    // DessinerRapport draws the map from (0, 0), so the origin moves below the title for that call
    // and back after it.
    peintre.translate(0, haut);
    DessinerRapport(peintre, carte);
    peintre.translate(0, -haut);
    // The title: the country and the date.
    peintre.setPen(Qt::black);
    QFont titre = police;
    titre.setBold(true);
    titre.setPixelSize(int(police.pixelSize() * 1.3));
    peintre.setFont(titre);
    const QString pays = legende_.Pays.isEmpty() ? QStringLiteral("Carte du pays") : legende_.Pays;
    peintre.drawText(QRectF(marge, 0, carte.width() - 2 * marge, haut), Qt::AlignLeft | Qt::AlignVCenter, pays);
    peintre.setFont(police);
    peintre.drawText(QRectF(marge, 0, carte.width() - 2 * marge, haut), Qt::AlignRight | Qt::AlignVCenter,
                     QLocale(QLocale::French).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy")));
    // Under the map: the legend and the list's summary.
    const double y = haut + carte.height() + marge / 2.0;
    DessinerLegende(peintre, QRectF(marge, y, carte.width() - 2 * marge, bas), police.pixelSize());
    if (!legende_.Resume.isEmpty()) {
        peintre.setPen(Qt::black);
        // Placed up from the bottom edge with the height measured earlier, in the same font and
        // width, so that it ends half a margin above the edge.
        peintre.drawText(QRectF(marge, image.height() - marge / 2.0 - resume.height(), carte.width() - 2 * marge,
                                resume.height()),
                         Qt::TextWordWrap | Qt::AlignLeft, legende_.Resume);
    }
    return image;
}

void TCarte::DessinerRapport(QPainter& peintre, QSize carte) {
    // The view as it is on screen, enlarged to the report's size: the same centre, the same extent.
    TVueCarte vue = Vue->Vue();
    // A view 720 wide in a report of 2000 gives about 2.78. The new size is set first and the
    // scale multiplied after it; the maximum avoids a division by 0.
    const double agrandissement = double(carte.width()) / std::max(vue.Largeur, 1);
    vue.Dimensionner(carte.width(), carte.height());
    vue.Echelle *= agrandissement;
    peintre.save();
    // Tiles and names at the edge would otherwise run into the title and legend bands. The
    // symbols' factor is a ratio of font sizes: 28 / 12, about 2.33, for that same report.
    peintre.setClipRect(QRect(QPoint(0, 0), carte));
    // Symbols and names grow with the text, so that they keep their size against it on paper.
    Vue->Dessiner(peintre, vue, carte, TaillePolice(carte.width()) / double(TaillePolice(Vue->width())));
    peintre.restore();
    // What follows needs the country's geometry; without one, the message drawn by the view is all
    // there is.
    if (!apercu_) return;
    const TGeometriePays& g = apercu_->Geometrie();
    const int police = peintre.font().pixelSize();
    // The scale is in pixels per grid point: a step of 50 m at 2 pixels a point makes 25 m a
    // pixel.
    const double metresParPixel = g.Pas / vue.Echelle;
    // The coordinate grid in the model's system, labelled along the top and left edges.
    const double pas = PasQuadrillage(metresParPixel, police * 8.0);
    const double XG = g.VersX(vue.GrilleX(0)), XD = g.VersX(vue.GrilleX(carte.width()));
    // Pixels count downwards and Y upwards: the lower bound comes from the map's bottom row.
    const double YB = g.VersY(vue.GrilleY(carte.height())), YH = g.VersY(vue.GrilleY(0));
    peintre.setRenderHint(QPainter::Antialiasing, true);
    const QColor trait(20, 40, 120, 110);
    const QFontMetricsF mesure(peintre.font());
    for (double X : Graduations(XG, XD, pas)) {
        const double px = vue.EcranX(g.VersGX(X));
        // Set again for each line because TexteDetoure leaves the pen black.
        peintre.setPen(QPen(trait, std::max(1.0, police / 12.0)));
        peintre.drawLine(QPointF(px, 0), QPointF(px, carte.height()));
        TexteDetoure(peintre, QRectF(px + 3, 2, mesure.horizontalAdvance(QString::number(qint64(X))) + 4, mesure.height()),
                     QString::number(qint64(X)));
    }
    for (double Y : Graduations(YB, YH, pas)) {
        const double py = vue.EcranY(g.VersGY(Y));
        peintre.setPen(QPen(trait, std::max(1.0, police / 12.0)));
        peintre.drawLine(QPointF(0, py), QPointF(carte.width(), py));
        TexteDetoure(peintre, QRectF(3, py - mesure.height() - 1, mesure.horizontalAdvance(QString::number(qint64(Y))) + 4,
                                     mesure.height()),
                     QString::number(qint64(Y)));
    }
    // The scale bar, bottom right (the grid's labels run along the top and left edges), on a white box: solid black, its length in metres written above it.
    const BarreEchelle barre = ChoisirBarre(metresParPixel, carte.width() / 4.0);
    // No bar and no box when no length was found for this scale.
    if (barre.Pixels > 0) {
        const QString texte = QString::fromStdString(TexteLongueur(barre.Metres));
        const double epaisseur = std::max(3.0, police / 3.0);
        const double largeurBoite = std::max(barre.Pixels, mesure.horizontalAdvance(texte)) + police;
        // The box sits half a font size from the right and bottom edges. Its height is the text
        // and the bar plus 0.9 of the font size: 0.2 above the text, 0.3 between the two and 0.4
        // under the bar.
        const QRectF boite(carte.width() - police * 0.5 - largeurBoite,
                           carte.height() - police * 0.5 - mesure.height() - epaisseur - police * 0.9, largeurBoite,
                           mesure.height() + epaisseur + police * 0.9);
        peintre.setRenderHint(QPainter::Antialiasing, false);
        peintre.fillRect(boite, Qt::white);
        // This trait is the bar's rectangle and hides the grid colour of the same name. With whole
        // pixels and no smoothing its ends stay sharp, so that it can be measured on paper.
        const QRectF trait(std::round(boite.left() + police * 0.5), std::round(boite.bottom() - police * 0.4 - epaisseur),
                           std::round(barre.Pixels), std::round(epaisseur));
        peintre.fillRect(trait, Qt::black);
        peintre.setPen(Qt::black);
        peintre.drawText(QRectF(trait.left(), boite.top() + police * 0.2, boite.width(), mesure.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, texte);
    }
    // The map's frame, dark grey: pure black is the scale bar's alone.
    peintre.setPen(QPen(QColor(60, 60, 60), 1));
    peintre.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its line: the half-pixel offsets put the frame on the
    // outermost pixels, inside the image.
    peintre.drawRect(QRectF(0.5, 0.5, carte.width() - 1, carte.height() - 1));
}

void TCarte::EnregistrerImage() {
    Gerer([this] {
        // The user's pictures folder, else the home folder: never the program's own or the demo's.
        QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (images.isEmpty() || !QFileInfo(images).isDir()) images = QDir::homePath();
        // Set at the first use and then after each success, so the dialog opens where the last
        // image was saved.
        if (dossierImage_.isEmpty()) dossierImage_ = images;
        QString depart = dossierImage_ + QStringLiteral("/carte.png");
        // Offered again after a failure, until the image is saved or the user gives up.
        for (;;) {
            std::optional<QString> fichier = interaction_.ChoisirFichierEnregistrement(
                this, QStringLiteral("Enregistrer l'image"), depart,
                QStringLiteral("Image PNG (*.png);;Document PDF (*.pdf)"));
            if (!fichier) return;
            // The suffix typed decides the format, whatever filter is chosen in the dialog. Any
            // other one gets ".png" added: "carte.jpg" becomes "carte.jpg.png".
            const QString suffixe = QFileInfo(*fichier).suffix().toLower();
            const bool pdf = suffixe == QLatin1String("pdf");
            if (!pdf && suffixe != QLatin1String("png")) *fichier += QStringLiteral(".png");
            // After a failure the dialog opens again on the same name.
            depart = *fichier;
            // ImageRapport makes this choice again for itself; here it also tells whether the
            // width was limited, for the final message.
            const TailleRapport taille = ChoisirTailleRapport(Vue->width(), Vue->height(), largeurRapport_);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            const QImage image = ImageRapport(taille.Largeur);
            bool enregistree = false;
            if (pdf) {
                QPdfWriter ecrivain(*fichier);
                ecrivain.setTitle(legende_.Pays);
                ecrivain.setCreator(QStringLiteral("Calculatrice d'altitude"));
                ecrivain.setResolution(150);
                // At 150 dots an inch, one image pixel makes one dot of the page: 2000 pixels are
                // 2000 * 25.4 / 150 = 338.7 mm. The margins are then removed so that the image
                // fills the page.
                ecrivain.setPageSize(QPageSize(QSizeF(image.width() * 25.4 / 150, image.height() * 25.4 / 150),
                                               QPageSize::Millimeter));
                ecrivain.setPageMargins(QMarginsF());
                QPainter peintre;
                // begin fails when the file can't be opened. end finishes the document, so its
                // result counts as the success of the save.
                if (peintre.begin(&ecrivain)) {
                    peintre.drawImage(QRectF(QPointF(0, 0), QSizeF(ecrivain.width(), ecrivain.height())), image);
                    enregistree = peintre.end();
                }
            } else {
                enregistree = image.save(*fichier, "PNG");
            }
            // Before the status text or the failure message, so that the user doesn't answer a
            // dialog under the wait cursor.
            QGuiApplication::restoreOverrideCursor();
            if (enregistree) {
                dossierImage_ = QFileInfo(*fichier).absolutePath();
                QString texte = QStringLiteral("Image enregistrée : %1").arg(*fichier);
                if (taille.Bornee) texte += QStringLiteral(" (largeur limitée à %1 pixels)").arg(MaxLargeurRapport);
                Etat->setText(texte);
                return;
            }
            const QFileInfo dossier(QFileInfo(*fichier).absolutePath());
            QString message = QStringLiteral("Impossible d'enregistrer l'image %1").arg(*fichier);
            // This case has a cause that can be named. For any other failure the general message
            // stands, and the same folder is offered again.
            if (dossier.isDir() && !dossier.isWritable()) {
                message += QStringLiteral(" : le dossier %1 est en lecture seule ; choisissez-en un autre")
                               .arg(QDir::toNativeSeparators(dossier.absoluteFilePath()));
                // Offered again in the user's own folder rather than in the one that refused it.
                depart = images + QLatin1Char('/') + QFileInfo(*fichier).fileName();
            }
            // Once the message is given, the loop goes back to the dialog, where cancelling is the
            // way out.
            RapporterEchec(interaction_, message.toStdString());
        }
    });
}
