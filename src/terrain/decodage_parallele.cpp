#include "terrain/decodage_parallele.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "terrain/terrain_model.h"

int FilsDecodage() {
    const unsigned coeurs = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(coeurs, 1u, 8u));
}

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
    // The tiles to decode, each once, with their files' paths read before any thread starts.
    std::vector<int32_t> indices(Indices.begin(), Indices.end());
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::erase_if(indices, [&](int32_t k) { return k < 0 || k >= MaxDalles || !Pays.DallePresente[k] || Pays.DalleChargee[k]; });
    if (indices.empty()) return;
    const TableDalles<std::string>& chemins = Pays.CheminDalle;
    std::vector<const std::string*> fichiers;
    for (int32_t k : indices) fichiers.push_back(&chemins[static_cast<size_t>(k)]);

    // Each thread takes the next tile until none is left; a tile's result goes to its own slot.
    std::vector<std::unique_ptr<TCarre>> carres(indices.size());
    std::atomic<size_t> suivante{0};
    auto travailler = [&] {
        for (size_t t; (t = suivante.fetch_add(1, std::memory_order_relaxed)) < carres.size();) {
            try {
                carres[t] = std::make_unique<TCarre>(*fichiers[t]);
            } catch (...) {
                // Left undecoded: the lookup that needs the tile decodes it and meets the failure itself.
            }
        }
    };
    const size_t fils = std::min<size_t>(Fils > 0 ? static_cast<size_t>(Fils) : static_cast<size_t>(FilsDecodage()),
                                         carres.size());
    std::vector<std::thread> ouvriers;
    for (size_t f = 1; f < fils; ++f) {
        try {
            ouvriers.emplace_back(travailler);
        } catch (const std::exception&) {
            break;  // no more threads to be had: the others and this one share the tiles
        }
    }
    travailler();
    for (std::thread& ouvrier : ouvriers) ouvrier.join();

    for (size_t t = 0; t < indices.size(); ++t) {
        if (!carres[t]) continue;
        const size_t k = static_cast<size_t>(indices[t]);
        Pays.Dalle[k] = std::move(carres[t]);
        Pays.DalleChargee[k] = true;
    }
}
