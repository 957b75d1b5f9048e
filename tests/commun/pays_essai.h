// Test and benchmark helpers: relief made by code, and fixture countries (a country file and the tile
// files of its whole extent) written by the tile and country writers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dalle/ecriture_dalle.h"

// 258 x 258 values of a tile file, file row j and value i at j * 258 + i.
using Grille = std::vector<uint16_t>;

// Terrain-like values: smooth relief with a little noise, and a flat lake where the relief dips low,
// so that most items are one-byte differences with some runs. The same seed gives the same grid.
Grille GrilleRelief(uint32_t graine);

// A country of colonnes x lignes whole tiles at grid step pas, its south-west grid point at (xMin, yMin),
// its tiles named from prefixe; the other fields as DescriptionPays has them.
DescriptionPays DescriptionDalles(int32_t xMin, int32_t yMin, int colonnes, int lignes, int32_t pas,
                                  const std::string& prefixe = "T");

// Writes the country file fichierPays and, in dossierDalles, one tile file for every tile of the
// country's extent ((XMax - XMin) / (256 Pas) + 1 columns, likewise rows); folders are created.
// dalle(colonne, ligne) gives the values of that tile, or an empty grid for a tile without a file.
// Returns fichierPays as a string.
std::string EcrirePaysParDalles(const std::filesystem::path& fichierPays, const std::filesystem::path& dossierDalles,
                                const DescriptionPays& pays, const std::function<Grille(int, int)>& dalle);

// The values of tile (c, r) of a country whose grid point (i, j) has altitude(i, j): file point (I, J) is grid
// point (c * 256 + I, r * 256 + J), the two points past the tile's 256 included.
Grille GrilleDeLaDalle(int c, int r, const std::function<int32_t(int, int)>& altitude);

// The same, with the value of file point (I, J) of tile (c, r) given by altitude(c * 256 + I, r * 256 + J):
// a function over the country's grid points, the two points past each tile's 256 included.
std::string EcrirePays(const std::filesystem::path& fichierPays, const std::filesystem::path& dossierDalles,
                       const DescriptionPays& pays, const std::function<int32_t(int, int)>& altitude);
