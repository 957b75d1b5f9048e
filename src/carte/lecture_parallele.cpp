#include "carte/lecture_parallele.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "carte/apercu.h"
#include "terrain/decodage_parallele.h"
#include "terrain/dimensions.h"

namespace {
constexpr size_t ValeursFichier = size_t(CoteGrilleFichier) * CoteGrilleFichier;
}  // namespace

TLectureParallele::TLectureParallele(TApercu& apercu, int Fils) : apercu_(apercu) {
    const std::span<const int> restantes = apercu.Restantes();
    dalles_.assign(restantes.begin(), restantes.end());
    resultats_.resize(dalles_.size());
    const size_t fils = std::min<size_t>(Fils > 0 ? size_t(Fils) : size_t(FilsDecodage()), dalles_.size());
    const std::lock_guard verrou(verrou_);
    for (size_t f = 0; f < fils; ++f) {
        try {
            ++enCours_;  // counted before it starts, so that Integrer never takes it for gone
            ouvriers_.emplace_back(&TLectureParallele::Travailler, this);
        } catch (const std::system_error&) {
            --enCours_;
            break;  // no more threads to be had: those started share the tiles
        }
    }
}

TLectureParallele::~TLectureParallele() { Arreter(); }

void TLectureParallele::Arreter() {
    {
        const std::lock_guard verrou(verrou_);
        if (arret_) return;
        arret_ = true;
    }
    for (std::thread& ouvrier : ouvriers_) ouvrier.join();
    // The tiles taken and not put into the overview may have written their pixels.
    for (size_t p = integree_; p < std::min(prise_, dalles_.size()); ++p) apercu_.Effacer(dalles_[p]);
}

int TLectureParallele::FilsEnCours() const {
    const std::lock_guard verrou(verrou_);
    return enCours_;
}

void TLectureParallele::Travailler() {
    std::unique_ptr<uint16_t[]> grille;
    std::unique_lock verrou(verrou_);
    try {
        grille.reset(new uint16_t[ValeursFichier]);
    } catch (const std::bad_alloc&) {
        --enCours_;
        return;  // the other threads, or Integrer itself, read the tiles
    }
    const size_t n = dalles_.size();
    while (!arret_ && prise_ < n) {
        const size_t p = prise_++;
        const int k = dalles_[p];
        verrou.unlock();
        Resultat r;
        try {
            r.lue = apercu_.DecoderFichier(k, grille.get(), r.echec);
            if (r.lue) apercu_.Echantillonner(k, grille.get(), r.bas, r.haut);
        } catch (...) {
            r.lue = false;  // out of memory for the text: the tile fails without one
        }
        verrou.lock();
        r.prete = true;
        resultats_[p] = std::move(r);
        if (p == integree_) pret_.notify_one();
    }
    --enCours_;
    pret_.notify_one();
}

bool TLectureParallele::Integrer(Horloge::time_point echeance) {
    std::unique_lock verrou(verrou_);
    if (arret_) return false;
    const size_t n = dalles_.size();
    if (enCours_ == 0 && prise_ < n) {
        // No worker could start, or all gave up: the tiles left are decoded here, as Etape does.
        verrou.unlock();
        while (apercu_.Etape() && Horloge::now() < echeance) {
        }
        verrou.lock();
        prise_ = integree_ = n - apercu_.Restantes().size();
        return !apercu_.Termine();
    }
    bool premiere = true;
    while (integree_ < n) {
        Resultat& r = resultats_[integree_];
        if (!r.prete) {
            // The first tile of a slice is waited for; then only until the deadline.
            auto prete = [&] { return r.prete || enCours_ == 0; };
            if (premiere)
                pret_.wait(verrou, prete);
            else if (!pret_.wait_until(verrou, echeance, prete))
                break;
            if (!r.prete) break;
        }
        const int k = apercu_.Suivante();
        apercu_.Valider(k, r.lue, r.bas, r.haut, r.echec);
        r.echec = std::string();
        ++integree_;
        premiere = false;
        if (Horloge::now() >= echeance) break;
    }
    return integree_ < n;
}
