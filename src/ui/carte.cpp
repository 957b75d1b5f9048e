#include "ui/carte.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "interaction/interaction.h"
#include "runtime/entiers.h"
#include "runtime/erreurs.h"
#include "runtime/texte.h"
#include "terrain/terrain_model.h"

namespace {
constexpr int Cote = CoteCarre;

// Tile images kept for the closest views (256 KB each).
constexpr size_t ImagesDetail = 24;
// A press that moves less than this is a click, not a drag.
constexpr int SeuilGlisser = 3;
// How close to a cave the mouse must be to name it, in pixels.
constexpr double RayonCavite = 6;

QString Entier(double v) {
    try {
        return QString::number(Arrondi64(v));
    } catch (...) {
        return QStringLiteral("?");
    }
}
}  // namespace

// ---- The drawing surface ----

TVueTerrain::TVueTerrain(TCarte& carte, QWidget* parent) : QWidget(parent), carte_(carte) {
    setObjectName(QStringLiteral("Vue"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVueTerrain::Invalider() { terrainValide_ = false; }

void TVueTerrain::Ajuster() {
    details_.clear();
    Vue.Dimensionner(width(), height());
    const TApercu* apercu = carte_.Apercu();
    if (apercu) Vue.Ajuster(double(apercu->NbColonnes) * Cote, double(apercu->NbLignes) * Cote);
    ajustee_ = true;
    Invalider();
    update();
}

QRectF TVueTerrain::Rectangle(double GX0, double GY0, double GX1, double GY1) const {
    return QRectF(QPointF(Vue.EcranX(GX0), Vue.EcranY(GY1)), QPointF(Vue.EcranX(GX1), Vue.EcranY(GY0)));
}

void TVueTerrain::paintEvent(QPaintEvent*) {
    // Hovering changes nothing drawn: the view is drawn once and then only copied.
    if (!terrainValide_ || terrain_.size() != size()) {
        terrain_ = QImage(size(), QImage::Format_RGB32);
        QPainter peintre(&terrain_);
        DessinerTerrain(peintre);
        DessinerSurcouche(peintre);
        terrainValide_ = true;
    }
    QPainter peintre(this);
    peintre.drawImage(0, 0, terrain_);
}

const QImage& TVueTerrain::Niveau(double reduction) {
    const QImage& image = carte_.ImageApercu();
    if (niveaux_.empty() || niveaux_.front().cacheKey() != image.cacheKey()) niveaux_.assign(1, image);
    // Level k is 2^k times smaller than the overview: the smallest still as fine as the screen.
    size_t k = 0;
    while (reduction * double(size_t{2} << k) <= 1.0) {
        if (k + 1 == niveaux_.size()) {
            const QImage& dernier = niveaux_.back();
            if (dernier.width() < 2 || dernier.height() < 2) break;
            niveaux_.push_back(dernier.scaled(dernier.width() / 2, dernier.height() / 2, Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation));
        }
        ++k;
    }
    return niveaux_[k];
}

void TVueTerrain::DessinerTerrain(QPainter& peintre) {
    peintre.fillRect(rect(), QColor(226, 231, 236));
    TApercu* apercu = carte_.Apercu();
    if (!apercu) {
        peintre.setPen(Qt::black);
        peintre.drawText(rect(), Qt::AlignCenter, QStringLiteral("Aucun pays chargé"));
        return;
    }
    if (!carte_.ImageApercu().isNull()) {
        const double F = apercu->Facteur;
        // Far views draw from a smaller copy of the overview, which costs less and shimmers less.
        const QImage& image = Niveau(Vue.Echelle * F);
        // Overview pixel (u, v) stands for the grid points u * F to u * F + F - 1 (and the same along v).
        const QRectF cible = Rectangle(-0.5, -0.5, apercu->Largeur * F - 0.5, apercu->Hauteur * F - 0.5);
        const QRectF visible = cible.intersected(QRectF(rect()));
        if (!visible.isEmpty()) {
            const double sx = image.width() / cible.width(), sy = image.height() / cible.height();
            const QRectF source((visible.left() - cible.left()) * sx, (visible.top() - cible.top()) * sy,
                                visible.width() * sx, visible.height() * sy);
            // The levels already average what a far view leaves out: nearest sampling is enough, and fast.
            peintre.drawImage(visible, image, source);
        }
        // Closer than the overview's samples: the tiles themselves, once the overview is complete.
        if (apercu->Facteur > 1 && Vue.Echelle * F >= 2 && apercu->Termine()) DessinerDetail(peintre);
    }
    DessinerGrille(peintre);
}

const QImage* TVueTerrain::ImageDetail(int colonne, int ligne) {
    for (auto it = details_.begin(); it != details_.end(); ++it)
        if (it->colonne == colonne && it->ligne == ligne) {
            details_.splice(details_.begin(), details_, it);
            return &details_.front().image;
        }
    TApercu* apercu = carte_.Apercu();
    const uint16_t* valeurs = apercu->Dalle(colonne, ligne);
    if (!valeurs) return nullptr;
    QImage image(Cote, Cote, QImage::Format_RGB32);
    ::ImageDalle(valeurs, apercu->Pas, apercu->AltitudeMin, apercu->AltitudeMax,
                 reinterpret_cast<uint32_t*>(image.bits()));
    details_.push_front({colonne, ligne, std::move(image)});
    if (details_.size() > ImagesDetail) details_.pop_back();
    return &details_.front().image;
}

TVueTerrain::Plage TVueTerrain::DallesVisibles() const {
    const TApercu* apercu = carte_.Apercu();
    // Tile c spans the grid columns from c * 256 - 0.5 to c * 256 + 255.5 (and the same for rows).
    auto dalle = [](double G) { return int(std::clamp(std::floor((G + 0.5) / Cote), -1.0, 1e6)); };
    return {std::max(0, dalle(Vue.GrilleX(0))), std::min(apercu->NbColonnes - 1, dalle(Vue.GrilleX(width()))),
            std::max(0, dalle(Vue.GrilleY(height()))), std::min(apercu->NbLignes - 1, dalle(Vue.GrilleY(0)))};
}

QRectF TVueTerrain::RectangleDalle(int colonne, int ligne) const {
    return Rectangle(colonne * Cote - 0.5, ligne * Cote - 0.5, colonne * Cote + Cote - 0.5, ligne * Cote + Cote - 0.5);
}

void TVueTerrain::DessinerDetail(QPainter& peintre) {
    TApercu* apercu = carte_.Apercu();
    const Plage p = DallesVisibles();
    for (int r = p.r0; r <= p.r1; ++r)
        for (int c = p.c0; c <= p.c1; ++c) {
            if (apercu->Etat(c, r) != EtatDalle::Lue) continue;
            if (const QImage* image = ImageDetail(c, r)) peintre.drawImage(RectangleDalle(c, r), *image);
        }
}

void TVueTerrain::DessinerGrille(QPainter& peintre) {
    const TApercu* apercu = carte_.Apercu();
    const QBrush hachures(QColor(150, 150, 150), Qt::BDiagPattern);
    peintre.setRenderHint(QPainter::Antialiasing, false);
    const Plage p = DallesVisibles();
    for (int r = p.r0; r <= p.r1; ++r)
        for (int c = p.c0; c <= p.c1; ++c) {
            const QRectF dalle = RectangleDalle(c, r);
            switch (apercu->Etat(c, r)) {
            case EtatDalle::Absente: peintre.fillRect(dalle, hachures); break;
            case EtatDalle::Echouee:
                // Crossed out in red.
                peintre.fillRect(dalle, QColor(220, 0, 0, 40));
                peintre.setPen(QPen(QColor(200, 0, 0), 1.5));
                peintre.setBrush(Qt::NoBrush);
                peintre.drawLine(dalle.topLeft(), dalle.bottomRight());
                peintre.drawLine(dalle.topRight(), dalle.bottomLeft());
                peintre.drawRect(dalle);
                break;
            case EtatDalle::EnAttente:
            case EtatDalle::Lue: break;
            }
        }
    // The tile edges, once they are far enough apart to be told from the relief: opaque one-pixel bands,
    // which the raster engine fills many times faster than translucent lines.
    if (Vue.Echelle * Cote >= 6 && p.c0 <= p.c1 && p.r0 <= p.r1) {
        const QRectF tout = RectangleDalle(p.c0, p.r0).united(RectangleDalle(p.c1, p.r1)).intersected(QRectF(rect()));
        const QColor bord(95, 95, 95);
        for (int c = p.c0; c <= p.c1 + 1; ++c)
            peintre.fillRect(QRectF(std::floor(Vue.EcranX(c * Cote - 0.5)), tout.top(), 1, tout.height()), bord);
        for (int r = p.r0; r <= p.r1 + 1; ++r)
            peintre.fillRect(QRectF(tout.left(), std::floor(Vue.EcranY(r * Cote - 0.5)), tout.width(), 1), bord);
    }
    // The country's extent.
    peintre.setPen(QPen(QColor(40, 40, 40), 1.5));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawRect(Rectangle(0, 0, apercu->VersGX(apercu->XMax), apercu->VersGY(apercu->YMax)));
}

const QPixmap& TVueTerrain::Pastille(StatutCavite statut, bool horsPays) {
    QPixmap& pastille = pastilles_[int(statut)][horsPays];
    if (!pastille.isNull()) return pastille;
    pastille = QPixmap(TaillePastille, TaillePastille);
    pastille.fill(Qt::transparent);
    QPainter peintre(&pastille);
    peintre.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre(TaillePastille / 2.0, TaillePastille / 2.0);
    const QColor couleur = QColor::fromRgb(CouleurCavite(statut));
    if (horsPays) {
        // Hollow: the cave lies outside the country, drawn on its border.
        peintre.setPen(QPen(Qt::white, 4));
        peintre.drawEllipse(centre, 4.5, 4.5);
        peintre.setPen(QPen(couleur, 2));
        peintre.drawEllipse(centre, 4.5, 4.5);
    } else {
        peintre.setPen(QPen(Qt::white, 1.5));
        peintre.setBrush(couleur);
        peintre.drawEllipse(centre, 4, 4);
    }
    return pastille;
}

void TVueTerrain::DessinerSurcouche(QPainter& peintre) {
    if (!carte_.Apercu()) return;
    const QRectF zone = QRectF(rect()).adjusted(-TaillePastille, -TaillePastille, TaillePastille, TaillePastille);
    const QPointF demi(TaillePastille / 2.0, TaillePastille / 2.0);
    for (const PlaceCavite& place : carte_.Places()) {
        const QPointF centre(Vue.EcranX(place.GX), Vue.EcranY(place.GY));
        if (zone.contains(centre)) peintre.drawPixmap(centre - demi, Pastille(place.Statut, place.HorsPays));
    }
    if (const auto& point = carte_.Point()) {
        const TApercu* apercu = carte_.Apercu();
        const QPointF centre(Vue.EcranX(apercu->VersGX(point->first)), Vue.EcranY(apercu->VersGY(point->second)));
        peintre.setRenderHint(QPainter::Antialiasing, true);
        for (const QPen& stylo : {QPen(Qt::white, 4), QPen(QColor(0, 70, 220), 2)}) {
            peintre.setPen(stylo);
            peintre.drawLine(centre + QPointF(-8, 0), centre + QPointF(8, 0));
            peintre.drawLine(centre + QPointF(0, -8), centre + QPointF(0, 8));
        }
    }
}

void TVueTerrain::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    Vue.Dimensionner(width(), height());
    // A view that shows the whole country keeps showing it; one that the user moved keeps its centre and scale.
    if (ajustee_) Ajuster();
    Invalider();
}

void TVueTerrain::mousePressEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton) return;
    appui_ = evenement->position().toPoint();
    dernier_ = *appui_;
    glisse_ = false;
}

