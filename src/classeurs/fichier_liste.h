// Registers as files: read from a text file (CSV, TXT) by the program's own reader, or from a spreadsheet
// (ODS, XLSX) or GPS file (GPX waypoints, KML placemarks) through GDAL's OGR; results written as a French
// CSV, or through OGR as ODS, XLSX or GPX. No Qt. Every failure raises a French message naming the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "liste/tableau_liste.h"

// The largest register file read, in bytes; a larger one is refused before it is read.
inline constexpr uint64_t TailleMaxListe = 200ull * 1024 * 1024;

// The sheets (or layers) of a spreadsheet or GPS file, in order; one empty name for a text file.
std::vector<std::string> FeuillesFichierListe(const std::string& chemin);

// Reads the register at chemin (UTF-8 path), its sheet or layer feuille (the first by default). Cells come
// as text; GPX and KML give the columns Nom, Longitude, Latitude, Altitude with DegresWgs84 set.
TTableauListe LireFichierListe(const std::string& chemin, int feuille = 0);

// Where a row of the export lies, for GPX: longitude and latitude in WGS 84 degrees, false when unknown.
using PositionExport = std::function<bool(size_t ligne, double& longitude, double& latitude)>;

// Writes the export's rows (the title line first, as LignesExport gives them) in the format the file's
// extension names: .csv or .txt (French CSV), .ods, .xlsx, .gpx (one waypoint a row with a position; the
// columns nom and alt name the waypoint and its elevation). Numbers that French spreadsheets read are
// stored as numbers in ODS and XLSX. The file is written whole beside the destination, then put in its
// place, so a failure leaves any earlier file as it was.
void EcrireFichierListe(const std::string& chemin, const std::vector<std::vector<std::string>>& lignes,
                        int colonneNom, int colonneZ, const PositionExport& position = {});
