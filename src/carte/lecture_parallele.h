// The overview's tiles decoded on worker threads ahead of the thread that puts them into the overview.
// Each worker decodes a tile file into its own buffer (TApercu::DecoderFichier) and writes that tile's
// pixels (TApercu::Echantillonner); the tiles' states and the overview's range are only changed by the
// thread that calls Integrer, in the order of reading, so that the overview ends sample for sample as
// Etape would have made it, and an interrupted overview holds the first tiles.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TApercu;

class TLectureParallele {
public:
    using Horloge = std::chrono::steady_clock;

    // Starts up to Fils threads (FilsDecodage() for 0, never more than the tiles left) on the overview's
    // tiles not gone through yet, each with one buffer of its own. The overview outlives this object;
    // nothing else goes through its tiles (Etape, Suivante) nor reads its pixels meanwhile.
    explicit TLectureParallele(TApercu& apercu, int Fils = 0);
    // Stops and joins the threads.
    ~TLectureParallele();
    TLectureParallele(const TLectureParallele&) = delete;
    TLectureParallele& operator=(const TLectureParallele&) = delete;

    // Puts the next decoded tile into the overview, waiting for it, then those decoded by then while the
    // deadline isn't passed; false once every tile is gone through.
    bool Integrer(Horloge::time_point echeance);
    // Stops the threads as soon as their current tile is decoded and joins them; the tiles decoded and
    // not integrated are dropped, their pixels back to 0 (they stay to be read). Integrer then does
    // nothing more.
    void Arreter();

    // Worker threads started (0 when none could be, or no tile was left: Integrer then decodes itself).
    int Fils() const { return static_cast<int>(ouvriers_.size()); }
    // Worker threads still running, for the tests that check that none outlives the reading.
    int FilsEnCours() const;

private:
    // What a worker found for the tile at one position; the other fields are written before prete.
    struct Resultat {
        std::string echec;
        uint16_t bas = 0, haut = 0;
        bool lue = false;
        std::atomic<bool> prete{false};
    };
    void Travailler();

    TApercu& apercu_;
    std::vector<int> dalles_;                        // the tiles to read, in the order of reading
    std::unique_ptr<Resultat[]> resultats_;          // by position
    std::atomic<size_t> prise_{0};                   // the next position a worker takes
    std::atomic<size_t> integree_{0};                // the next position to put into the overview
    std::atomic<bool> arret_{false};
    std::atomic<int> enCours_{0};
    std::mutex verrou_;                              // for pret_ only
    std::condition_variable pret_;
    std::vector<std::thread> ouvriers_;
};