void TVueTerrain::mouseMoveEvent(QMouseEvent* evenement) {
    const QPoint position = evenement->position().toPoint();
    if (appui_ && (evenement->buttons() & Qt::LeftButton)) {
        if (!glisse_ && (position - *appui_).manhattanLength() > SeuilGlisser) {
            glisse_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (glisse_) {
            Vue.Deplacer(position.x() - dernier_.x(), position.y() - dernier_.y());
            dernier_ = position;
            ajustee_ = false;
            Invalider();
            update();
        }
    }
    QString bulle;
    carte_.Etat->setText(carte_.TexteSurvol(evenement->position().x(), evenement->position().y(), &bulle));
    if (bulle.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(evenement->globalPosition().toPoint(), bulle, this);
}

void TVueTerrain::mouseReleaseEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton || !appui_) return;
    if (!glisse_) carte_.Cliquer(evenement->position().x(), evenement->position().y());
    appui_.reset();
    glisse_ = false;
    carte_.MontrerCurseur();
}

void TVueTerrain::wheelEvent(QWheelEvent* evenement) {
    // One notch of the wheel (120) zooms by the square root of 2.
    const double crans = evenement->angleDelta().y() / 120.0;
    if (crans == 0) return;
    const QPointF position = evenement->position();
    Vue.Zoomer(std::pow(2.0, crans / 2), position.x(), position.y());
    ajustee_ = false;
    Invalider();
    update();
    carte_.Etat->setText(carte_.TexteSurvol(position.x(), position.y()));
}

