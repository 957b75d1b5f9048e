// The name of a tile file, as the scan of the tile folder recognises it and the writers write it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/erreurs.h"

inline constexpr int MaxColonnesDalles = 26 * 26;  // two letters in a tile name: AA to ZZ
inline constexpr int MaxLignesDalles = 99;         // two digits holding the row plus one: 01 to 99

// Whether a tile of that column and row can have a name.
inline bool NomDallePossible(int64_t colonne, int64_t ligne) {
    return colonne >= 0 && colonne < MaxColonnesDalles && ligne >= 0 && ligne < MaxLignesDalles;
}

// Prefix, two letters for the tile column, two digits for the tile row plus one, ".dem" (column 27,
// row 2 of prefix LUX: "LUXBB03.dem"). Raises the range error beyond the 676 columns and 99 rows a name
// can hold.
inline std::string NomDalle(const std::string& prefixe, int colonne, int ligne) {
    if (!NomDallePossible(colonne, ligne)) LeverEtendue();
    std::string nom = prefixe;
    nom += static_cast<char>('A' + colonne / 26);
    nom += static_cast<char>('A' + colonne % 26);
    nom += static_cast<char>('0' + (ligne + 1) / 10);
    nom += static_cast<char>('0' + (ligne + 1) % 10);
    nom += ".dem";
    return nom;
}

// The name a tile is shown under: the name of its file (the path after its last separator) when it has one,
// otherwise the name its file would have; empty past the 676 columns and 99 rows a name can hold.
inline std::string NomDalleAffiche(const std::string& prefixe, std::string_view chemin, int64_t colonne,
                                   int64_t ligne) {
    if (!chemin.empty()) {
        const size_t separateur = chemin.find_last_of("/\\");
        return std::string(separateur == std::string_view::npos ? chemin : chemin.substr(separateur + 1));
    }
    if (!NomDallePossible(colonne, ligne)) return {};
    return NomDalle(prefixe, static_cast<int>(colonne), static_cast<int>(ligne));
}
