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

// One raster of the sources as GDAL reads it.
struct DescriptionSource {
    std::string Chemin;
    int Largeur = 0, Hauteur = 0;  // pixels
    double PasX = 0, PasY = 0;     // pixel size in the source's units
    std::string Systeme;           // the name of its coordinate system
    bool SystemeDonne = false;     // the system came from --systeme-source, the file has none
};

class SourceAltitudes {
public:
    // Opens the first band of every raster among chemins: files, or folders whose every file that GDAL reads
    // as a raster is taken (sub-folders aside). Several rasters are mosaicked through GDAL's virtual raster
    // (GDALBuildVRT), each one's no-data value honoured. crsSource is the system of the rasters that carry
    // none (empty: such a raster is refused). Raises an Erreur naming the file, each with its own reason,
    // when a file doesn't exist, when GDAL can't open it as a raster (with GDAL's message), when it has no
    // band, no georeferencing or no coordinate system, when a folder holds no raster, when two rasters
    // differ in system or pixel size; or when a system isn't valid.
    // ecartMetres is the largest error allowed on the position where the source is read for a grid point,
    // in target metres: 0 for GDAL's exact transformation at every point; more for its approximate one
    // (exact at some points of each row, linear in between), much faster.
    SourceAltitudes(const std::vector<std::string>& chemins, const std::string& crsSource, const std::string& crsCible,
                    Reechantillonnage echantillonnage = Reechantillonnage::Bilineaire, double ecartMetres = 0);
    ~SourceAltitudes();
    SourceAltitudes(const SourceAltitudes&) = delete;
    SourceAltitudes& operator=(const SourceAltitudes&) = delete;

    // The extent of the whole raster (its pixels' outer edges) in the target system.
    Emprise EmpriseCible() const;

    // The rasters read, in the order of the mosaic.
    const std::vector<DescriptionSource>& Sources() const { return sources_; }

    // The tiles of the grid that some raster's extent reaches: the tiles the country will have at most
    // (a tile whose every point is no data gets no file).
    int DallesAtteintes(const GrillePays& grille) const;

    // The values at the nx x ny grid points from grid column i0 and grid row j0 onwards, resampled as chosen;
    // row by row from the smallest Y (index (j - j0) * nx + (i - i0)). NaN where the source has
    // no data or doesn't reach.
    std::vector<double> Echantillonner(const GrillePays& grille, int i0, int j0, int nx, int ny) const;

private:
    std::string chemin_;  // the raster, or the first of the mosaic's
    std::string wktSource_, wktCible_;
    std::vector<DescriptionSource> sources_;
    std::vector<Emprise> emprisesSources_;  // each raster's extent in its own system
    Reechantillonnage echantillonnage_;
    double ecartMetres_;
    void* jeu_ = nullptr;             // GDALDatasetH: the raster, or the mosaic
    std::vector<void*> jeuxSources_;  // the mosaic's rasters (and the files under their virtual copies)
};
