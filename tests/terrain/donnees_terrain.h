// Test helpers: tile grids made by code, tile and country files written into a temporary folder.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "erreur_attendue.h"
#include "pays_essai.h"

inline constexpr const char* TexteLigneEndommagee = "Ligne sans 258 colonnes (formatVista, ligne 111)";

inline Grille GrilleConstante(uint16_t v) { return Grille(size_t(CoteGrilleFichier) * CoteGrilleFichier, v); }

inline std::string Texte(const std::vector<uint8_t>& octets) { return std::string(octets.begin(), octets.end()); }

inline std::string EcrireDalle(const DossierTemporaire& dossier, const std::string& nom, const Grille& g) {
    return dossier.Ecrire(nom, Texte(EncoderDalle(GrilleDalle(g.data(), g.size()))));
}
