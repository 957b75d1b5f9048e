// The half of the register files that stands on GDAL's OGR (spreadsheets and GPS files), in a library of
// its own that the program loads the first time it needs it: linking GDAL would make every start-up load
// GDAL and the hundred libraries behind it.
#pragma once

#include <string>
#include <vector>

#include "classeurs/fichier_liste.h"

struct TFonctionsOgr {
    // As FeuillesFichierListe and LireFichierListe, for a file of a size already checked.
    std::vector<std::string> (*Feuilles)(const std::string& chemin);
    TTableauListe (*Lire)(const std::string& chemin, int feuille);
    // Writes the rows into temporaire in the format of ext (".ods", ".xlsx", ".gpx"); messages name chemin.
    void (*Ecrire)(const std::string& chemin, const std::string& temporaire, const std::string& ext,
                   const std::vector<std::vector<std::string>>& lignes, int colonneNom, int colonneZ,
                   const PositionExport& position);
};

// The library's one entry point, by this name.
inline constexpr const char* PointEntreeOgr = "FonctionsOgrListe";
