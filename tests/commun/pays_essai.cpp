/*
 * Makes 16-bit altitude grids and writes them to disk as a country file with its tiles. EcrirePays
 * turns an altitude function into a per-tile callback through GrilleDeLaDalle and passes it to
 * EcrirePaysParDalles. That one derives the columns and rows from the description's extent, writes
 * the tiles and ends with the country file.
 */
#include "terrain/geometrie_pays.h"
#include "pays_essai.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace fs = std::filesystem;

Grille GrilleRelief(uint32_t graine) {
    std::mt19937 hasard(graine);
    Grille g(size_t(CoteGrilleFichier) * CoteGrilleFichier);
    // Seeds that are equal modulo 17 share the same smooth relief and differ only in their noise.
    const double phase = graine % 17;
    for (int j = 0; j < CoteGrilleFichier; ++j)
        for (int i = 0; i < CoteGrilleFichier; ++i) {
            double v = 600 + 250 * std::sin((i + phase) / 37.0) * std::cos((j - phase) / 53.0) + 0.8 * (i + j);
            // Noise of -3 to 3 is added only above 450, so the lake stays exactly flat. The cast
            // to int comes before the subtraction, which would wrap in unsigned arithmetic.
            v = std::max(v, 450.0) + (v > 450.0 ? static_cast<int>(hasard() % 7) - 3 : 0);
            g[size_t(j) * CoteGrilleFichier + i] = static_cast<uint16_t>(v);
        }
    return g;
}

DescriptionPays DescriptionDalles(int32_t xMin, int32_t yMin, int colonnes, int lignes, int32_t pas,
                                  const std::string& prefixe) {
    DescriptionPays pays;
    pays.XMin = xMin;
    pays.YMin = yMin;
    // The last grid point is inclusive: 2 columns at step 25 from 0 end at 511 * 25 = 12775.
    pays.XMax = xMin + (colonnes * 256 - 1) * pas;
    pays.YMax = yMin + (lignes * 256 - 1) * pas;
    pays.Pas = pas;
    pays.PrefixeDalles = prefixe;
    return pays;
}

std::string EcrirePaysParDalles(const fs::path& fichierPays, const fs::path& dossierDalles,
                                const DescriptionPays& pays, const std::function<Grille(int, int)>& dalle) {
    fs::create_directories(dossierDalles);
    const TGeometriePays g = TGeometriePays::SansDebordement({pays.XMin, pays.YMin, pays.XMax, pays.YMax, pays.Pas});
    const int colonnes = g.NbColonnes, lignes = g.NbLignes;
    for (int c = 0; c < colonnes; ++c)
        for (int r = 0; r < lignes; ++r) {
            const Grille valeurs = dalle(c, r);
            if (valeurs.empty()) continue;
            EcrireFichier((dossierDalles / NomDalle(pays.PrefixeDalles, c, r)).string(),
                          EncoderDalle(GrilleDalle(valeurs.data(), valeurs.size())));
        }
    // A bare file name has no parent folder to create.
    if (fichierPays.has_parent_path()) fs::create_directories(fichierPays.parent_path());
    EcrireFichier(fichierPays.string(), EncoderFichierPays(pays));
    return fichierPays.string();
}

// Neighbouring tiles overlap: I = 256 in tile 0 is I = 0 in tile 1, so altitude must answer the
// same both times.
Grille GrilleDeLaDalle(int c, int r, const std::function<int32_t(int, int)>& altitude) {
    Grille valeurs(size_t(CoteGrilleFichier) * CoteGrilleFichier);
    for (int J = 0; J < CoteGrilleFichier; ++J)
        for (int I = 0; I < CoteGrilleFichier; ++I)
            valeurs[size_t(J) * CoteGrilleFichier + I] = static_cast<uint16_t>(altitude(c * CoteCarre + I, r * CoteCarre + J));
    return valeurs;
}

std::string EcrirePays(const fs::path& fichierPays, const fs::path& dossierDalles, const DescriptionPays& pays,
                       const std::function<int32_t(int, int)>& altitude) {
    return EcrirePaysParDalles(fichierPays, dossierDalles, pays, [&](int c, int r) { return GrilleDeLaDalle(c, r, altitude); });
}
