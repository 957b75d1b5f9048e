// Test helpers: elevation rasters made in memory, GDAL's own warp onto a country's grid, temporary folders.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "dossier_temporaire.h"
#include "grille_ascii.h"

#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

// A north-up raster of one Float64 band; Valeur(colonne, ligne) gives NaN where the raster has no data.
struct SourceEssai {
    std::string Crs;
    double XGauche = 0, YHaut = 0, TaillePixel = 1;
    int Largeur = 1, Hauteur = 1;
    std::function<double(double x, double y)> Valeur;  // at the pixel's centre
    double NoData = -9999;
};

// Builds the raster with the in-memory driver and copies it as a GeoTIFF to chemin (a /vsimem/ path or
// a file).
inline void EcrireSource(const SourceEssai& s, const std::string& chemin) {
    GDALAllRegister();
    GDALDatasetH m = GDALCreate(GDALGetDriverByName("MEM"), "", s.Largeur, s.Hauteur, 1, GDT_Float64, nullptr);
    double t[6] = {s.XGauche, s.TaillePixel, 0, s.YHaut, 0, -s.TaillePixel};
    GDALSetGeoTransform(m, t);
    OGRSpatialReference srs;
    srs.SetFromUserInput(s.Crs.c_str());
    char* wkt = nullptr;
    srs.exportToWkt(&wkt);
    GDALSetProjection(m, wkt);
    CPLFree(wkt);
    std::vector<double> v(size_t(s.Largeur) * s.Hauteur);
    for (int l = 0; l < s.Hauteur; ++l)
        for (int p = 0; p < s.Largeur; ++p) {
            const double z = s.Valeur(s.XGauche + (p + 0.5) * s.TaillePixel, s.YHaut - (l + 0.5) * s.TaillePixel);
            v[size_t(l) * s.Largeur + p] = std::isnan(z) ? s.NoData : z;
        }
    GDALRasterBandH b = GDALGetRasterBand(m, 1);
    GDALSetRasterNoDataValue(b, s.NoData);
    if (GDALRasterIO(b, GF_Write, 0, 0, s.Largeur, s.Hauteur, v.data(), s.Largeur, s.Hauteur, GDT_Float64, 0, 0) !=
        CE_None)
        throw std::runtime_error("écriture de la source");
    GDALDatasetH copie = GDALCreateCopy(GDALGetDriverByName("GTiff"), chemin.c_str(), m, FALSE, nullptr, nullptr,
                                        nullptr);
    if (!copie) throw std::runtime_error("copie de la source");
    GDALClose(copie);
    GDALClose(m);
}

// GDAL's exact warp (bilinear unless told) of the raster onto the grid points XMin + i * pas, YMin + j * pas
// (i from 0 to nx - 1, j from 0 to ny - 1), as a fresh in-memory raster; value (i, j) at index
// (ny - 1 - j) * nx + i, NaN where there is no data.
inline std::vector<double> WarpGdal(const std::string& source, const std::string& crsCible, double xmin, double ymin,
                                    int nx, int ny, double pas, const std::string& reechantillonnage = "bilinear") {
    const std::vector<std::string> texte = {"-of", "MEM", "-t_srs", crsCible, "-te",
                                            std::to_string(xmin - pas / 2), std::to_string(ymin - pas / 2),
                                            std::to_string(xmin + (nx - 0.5) * pas), std::to_string(ymin + (ny - 0.5) * pas),
                                            "-ts", std::to_string(nx), std::to_string(ny), "-r", reechantillonnage,
                                            "-ot", "Float64", "-dstnodata", "nan", "-et", "0", "-q"};
    std::vector<char*> arguments;
    for (const std::string& a : texte) arguments.push_back(const_cast<char*>(a.c_str()));
    arguments.push_back(nullptr);
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(arguments.data(), nullptr);
    GDALDatasetH s = GDALOpen(source.c_str(), GA_ReadOnly);
    int echec = 0;
    GDALDatasetH d = GDALWarp("", nullptr, 1, &s, options, &echec);
    GDALWarpAppOptionsFree(options);
    if (!d || echec || GDALGetRasterXSize(d) != nx || GDALGetRasterYSize(d) != ny)
        throw std::runtime_error("warp de référence");
    std::vector<double> v(size_t(nx) * ny);
    if (GDALRasterIO(GDALGetRasterBand(d, 1), GF_Read, 0, 0, nx, ny, v.data(), nx, ny, GDT_Float64, 0, 0) != CE_None)
        throw std::runtime_error("lecture du warp de référence");
    GDALClose(d);
    GDALClose(s);
    return v;
}

