#include "terrain/decodage_parallele.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/pages.h"
#include "platform/processeurs.h"
#include "terrain/terrain_model.h"

namespace {
// Worker threads kept from one decode to the next: starting threads at every list check costs as much as
// decoding several tiles. One decode at a time uses them; they wait, asleep, until the process ends.
class TOuvriers {
public:
    static TOuvriers& Commun() {
        // Never destroyed: threads still waiting at the end of the process are ended with it.
        static TOuvriers* const ouvriers = new TOuvriers;
        return *ouvriers;
    }

    // Runs Travail on this thread and on up to Aides of the workers (started as needed), and returns once
    // every run of it has ended. Travail must end once its work is all taken, whichever threads took it.
    void Executer(size_t Aides, const std::function<void()>& Travail) {
        const std::lock_guard appel(appel_);
        {
            const std::lock_guard verrou(verrou_);
            while (fils_.size() < Aides) {
                try {
                    fils_.emplace_back(&TOuvriers::Attendre, this);
                } catch (const std::exception&) {
                    break;  // no more threads to be had: those there and this one share the work
                }
            }
            travail_ = &Travail;
            places_ = std::min(Aides, fils_.size());
        }
        reveil_.notify_all();
        Travail();
        std::unique_lock verrou(verrou_);
        // The work is all taken: the workers not awake yet have nothing left to do.
        places_ = 0;
        fin_.wait(verrou, [&] { return enCours_ == 0; });
        travail_ = nullptr;
    }

private:
    TOuvriers() = default;

    void Attendre() {
        std::unique_lock verrou(verrou_);
        for (;;) {
            reveil_.wait(verrou, [&] { return places_ > 0; });
            --places_;
            ++enCours_;
            const std::function<void()>* travail = travail_;
            verrou.unlock();
            (*travail)();
            verrou.lock();
            if (--enCours_ == 0) fin_.notify_all();
        }
    }

    std::mutex appel_;  // one decode at a time
    std::mutex verrou_;
    std::condition_variable reveil_, fin_;
    std::vector<std::thread> fils_;
    const std::function<void()>* travail_ = nullptr;
    size_t places_ = 0;   // workers still to join the current work
    size_t enCours_ = 0;  // workers running it
};

constexpr size_t OctetsValeurs = size_t{CoteCarre} * CoteCarre * sizeof(uint16_t);

// The block of tile values whose tiles are all gone, kept for the next decode of as many tiles (the same
// country opened again): the pages of a new block cost more than decoding the tiles. One block at most, of
// at most this size, its pages left to the system to take back whenever it is short of memory.
constexpr size_t TailleMaxGardee = size_t{32} << 20;
std::mutex verrouGarde;
void* blocGarde = nullptr;
size_t tailleGardee = 0;

// A block of taille bytes: the one kept when it has that size (repris then true), a new one otherwise.
void* PrendreBloc(size_t taille, bool& repris) {
    {
        const std::lock_guard verrou(verrouGarde);
        repris = blocGarde && tailleGardee == taille;
        if (repris) return std::exchange(blocGarde, nullptr);
    }
    return ReserverPages(taille);
}

void RendreBloc(void* bloc, size_t taille) noexcept {
    if (taille <= TailleMaxGardee) {
        OublierPages(bloc, taille);
        std::unique_lock verrou(verrouGarde);
        std::swap(bloc, blocGarde);
        std::swap(taille, tailleGardee);
        verrou.unlock();
    }
    if (bloc) LibererPages(bloc, taille);
}
}  // namespace

void RendreBlocGarde() {
    std::unique_lock verrou(verrouGarde);
    void* const bloc = std::exchange(blocGarde, nullptr);
    const size_t taille = tailleGardee;
    verrou.unlock();
    if (bloc) LibererPages(bloc, taille);
}

int FilsDecodage() { return std::clamp(ProcesseursDisponibles(), 1, 8); }

void AjouterDallesDuPoint(const TPays& Pays, int32_t ModeAltitude, double GX, double GY, std::vector<int32_t>& Indices) {
    if (ModeAltitude != 1 && ModeAltitude != 2) return;
    // Far beyond any tile, or not a number: no tile to decode.
    constexpr double Limite = double{MaxDalles} * CoteCarre;
    if (!(std::abs(GX) < Limite && std::abs(GY) < Limite)) return;
    const int64_t i0 = static_cast<int64_t>(std::floor(GX)), j0 = static_cast<int64_t>(std::floor(GY));
    for (int64_t j = j0; j <= j0 + 1; ++j)
        for (int64_t i = i0; i <= i0 + 1; ++i) {
            if (i < 0 || j < 0) continue;
            const int64_t c = i / CoteCarre, r = j / CoteCarre;
            if (c >= Pays.NbColonnes) continue;
            const int64_t k = r * Pays.NbColonnes + c;
            if (k < MaxDalles) Indices.push_back(static_cast<int32_t>(k));
        }
}

