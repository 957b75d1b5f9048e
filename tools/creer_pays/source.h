// An elevation model read through GDAL, sampled at the grid points of the target system.
#pragma once

#include <string>
#include <vector>

#include "grille.h"

// How a grid point's value is taken from the source: a bilinear point sample, or the mean of the source
// over the grid point's cell (GDAL's averaging, each source pixel weighted by its share of the cell).
enum class Reechantillonnage { Bilineaire, Moyenne };

struct Emprise {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

class SourceAltitudes {
public:
    // Opens the raster's first band. Raises an Erreur naming the file, each with its own reason, when the file
    // doesn't exist, when GDAL can't open it as a raster (with GDAL's message), when it has no band, no
    // georeferencing or no coordinate system; or when the target system isn't valid.
    // ecartMetres is the largest error allowed on the position where the source is read for a grid point,
    // in target metres: 0 for GDAL's exact transformation at every point; more for its approximate one
    // (exact at some points of each row, linear in between), much faster.
    SourceAltitudes(const std::string& chemin, const std::string& crsCible,
                    Reechantillonnage echantillonnage = Reechantillonnage::Bilineaire, double ecartMetres = 0);
    ~SourceAltitudes();
    SourceAltitudes(const SourceAltitudes&) = delete;
    SourceAltitudes& operator=(const SourceAltitudes&) = delete;

    // The extent of the whole raster (its pixels' outer edges) in the target system.
    Emprise EmpriseCible() const;

    // The values at the nx x ny grid points from grid column i0 and grid row j0 onwards, resampled as chosen;
    // row by row from the smallest Y (index (j - j0) * nx + (i - i0)). NaN where the source has
    // no data or doesn't reach.
    std::vector<double> Echantillonner(const GrillePays& grille, int i0, int j0, int nx, int ny) const;

private:
    std::string chemin_;
    std::string wktCible_;
    Reechantillonnage echantillonnage_;
    double ecartMetres_;
    void* jeu_ = nullptr;  // GDALDatasetH
};
