// The map tests' fixture countries: tiles of a known relief written by code, some damaged, some missing.
#pragma once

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
        for (const auto& [c, r] : avecFichier) {
            Grille g(CoteGrilleFichier * CoteGrilleFichier);
            for (int J = 0; J < CoteGrilleFichier; ++J)
                for (int I = 0; I < CoteGrilleFichier; ++I) g[size_t(J) * CoteGrilleFichier + I] = relief(c * CoteCarre + I, r * CoteCarre + J);
            EcrireDalle(dossier, "dalles/" + NomDalle("T", c, r), g);
        }
        for (const auto& [c, r] : endommagees) dossier.Ecrire("dalles/" + NomDalle("T", c, r), std::string(3000, '\x01'));
        std::filesystem::create_directories(dossier.Chemin() / "dalles");
        pays = std::make_unique<TPays>(dossier.Ecrire("pays.ctp", Texte(EncoderFichierPays(d))));
        pays->DossierDalles = dossier / "dalles";
        pays->ChercherDalles();
    }
    DossierTemporaire dossier;
    std::unique_ptr<TPays> pays;
};
