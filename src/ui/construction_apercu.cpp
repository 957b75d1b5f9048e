#include "ui/construction_apercu.h"

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>

#include "carte/apercu.h"
#include "carte/lecture_parallele.h"
#include "carte/vue_carte.h"

namespace {
// Image rows made between two looks at the clock.
constexpr int BandeImage = 64;
}  // namespace

TConstructionApercu::TConstructionApercu(QObject* parent) : QObject(parent) {
    minuterie_.setInterval(0);
    connect(&minuterie_, &QTimer::timeout, this, &TConstructionApercu::Tranche);
}

TConstructionApercu::~TConstructionApercu() { Arreter(); }

void TConstructionApercu::Demarrer(TApercu& apercu) {
    Arreter();
    apercu_ = &apercu;
    actif_ = true;
    if (!apercu.Termine()) lecture_ = std::make_unique<TLectureParallele>(apercu, Fils);
    minuterie_.start();
}

void TConstructionApercu::Arreter() {
    minuterie_.stop();
    lecture_.reset();  // joins the worker threads
    apercu_ = nullptr;
    actif_ = false;
    image_ = QImage();
    partielle_ = QImage();
    ligneImage_ = 0;
}

void TConstructionApercu::FinirImage(int fin) {
    const int H = apercu_->Hauteur();
    if (apercu_->Largeur() == 0 || H == 0) return;
    if (partielle_.isNull()) {
        partielle_ = QImage(apercu_->Largeur(), H, QImage::Format_RGB32);
        ligneImage_ = 0;
    }
    if (fin < 0 || fin > H) fin = H;
    ImageApercu(*apercu_, reinterpret_cast<uint32_t*>(partielle_.bits()), ligneImage_, fin);
    ligneImage_ = fin;
}

void TConstructionApercu::Tranche() {
    if (!apercu_) return;
    QElapsedTimer tranche;
    tranche.start();
    if (!apercu_->Termine()) {
        // The tiles first: at least one a slice, then those the workers decode while the slice lasts.
        lecture_->Integrer(std::chrono::steady_clock::now() + std::chrono::milliseconds(TrancheMs));
        if (apercu_->Termine()) lecture_.reset();
        emit Progression(apercu_->DallesTraitees(), apercu_->DallesAvecFichier());
        return;
    }
    // Then the image, in bands of rows, until it is complete.
    const int H = apercu_->Hauteur();
    do {
        FinirImage(std::min(H, ligneImage_ + BandeImage));
    } while (ligneImage_ < H && tranche.elapsed() < TrancheMs);
    if (ligneImage_ < H) return;
    minuterie_.stop();
    image_ = std::move(partielle_);
    partielle_ = QImage();
    actif_ = false;
    emit Terminee();
}

void TConstructionApercu::Annuler() {
    if (!actif_) return;
    minuterie_.stop();
    lecture_.reset();  // the workers stop after their current tile
    actif_ = false;
    if (apercu_->Termine()) {
        // Every tile is read: the image is finished at once rather than lost.
        FinirImage();
        image_ = std::move(partielle_);
        partielle_ = QImage();
        emit Terminee();
        return;
    }
    partielle_ = QImage();
    ligneImage_ = 0;
    FinirImage();
    image_ = std::move(partielle_);
    partielle_ = QImage();
    emit Interrompue();
}
