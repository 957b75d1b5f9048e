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
    const size_t fils = std::min<size_t>(Fils > 0 ? size_t(Fils) : size_t(FilsDecodage()), dalles_.size());
    if (fils == 0) return;
    cases_.resize(fils);
    for (Case& c : cases_) c.valeurs.reset(new uint16_t[ValeursFichier]);
    for (size_t f = 0; f < fils; ++f) {
        try {
            ouvriers_.emplace_back(&TLectureParallele::Travailler, this);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: those started share the tiles
        }
    }
    if (ouvriers_.empty()) cases_.clear();
}

TLectureParallele::~TLectureParallele() { Arreter(); }

void TLectureParallele::Arreter() {
    {
        const std::lock_guard verrou(verrou_);
        arret_ = true;
    }
    travail_.notify_all();
    pret_.notify_all();
    for (std::thread& ouvrier : ouvriers_)
        if (ouvrier.joinable()) ouvrier.join();
}

int TLectureParallele::FilsEnCours() const {
    const std::lock_guard verrou(verrou_);
    return enCours_;
}

void TLectureParallele::Travailler() {
    std::unique_lock verrou(verrou_);
    ++enCours_;
    const size_t n = dalles_.size(), places = cases_.size();
    for (;;) {
        // A position is taken once its buffer's previous tile is in the overview.
        travail_.wait(verrou, [&] { return arret_ || prise_ >= n || prise_ < integree_ + places; });
        if (arret_ || prise_ >= n) break;
        const size_t p = prise_++;
        Case& c = cases_[p % places];
        verrou.unlock();
        bool lue = false;
        std::string echec;
        try {
            lue = apercu_.DecoderFichier(dalles_[p], c.valeurs.get(), echec);
        } catch (...) {
            // Out of memory for the text: the tile fails without one.
        }
        verrou.lock();
        c.lue = lue;
        c.echec = std::move(echec);
        c.prete = true;
        if (p == integree_) pret_.notify_one();
    }
    --enCours_;
}

bool TLectureParallele::Integrer(Horloge::time_point echeance) {
    if (ouvriers_.empty()) {
        // No thread: the tiles are decoded here, one at a time, as Etape does.
        if (arret_) return false;
        while (apercu_.Etape() && Horloge::now() < echeance) {
        }
        return !apercu_.Termine();
    }
    const size_t n = dalles_.size(), places = cases_.size();
    std::unique_lock verrou(verrou_);
    bool premiere = true;
    while (integree_ < n && !arret_) {
        Case& c = cases_[integree_ % places];
        if (!c.prete) {
            if (!premiere && Horloge::now() >= echeance) break;
            if (premiere)
                pret_.wait(verrou, [&] { return c.prete || arret_; });
            else if (!pret_.wait_until(verrou, echeance, [&] { return c.prete || arret_; }))
                break;
            if (arret_) break;
        }
        // The buffer is this thread's until integree_ moves on: no worker takes its position before.
        verrou.unlock();
        const int k = apercu_.Suivante();
        apercu_.Integrer(k, c.lue ? c.valeurs.get() : nullptr, c.echec);
        verrou.lock();
        c.prete = false;
        ++integree_;
        travail_.notify_all();
        premiere = false;
        if (Horloge::now() >= echeance) break;
    }
    return integree_ < n && !arret_;
}