void TVueTerrain::keyPressEvent(QKeyEvent* evenement) {
    const double pasX = width() / 8.0, pasY = height() / 8.0;
    switch (evenement->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: Vue.Zoomer(2, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Minus: Vue.Zoomer(0.5, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Left: Vue.Deplacer(pasX, 0); break;
    case Qt::Key_Right: Vue.Deplacer(-pasX, 0); break;
    case Qt::Key_Up: Vue.Deplacer(0, pasY); break;
    case Qt::Key_Down: Vue.Deplacer(0, -pasY); break;
    case Qt::Key_Home:
    case Qt::Key_0: Ajuster(); return;
    default:
        if (evenement->matches(QKeySequence::Copy)) {
            // The status line of the point under the mouse, to paste elsewhere.
            QGuiApplication::clipboard()->setText(carte_.Etat->text());
            return;
        }
        QWidget::keyPressEvent(evenement);
        return;
    }
    ajustee_ = false;
    Invalider();
    update();
}

void TVueTerrain::leaveEvent(QEvent* evenement) {
    QWidget::leaveEvent(evenement);
    QToolTip::hideText();
}

// ---- The window ----

QRect PlacementACote(const QRect& voisine, QSize exterieur, const QRect& zone) {
    exterieur = exterieur.boundedTo(zone.size());
    int x = voisine.right() + 1;
    if (x + exterieur.width() > zone.right() + 1) x = voisine.left() - exterieur.width();
    if (x < zone.left()) x = zone.right() + 1 - exterieur.width();
    const int y = std::clamp(voisine.top(), zone.top(), zone.bottom() + 1 - exterieur.height());
    return {QPoint(x, y), exterieur};
}

void TCarte::PlacerACote(const QWidget& principale) {
    const QScreen* ecran = principale.screen();
    if (!ecran) return;
    const auto marges = [](const QWidget& fenetre) {
        const QRect dehors = fenetre.frameGeometry(), dedans = fenetre.geometry();
        return QMargins(dedans.left() - dehors.left(), dedans.top() - dehors.top(), dehors.right() - dedans.right(),
                        dehors.bottom() - dedans.bottom());
    };
    // This window's frame is only known once it shows: the main window's stands for it.
    const QMargins cadre = marges(principale);
    const QRect place = PlacementACote(principale.frameGeometry(), size().grownBy(cadre), ecran->availableGeometry());
    resize(place.size().shrunkBy(cadre).expandedTo(minimumSize()));
    move(place.topLeft());
}

TCarte::TCarte(Interaction& interaction, QWidget* parent) : QMainWindow(parent), interaction_(interaction) {
    setObjectName(QStringLiteral("Carte"));
    setWindowTitle(QStringLiteral("Carte du pays"));
    setWindowFlag(Qt::Window);

    QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    EnregistrerImage1 = fichier->addAction(QStringLiteral("&Enregistrer l'image ..."));
    EnregistrerImage1->setObjectName(QStringLiteral("EnregistrerImage1"));
    EnregistrerImage1->setShortcut(QKeySequence::Save);
    fichier->addSeparator();
    Fermer1 = fichier->addAction(QStringLiteral("&Fermer"));
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    Fermer1->setShortcut(QKeySequence::Close);
    connect(EnregistrerImage1, &QAction::triggered, this, [this] { EnregistrerImage(); });
    connect(Fermer1, &QAction::triggered, this, &QWidget::close);

    Vue = new TVueTerrain(*this, this);
    setCentralWidget(Vue);

    Etat = new QLabel(this);
    Etat->setObjectName(QStringLiteral("Etat"));
    Etat->setTextFormat(Qt::PlainText);
    Progression = new QProgressBar(this);
    Progression->setObjectName(QStringLiteral("Progression"));
    Progression->setFormat(QStringLiteral("%v / %m dalles"));
    Progression->setMinimumWidth(160);
    Annuler = new QPushButton(QStringLiteral("Annuler"), this);
    Annuler->setObjectName(QStringLiteral("Annuler"));
    statusBar()->addWidget(Etat, 1);
    statusBar()->addPermanentWidget(Progression);
    statusBar()->addPermanentWidget(Annuler);
    Progression->hide();
    Annuler->hide();
    connect(Annuler, &QPushButton::clicked, this, [this] { AnnulerConstruction(); });

    // Wide enough for the status line's longest texts besides cave names, which the tooltip shows whole.
    const QFontMetrics mesure(Etat->font());
    setMinimumWidth(std::max(mesure.horizontalAdvance(QStringLiteral(
                                 "X : 8888888   Y : 8888888   Dalle absente : altitude 0 (ABCDEFGHAA01.dem)")),
                             mesure.horizontalAdvance(
                                 QStringLiteral("Le point n'est reporté dans X et Y qu'en coordonnées identiques"))) +
                    60);
    resize(720, 600);
    DefinirPays(nullptr);
}

TCarte::~TCarte() = default;

bool TCarte::EnConstruction() const { return enConstruction_; }

void TCarte::MontrerCurseur() {
    // The busy arrow while the tiles are read: the window still answers, but the map is not complete.
    if (enConstruction_)
        Vue->setCursor(Qt::BusyCursor);
    else
        Vue->unsetCursor();
}

void TCarte::DefinirPays(const TPays* pays) {
    ++generation_;
    enConstruction_ = false;
    MontrerCurseur();
    Progression->hide();
    Annuler->hide();
    apercu_.reset();
    image_ = QImage();
    enCours_ = QImage();
    ligneImage_ = 0;
    point_.reset();
    places_.clear();
    if (!pays) {
        Etat->setText(QStringLiteral("Aucun pays chargé"));
        Vue->Ajuster();
        return;
    }
    apercu_ = std::make_unique<TApercu>(*pays, MaxPixelsApercu);
    dossier_ = QString::fromStdString(pays->DossierDalles);
    places_ = PlacerCavites(cavites_, *apercu_);
    Vue->Ajuster();
    Etat->setText(QStringLiteral("Lecture des dalles ..."));
    Progression->setRange(0, std::max(apercu_->DallesAvecFichier(), 1));
    Progression->setValue(0);
    enConstruction_ = true;
    MontrerCurseur();
    duree_.start();
    const int generation = generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_) Construire();
    });
}