void DecoderDalles(TPays& Pays, std::span<const int32_t> Indices, int Fils) {
    // The tiles to decode, each once in the order of their indexes, with their files' paths read before any
    // thread starts.
    auto aDecoder = [&](int32_t k) { return k >= 0 && k < MaxDalles && Pays.DallePresente[k] && !Pays.DalleChargee[k]; };
    int32_t derniere = -1;
    for (int32_t k : Indices)
        if (aDecoder(k)) derniere = std::max(derniere, k);
    std::vector<bool> vue(static_cast<size_t>(derniere + 1));
    for (int32_t k : Indices)
        if (aDecoder(k)) vue[static_cast<size_t>(k)] = true;
    std::vector<int32_t> indices;
    for (int32_t k = 0; k <= derniere; ++k)
        if (vue[static_cast<size_t>(k)]) indices.push_back(k);
    if (indices.empty()) return;
    const TableDalles<std::string>& chemins = Pays.CheminDalle;
    std::vector<const std::string*> fichiers;
    for (int32_t k : indices) fichiers.push_back(&chemins[static_cast<size_t>(k)]);

    // The tiles' values in one block from the system, tile t's at t * OctetsValeurs: a fresh allocation a tile
    // costs a call to the system and 32 page faults, which serialise on the process's memory map. Without the
    // block (refused, or beyond a 32-bit process's sizes), each tile takes its own allocation.
    const size_t n = indices.size();
    std::shared_ptr<void> bloc;
    bool repris = false;
    try {
        if (n > SIZE_MAX / 2 / OctetsValeurs) throw std::bad_alloc();
        const size_t taille = n * OctetsValeurs;
        bloc = std::shared_ptr<void>(PrendreBloc(taille, repris), [taille](void* b) { RendreBloc(b, taille); });
    } catch (const std::bad_alloc&) {
    }
    uint16_t* const valeurs = static_cast<uint16_t*>(bloc.get());

    // A new block's pages are first provided on all threads at once, a piece each in turn (a huge page, or a
    // tile's values beyond the last one), so that the system's zeroing of them runs on every thread (a block
    // kept from the last decode has its pages, unless the system took them back); then each thread takes the
    // next tile until none is left, a tile's result to its own slot.
    const size_t octets = valeurs && !repris ? n * OctetsValeurs : 0, sections = octets / TailleSectionPages;
    const size_t pieces = sections + (octets - sections * TailleSectionPages + OctetsValeurs - 1) / OctetsValeurs;
    std::vector<std::unique_ptr<TCarre>> carres(n);
    std::atomic<size_t> piece{0}, suivante{0};
    const std::function<void()> travailler = [&] {
        for (size_t p; (p = piece.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
            const size_t debut = p < sections ? p * TailleSectionPages
                                              : sections * TailleSectionPages + (p - sections) * OctetsValeurs;
            const size_t fin = std::min(octets, p < sections ? debut + TailleSectionPages : debut + OctetsValeurs);
            PreparerPages(reinterpret_cast<uint8_t*>(valeurs) + debut, fin - debut);
        }
        for (size_t t; (t = suivante.fetch_add(1, std::memory_order_relaxed)) < n;) {
            try {
                carres[t] = valeurs ? std::make_unique<TCarre>(*fichiers[t], bloc, valeurs + t * (OctetsValeurs / 2))
                                    : std::make_unique<TCarre>(*fichiers[t]);
            } catch (...) {
                // Left undecoded: the lookup that needs the tile decodes it and meets the failure itself.
            }
        }
    };
    const size_t fils = std::min<size_t>(Fils > 0 ? static_cast<size_t>(Fils) : static_cast<size_t>(FilsDecodage()), n);
    if (fils <= 1)
        travailler();
    else
        TOuvriers::Commun().Executer(fils - 1, travailler);

    for (size_t t = 0; t < indices.size(); ++t) {
        if (!carres[t]) continue;
        const size_t k = static_cast<size_t>(indices[t]);
        Pays.Dalle.Ecrire(k) = std::move(carres[t]);
        Pays.DalleChargee[k] = true;
    }
}
