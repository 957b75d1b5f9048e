// The country's grid geometry as one value: its extent, its step, its tile columns and rows, and the
// passages between model coordinates and grid coordinates.
#pragma once

#include <cstdint>

#include "runtime/entiers.h"
#include "terrain/dimensions.h"

// The extent and the step, which are all that the point tests and the grid coordinates need.
struct TEmprise {
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0, Pas = 0;

    // True when the point lies outside the extent; its bounds are inside.
    bool HorsPays(double X, double Y) const { return X < XMin || X > XMax || Y < YMin || Y > YMax; }
    // Grid coordinates of a point: (X - XMin) / Pas and (Y - YMin) / Pas.
    double VersGX(double X) const { return (X - XMin) / Pas; }
    double VersGY(double Y) const { return (Y - YMin) / Pas; }
    void VersGrille(double X, double Y, double& GX, double& GY) const { GX = VersGX(X), GY = VersGY(Y); }
    // Model coordinates of grid coordinates.
    double VersX(double GX) const { return XMin + GX * Pas; }
    double VersY(double GY) const { return YMin + GY * Pas; }
};

// The number of tiles along one axis of the extent, (max - min) div (Pas * 256) + 1, in the checked 32-bit
// arithmetic of every computation on the country file's values: raises "Division par zéro" for a step of
// 0 and "Débordement d'entier" when max - min or Pas * 256 leaves the 32-bit range. The count may be 0 or
// negative when max is below min.
inline int32_t NbDallesSur(int32_t min, int32_t max, int32_t pas) {
    return Ajouter(Diviser(Soustraire(max, min), Multiplier(pas, CoteCarre)), 1);
}

// The extent with its tile grid: NbColonnes by NbLignes tiles, tile (c, r) of index r * NbColonnes + c
// holding the grid points 256 c to 256 c + 255 along X and 256 r to 256 r + 255 along Y.
struct TGeometriePays : TEmprise {
    int32_t NbColonnes = 0, NbLignes = 0;

    // The geometry of a country's values, for views of the whole grid (the map, the builder's checks).
    // Overflow policy: an extent whose tile counts can't be worked out, or one without a tile, or one of
    // more than MaxDalles tiles, has no tiles at all (0 columns and 0 rows); so has an extent whose maximum
    // lies below its minimum, where the scan's truncating division may still count a row but no point lies
    // inside. The extent and step stay as given.
    static TGeometriePays SansDebordement(const TEmprise& emprise) noexcept {
        TGeometriePays g;
        static_cast<TEmprise&>(g) = emprise;
        if (emprise.XMax < emprise.XMin || emprise.YMax < emprise.YMin) return g;
        try {
            const int32_t colonnes = NbDallesSur(emprise.XMin, emprise.XMax, emprise.Pas);
            const int32_t lignes = NbDallesSur(emprise.YMin, emprise.YMax, emprise.Pas);
            if (colonnes > 0 && lignes > 0 && int64_t{colonnes} * lignes <= MaxDalles)
                g.NbColonnes = colonnes, g.NbLignes = lignes;
        } catch (...) {
            // No tiles: see the policy above.
        }
        return g;
    }

    // Grid points along each axis that the tile grid covers.
    int64_t LargeurGrille() const { return int64_t{NbColonnes} * CoteCarre; }
    int64_t HauteurGrille() const { return int64_t{NbLignes} * CoteCarre; }
    int64_t Index(int32_t colonne, int32_t ligne) const { return int64_t{ligne} * NbColonnes + colonne; }
};