void TCarte::Construire() {
    if (!apercu_) return;
    QElapsedTimer tranche;
    tranche.start();
    if (!apercu_->Termine()) {
        // The tiles first: at least one a slice, then more while the slice lasts.
        while (apercu_->Etape() && tranche.elapsed() < TrancheMs) {
        }
        if (duree_.elapsed() >= DelaiProgression) {
            Progression->setValue(apercu_->DallesTraitees());
            Progression->show();
            Annuler->show();
        }
    } else {
        // Then the image, in bands of rows, into an image of its own until it is complete.
        const int H = apercu_->Hauteur;
        Progression->setValue(Progression->maximum());
        PreparerImage();
        while (ligneImage_ < H) {
            const int fin = std::min(H, ligneImage_ + 64);
            ::ImageApercu(*apercu_, reinterpret_cast<uint32_t*>(enCours_.bits()), ligneImage_, fin);
            ligneImage_ = fin;
            if (tranche.elapsed() >= TrancheMs) break;
        }
        if (ligneImage_ >= H) {
            Terminer();
            return;
        }
    }
    const int generation = generation_;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_) Construire();
    });
}

void TCarte::PreparerImage() {
    if (!enCours_.isNull() || apercu_->Largeur == 0 || apercu_->Hauteur == 0) return;
    enCours_ = QImage(apercu_->Largeur, apercu_->Hauteur, QImage::Format_RGB32);
    ligneImage_ = 0;
}

