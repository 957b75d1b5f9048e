// Test helpers: tile grids made by code, tile and country files written into a temporary folder.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"
#include "tools/dalle/ecriture_dalle.h"

// 258 x 258 values of a tile file, file row j and value i at j * 258 + i.
using Grille = std::vector<uint16_t>;

inline constexpr const char* TexteLigneEndommagee = "Ligne sans 258 colonnes (formatVista, ligne 111)";

inline Grille GrilleConstante(uint16_t v) { return Grille(size_t(CoteGrilleFichier) * CoteGrilleFichier, v); }

// Terrain-like values: smooth relief with a little noise, and a flat lake where the relief dips low,
// so that most items are one-byte differences with some runs.
inline Grille GrilleRelief(uint32_t graine) {
    std::mt19937 hasard(graine);
    Grille g(size_t(CoteGrilleFichier) * CoteGrilleFichier);
    const double phase = graine % 17;
    for (int j = 0; j < CoteGrilleFichier; ++j)
        for (int i = 0; i < CoteGrilleFichier; ++i) {
            double v = 600 + 250 * std::sin((i + phase) / 37.0) * std::cos((j - phase) / 53.0) + 0.8 * (i + j);
            v = std::max(v, 450.0) + (v > 450.0 ? static_cast<int>(hasard() % 7) - 3 : 0);
            g[size_t(j) * CoteGrilleFichier + i] = static_cast<uint16_t>(v);
        }
    return g;
}

inline std::string Texte(const std::vector<uint8_t>& octets) { return std::string(octets.begin(), octets.end()); }

inline std::string EcrireDalle(const DossierTemporaire& dossier, const std::string& nom, const Grille& g) {
    return dossier.Ecrire(nom, Texte(EncoderDalle(GrilleDalle(g.data(), g.size()))));
}
