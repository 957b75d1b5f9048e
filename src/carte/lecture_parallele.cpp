#include "carte/lecture_parallele.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "carte/apercu.h"
#include "terrain/decodage_parallele.h"
#include "terrain/dimensions.h"

namespace {
constexpr size_t ValeursFichier = size_t(CoteGrilleFichier) * CoteGrilleFichier;
// Tiles ready ahead of the next one to integrate before a worker wakes the integrating thread: waking it
// at every tile costs as much as decoding one. It also looks by itself every millisecond.
constexpr size_t Lot = 8;
constexpr auto Regard = std::chrono::milliseconds(1);
}  // namespace

TLectureParallele::TLectureParallele(TApercu& apercu, int Fils) : apercu_(apercu) {
    const std::span<const int> restantes = apercu.Restantes();
    dalles_.assign(restantes.begin(), restantes.end());
    resultats_.reset(new Resultat[dalles_.size()]);
    const size_t fils = std::min<size_t>(Fils > 0 ? size_t(Fils) : size_t(FilsDecodage()), dalles_.size());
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
    if (arret_.exchange(true)) return;
    for (std::thread& ouvrier : ouvriers_) ouvrier.join();
    // The tiles taken and not put into the overview may have written their pixels.
    for (size_t p = integree_; p < std::min(prise_.load(), dalles_.size()); ++p) apercu_.Effacer(dalles_[p]);
}

int TLectureParallele::FilsEnCours() const { return enCours_.load(); }

void TLectureParallele::Travailler() {
    std::unique_ptr<uint16_t[]> grille;
    try {
        grille.reset(new uint16_t[ValeursFichier]);
    } catch (const std::bad_alloc&) {
        --enCours_;  // the other threads, or Integrer itself, read the tiles
        return;
    }
    const size_t n = dalles_.size();
    while (!arret_.load(std::memory_order_relaxed)) {
        const size_t p = prise_.fetch_add(1);
        if (p >= n) break;
        const int k = dalles_[p];
        Resultat& r = resultats_[p];
        try {
            r.lue = apercu_.DecoderFichier(k, grille.get(), r.echec);
            if (r.lue) apercu_.Echantillonner(k, grille.get(), r.bas, r.haut);
        } catch (...) {
            r.lue = false;  // out of memory for the text: the tile fails without one
        }
        r.prete.store(true, std::memory_order_release);
        if (p + 1 == n || p + 1 >= integree_.load() + Lot) {
            { const std::lock_guard verrou(verrou_); }
            pret_.notify_one();
        }
    }
    --enCours_;
    { const std::lock_guard verrou(verrou_); }
    pret_.notify_one();
}

bool TLectureParallele::Integrer(Horloge::time_point echeance) {
    if (arret_) return false;
    const size_t n = dalles_.size();
    if (enCours_ == 0 && prise_ < n) {
        // No worker could start, or all gave up: the tiles left are decoded here, as Etape does.
        while (apercu_.Etape() && Horloge::now() < echeance) {
        }
        integree_ = n - apercu_.Restantes().size();
        prise_ = integree_.load();
        return !apercu_.Termine();
    }
    bool premiere = true;
    while (integree_ < n) {
        Resultat& r = resultats_[integree_];
        if (!r.prete.load(std::memory_order_acquire)) {
            // The first tile of a slice is waited for; then only until the deadline.
            std::unique_lock verrou(verrou_);
            auto prete = [&] { return r.prete.load(std::memory_order_acquire) || enCours_ == 0; };
            while (!prete()) {
                const auto maintenant = Horloge::now();
                if (!premiere && maintenant >= echeance) break;
                pret_.wait_until(verrou, premiere ? maintenant + Regard : std::min(echeance, maintenant + Regard));
            }
            if (!r.prete.load(std::memory_order_acquire)) break;
        }
        const int k = apercu_.Suivante();
        apercu_.Valider(k, r.lue, r.bas, r.haut, r.echec);
        r.echec = std::string();
        integree_.fetch_add(1);
        premiere = false;
        if (Horloge::now() >= echeance) break;
    }
    return integree_ < n;
}
