// Making a country from an elevation model: the grid, the tiles that hold data, the country file.
#pragma once

#include <functional>
#include <string>

#include "grille.h"
#include "options.h"

struct BilanPays {
    GrillePays Grille;
    std::string FichierPays;  // path of the country file written
    int DallesEcrites = 0;
};

// Called after every window of tiles: blocks of the grid done, blocks in all, tiles written so far.
using Progression = std::function<void(int faites, int total, int ecrites)>;

// The name of the folder, beside the destination folder named destination, in which the builder of that
// process number makes its country before moving it into place.
std::string NomDossierTravail(const std::string& destination, int processus);

// Describes the sources and, when a step is given, the grid, in lines of TAB-separated fields for a
// program to read: "source", path, width, height, pixel width, pixel height, system, "donne" or "fichier"
// (where the system comes from); then "grille", tile columns, tile rows, tiles the sources reach, bytes at
// most for those tiles. Raises the same errors as CreerPays about the sources and the grid.
std::string DecrireSources(const OptionsPays& options);

// Makes the country of the options in their destination folder. Refuses a destination that is a file, or a
// non-empty folder unless Ecraser is set (the earlier country files and tiles of the same prefix are then
// removed first, nothing else). Raises an Erreur with the reason; nothing is written before the source
// has been read and its grid accepted.
BilanPays CreerPays(const OptionsPays& options, const Progression& progression = {});
