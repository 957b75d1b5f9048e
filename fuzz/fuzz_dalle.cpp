// Tile files of unknown origin: the decoder must fail cleanly, never read or write out of bounds.
#include <array>
#include <cstdint>
#include <span>

#include "runtime/erreurs.h"
#include "terrain/formatVista.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> grille;
    static std::array<uint16_t, CoteCarre * CoteCarre> carre;
    const std::span<const uint8_t> octets(donnees, taille);
    // Into both destinations: the whole grid, and the values that a tile keeps.
    for (const DestinationDalle destination : {DestinationDalle(GrilleFichier(grille)), DestinationDalle(ValeursCarre(carre))}) {
        try {
            DecoderDalle(octets, destination);
        } catch (const Erreur&) {
        }
    }
    return 0;
}
