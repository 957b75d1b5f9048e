// The map tests' fixture countries: tiles of a known relief written by code, some damaged, some missing.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "donnees_terrain.h"
#include "terrain/nom_dalle.h"
#include "terrain/terrain_model.h"

// The altitude of grid point (i, j) in the fixture countries.
inline uint16_t Relief(int i, int j) { return static_cast<uint16_t>(300 + i + 2 * j); }

// A country of step 10 from (1000, 2000) whose tile grid is colonnes x lignes; the tiles of `avecFichier`
// get a file of the relief above, those of `endommagees` a damaged file.
class Pays {
public:
    Pays(int colonnes, int lignes, const std::vector<std::pair<int, int>>& avecFichier,
         const std::vector<std::pair<int, int>>& endommagees = {},
         const std::function<uint16_t(int, int)>& relief = Relief) {
        DescriptionPays d;
        d.XMin = 1000, d.YMin = 2000, d.Pas = 10;
        d.XMax = d.XMin + (colonnes * CoteCarre - 1) * d.Pas;
        d.YMax = d.YMin + (lignes * CoteCarre - 1) * d.Pas;
        d.PrefixeDalles = "T";
        const std::string fichierPays =
            EcrirePaysParDalles(dossier / "pays.ctp", dossier.Chemin() / "dalles", d, [&](int c, int r) {
                const bool avec = std::find(avecFichier.begin(), avecFichier.end(), std::pair(c, r)) != avecFichier.end();
                return avec ? GrilleDeLaDalle(c, r, relief) : Grille{};
            });
        for (const auto& [c, r] : endommagees) dossier.Ecrire("dalles/" + NomDalle("T", c, r), std::string(3000, '\x01'));
        pays = std::make_unique<TPays>(fichierPays);
        pays->DossierDalles = dossier / "dalles";
        pays->ChercherDalles();
    }
    DossierTemporaire dossier;
    std::unique_ptr<TPays> pays;
};