void TCarte::Terminer() {
    image_ = std::move(enCours_);
    enCours_ = QImage();
    Progression->hide();
    Annuler->hide();
    enConstruction_ = false;
    MontrerCurseur();
    Vue->Invalider();
    Vue->update();
    int absentes = 0, echouees = 0, lues = 0;
    for (int r = 0; r < apercu_->NbLignes; ++r)
        for (int c = 0; c < apercu_->NbColonnes; ++c) {
            const EtatDalle etat = apercu_->Etat(c, r);
            absentes += etat == EtatDalle::Absente;
            echouees += etat == EtatDalle::Echouee;
            lues += etat == EtatDalle::Lue;
        }
    Etat->setText(QStringLiteral("Dalles : %1, %2 sans fichier, %3")
                      .arg(QString::fromStdString(Compte(lues, "lue", "lues")))
                      .arg(absentes)
                      .arg(QString::fromStdString(Compte(echouees, "illisible", "illisibles"))));
}

void TCarte::AnnulerConstruction() {
    if (!enConstruction_) return;
    if (apercu_->Termine()) {
        // Every tile is read: the image is finished at once rather than lost.
        ++generation_;
        PreparerImage();
        ::ImageApercu(*apercu_, reinterpret_cast<uint32_t*>(enCours_.bits()), ligneImage_);
        Terminer();
        return;
    }
    ++generation_;
    Progression->hide();
    Annuler->hide();
    enConstruction_ = false;
    MontrerCurseur();
    MettreAJourImage();
    Etat->setText(QStringLiteral("Aperçu interrompu : %1 sur %2")
                      .arg(QString::fromStdString(Compte(apercu_->DallesTraitees(), "dalle lue", "dalles lues")))
                      .arg(apercu_->DallesAvecFichier()));
}

