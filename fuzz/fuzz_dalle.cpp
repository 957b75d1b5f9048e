// Tile files of unknown origin: the decoder must fail cleanly, never read or write out of bounds.
#include <array>
#include <cstdint>
#include <span>

#include "runtime/erreurs.h"
#include "terrain/formatVista.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> grille;
    try {
        DecoderDalle(std::span<const uint8_t>(donnees, taille), grille);
    } catch (const Erreur&) {
    }
    return 0;
}
