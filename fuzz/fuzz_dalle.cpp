// Tile files of unknown origin: the decoder must fail cleanly, never read or write out of bounds, and the
// tile built from the same bytes must hold the decoded values or be a failed tile whose cells name the file.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/erreurs.h"
#include "terrain/formatVista.h"
#include "terrain/terrain_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> grille;
    const std::span<const uint8_t> octets(donnees, taille);
    bool decodee = true;
    try {
        DecoderDalle(octets, grille);
    } catch (const Erreur&) {
        decodee = false;
    }

    static const std::string nom = "TAA01.dem";
    const TCarre carre(octets, nom);
    if (static_cast<bool>(carre.Valeurs) != decodee) __builtin_trap();
    // Cells at the corners, on the last column and row the tile keeps, and one chosen by the input's first
    // bytes, including indexes outside the tile.
    const int32_t I = taille > 1 ? int32_t{donnees[0]} - 2 : 0, J = taille > 1 ? int32_t{donnees[1]} - 2 : 0;
    const std::array<std::array<int32_t, 2>, 5> cellules{{{0, 0}, {255, 0}, {0, 255}, {255, 255}, {I, J}}};
    for (const auto& [i, j] : cellules) {
        const int64_t k = int64_t{j} * CoteCarre + i;
        try {
            const int32_t valeur = carre.Cellule(i, j);
            if (!decodee || k < 0 || k >= CoteCarre * CoteCarre) __builtin_trap();
            const int32_t attendue = grille[static_cast<size_t>(k / CoteCarre) * CoteGrilleFichier + k % CoteCarre];
            if (valeur != attendue) __builtin_trap();
        } catch (const Erreur& erreur) {
            const bool dedans = k >= 0 && k < CoteCarre * CoteCarre;
            if (dedans && (decodee || erreur.what() != "Fichier d'altitude illisible : " + nom)) __builtin_trap();
        }
    }
    return 0;
}
