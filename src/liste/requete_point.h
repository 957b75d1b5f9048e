// The point query's road, shared by the typed point and each row of a cave list: conversion and offsets
// into the model's system, the country's extent, grid coordinates, the altitude lookup, and where the point
// lies inside its tile.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TPays;

// How the points reach the terrain: the country, the altitude mode (1 nearest grid point, 2 bilinear),
// the offsets, and the conversion into the model's system (empty in identical mode).
struct TContexteRecherche {
    TPays* Pays = nullptr;
    int32_t ModeAltitude = 2;
    int32_t DecalageX = 0, DecalageY = 0;
    std::function<void(double& X, double& Y)> Convertir;
    // In identical mode, other systems a list may have been typed in (the other NTF Lambert zones): each
    // turns X and Y into the model's system, false when it can't. Tried on the rows that don't fit.
    struct TAutreSysteme {
        std::string Nom;
        std::function<bool(double& X, double& Y)> VersModele;
    };
    std::vector<TAutreSysteme> AutresSystemes;
    // The worker threads that decode the tiles of a list's points before its rows are checked: 0 for as many
    // as FilsDecodage() gives, -1 for none (each tile then decoded at its first lookup, as a point query does).
    int FilsDecodage = 0;
};

// A point on its way to the terrain: in the model's system after the offsets, then in grid coordinates,
// its altitude, and its position inside its tile in coordinate units (what the query's message shows).
struct TPointModele {
    double X = 0, Y = 0;
    double GX = 0, GY = 0;
    int32_t Altitude = 0;
    int64_t XDansDalle = 0, YDansDalle = 0;
};

// Conversion and offsets: the point in the model's system. Raises "Aucun pays chargé" without a country
// and whatever the conversion raises.
void VersModele(const TContexteRecherche& contexte, double X, double Y, TPointModele& point);

// Extent, grid, altitude and in-tile position of a point already in the model's system; false outside the
// country (the rest of the point is then not set).
bool AltitudeModele(const TContexteRecherche& contexte, TPointModele& point);

// The point query: both steps above; false when the point lies outside the country (X and Y are then set).
bool AltitudeAuPoint(const TContexteRecherche& contexte, double X, double Y, TPointModele& point);

// The position of a grid coordinate inside its tile, in coordinate units: the offset from the tile's first
// grid point, times the step, rounded to the unit.
int64_t PositionDansDalle(double G, int32_t pas);

// The tile that holds a grid point: whether it has a file, and the name of that file or of the one it would
// have (empty beyond the names a tile can have).
struct TDalleDuPoint {
    bool Presente = false;
    std::string Nom;
};

// The tiles that give the altitude of a point inside the country: the grid point the nearest lookup takes
// (mode 1), or the four neighbours of the bilinear one. None for a grid coordinate past the 64-bit range.
std::vector<TDalleDuPoint> DallesUtilisees(const TPays& pays, int32_t mode, const TPointModele& point);

// For a point inside the country whose altitude comes from tiles without a file only (the altitude 0):
// the name the file of its tile would have (empty beyond the names a tile can have); none when a tile
// with a file gives the altitude.
std::optional<std::string> DalleAbsenteAuPoint(const TPays& pays, int32_t mode, const TPointModele& point);
