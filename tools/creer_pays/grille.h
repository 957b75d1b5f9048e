// The country's grid: grid points at XMin + i * Pas, YMin + j * Pas covering an extent, cut into tiles of
// 256 x 256 points.
#pragma once

#include <cstdint>

#include "terrain/dimensions.h"
#include "terrain/geometrie_pays.h"
#include "terrain/nom_dalle.h"

struct GrillePays {
    int32_t XMin = 0, YMin = 0, XMax = 0, YMax = 0, Pas = 0;
    int32_t NbPointsX = 0, NbPointsY = 0;    // grid points along X and along Y
    int32_t NbColonnes = 0, NbLignes = 0;    // tile columns and rows, as the country's reader works them out
};

// The smallest grid of step pas whose corners are multiples of pas and that covers the extent
// [xmin, xmax] x [ymin, ymax]. Raises an Erreur when the step isn't positive, when a coordinate doesn't fit
// the country file's 32-bit integers, or when the grid needs more tiles than a country can have
// (32000, and at most 676 tile columns and 99 tile rows, the most that tile names can tell apart).
GrillePays CalculerGrille(double xmin, double ymin, double xmax, double ymax, int32_t pas);