void TCarte::MettreAJourImage() {
    if (!apercu_ || apercu_->Largeur == 0 || apercu_->Hauteur == 0) {
        image_ = QImage();
    } else {
        image_ = QImage(apercu_->Largeur, apercu_->Hauteur, QImage::Format_RGB32);
        ::ImageApercu(*apercu_, reinterpret_cast<uint32_t*>(image_.bits()));
    }
    Vue->Invalider();
    Vue->update();
}

void TCarte::DefinirCavites(std::vector<CaviteCarte> cavites) {
    cavites_ = std::move(cavites);
    places_ = apercu_ ? PlacerCavites(cavites_, *apercu_) : std::vector<PlaceCavite>();
    Vue->Invalider();
    Vue->update();
}

void TCarte::DefinirPoint(std::optional<std::pair<double, double>> point) {
    point_ = point;
    Vue->Invalider();
    Vue->update();
}

QString TCarte::TexteSurvol(double px, double py, QString* bulle) {
    if (bulle) bulle->clear();
    if (!apercu_) return QStringLiteral("Aucun pays chargé");
    const double GX = Vue->Vue.GrilleX(px), GY = Vue->Vue.GrilleY(py);
    const double X = apercu_->VersX(GX), Y = apercu_->VersY(GY);
    QString texte = QStringLiteral("X : %1   Y : %2   ").arg(Entier(X), Entier(Y));
    const int echouees = apercu_->DallesEchouees;
    const SondeAltitude sonde = apercu_->Sonder(GX, GY);
    if (apercu_->DallesEchouees != echouees) {
        // The tile under the mouse failed just now: it is drawn crossed out from now on.
        Vue->Invalider();
        Vue->update();
    }
    if (apercu_->HorsPays(X, Y) || sonde.Resultat == SondeAltitude::Nature::HorsGrille) {
        texte += QStringLiteral("En dehors du pays choisi");
    } else {
        const QString dalle = QString::fromStdString(apercu_->NomDalle(sonde.Colonne, sonde.Ligne));
        switch (sonde.Resultat) {
        case SondeAltitude::Nature::Altitude: texte += QStringLiteral("Altitude : %1 m").arg(sonde.Altitude); break;
        case SondeAltitude::Nature::DalleAbsente:
            texte += QStringLiteral("Dalle absente : altitude 0");
            if (!dalle.isEmpty()) texte += QStringLiteral(" (%1)").arg(dalle);
            break;
        case SondeAltitude::Nature::DalleEchouee:
            texte += QStringLiteral("Dalle illisible : %1").arg(dalle);
            if (bulle) *bulle = QStringLiteral("Dalle illisible : %1").arg(dalle);
            break;
        case SondeAltitude::Nature::HorsGrille: break;
        }
    }
    const int n = CaviteSous(places_, Vue->Vue, px, py, RayonCavite);
    if (n >= 0) {
        const PlaceCavite& place = places_[size_t(n)];
        const QString cavite = QString::fromStdString(TexteCavite(cavites_[size_t(place.Ligne)], place));
        texte += QStringLiteral("   —   ") + cavite;
        if (bulle) *bulle = cavite;
    }
    return texte;
}

