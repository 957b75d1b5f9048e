// An elevation model read through GDAL, sampled at the grid points of the target system.
#pragma once

#include <string>
#include <vector>

#include "grille.h"

struct Emprise {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

class SourceAltitudes {
public:
    // Opens the raster's first band. Raises an Erreur naming the file when GDAL can't read it as a
    // georeferenced raster with a coordinate system, or when the target system isn't valid.
    SourceAltitudes(const std::string& chemin, const std::string& crsCible);
    ~SourceAltitudes();
    SourceAltitudes(const SourceAltitudes&) = delete;
    SourceAltitudes& operator=(const SourceAltitudes&) = delete;

    // The extent of the whole raster (its pixels' outer edges) in the target system.
    Emprise EmpriseCible() const;

    // The values at the nx x ny grid points from grid column i0 and grid row j0 onwards, by bilinear
    // resampling; row by row from the smallest Y (index (j - j0) * nx + (i - i0)). NaN where the source has
    // no data or doesn't reach.
    std::vector<double> Echantillonner(const GrillePays& grille, int i0, int j0, int nx, int ny) const;

private:
    std::string chemin_;
    std::string wktCible_;
    void* jeu_ = nullptr;  // GDALDatasetH
};
