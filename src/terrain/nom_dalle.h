// The name of a tile file, as the scan of the tile folder recognises it and the writers write it.
#pragma once

#include <string>

#include "runtime/erreurs.h"

// Prefix, two letters for the tile column, two digits for the tile row plus one, ".dem" (column 27,
// row 2 of prefix LUX: "LUXBB03.dem"). Raises the range error beyond the 676 columns and 99 rows a name
// can hold.
inline std::string NomDalle(const std::string& prefixe, int colonne, int ligne) {
    if (colonne < 0 || colonne > 26 * 26 - 1 || ligne < 0 || ligne > 98) LeverEtendue();
    std::string nom = prefixe;
    nom += static_cast<char>('A' + colonne / 26);
    nom += static_cast<char>('A' + colonne % 26);
    nom += static_cast<char>('0' + (ligne + 1) / 10);
    nom += static_cast<char>('0' + (ligne + 1) % 10);
    nom += ".dem";
    return nom;
}