void TCarte::Cliquer(double px, double py) {
    if (!apercu_ || !ReporterPoint) return;
    try {
        const double X = double(Arrondi64(apercu_->VersX(Vue->Vue.GrilleX(px))));
        const double Y = double(Arrondi64(apercu_->VersY(Vue->Vue.GrilleY(py))));
        if (!ReporterPoint(X, Y))
            Etat->setText(QStringLiteral("Le point n'est reporté dans X et Y qu'en coordonnées identiques"));
    } catch (const std::exception& erreur) {
        Rapporter(erreur);
    }
}

void TCarte::EnregistrerImage() {
    try {
        const QString depart = (dossier_.isEmpty() ? QString() : dossier_ + QLatin1Char('/')) + QStringLiteral("carte.png");
        std::optional<QString> fichier = interaction_.ChoisirFichierEnregistrement(
            this, QStringLiteral("Enregistrer l'image"), depart, QStringLiteral("Image PNG (*.png)"));
        if (!fichier) return;
        if (QFileInfo(*fichier).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
            *fichier += QStringLiteral(".png");
        QImage image(Vue->size(), QImage::Format_RGB32);
        Vue->render(&image);
        if (!image.save(*fichier, "PNG"))
            throw Erreur("Impossible d'enregistrer l'image " + fichier->toStdString());
        Etat->setText(QStringLiteral("Image enregistrée : %1").arg(*fichier));
    } catch (const std::exception& erreur) {
        Rapporter(erreur);
    }
}

void TCarte::Rapporter(const std::exception& erreur) {
    try {
        interaction_.RapportErreur(TexteRapport(erreur.what()));
    } catch (...) {
        // Nothing more can be told.
    }
}
