// The cave list without its window: the rows read from the import buffer, and the check of each row
// against the terrain, with the reason for its result.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "carte/vue_carte.h"

class TPays;
class TTamponImport;

// One row of the list as the grid holds it: its four fields, UTF-8.
struct TLigneCavite {
    std::string Nom, X, Y, Z;
    bool operator==(const TLigneCavite&) const = default;
    bool Vide() const { return Nom.empty() && X.empty() && Y.empty() && Z.empty(); }
};

// Reads the rows from the buffer's reading position on, as the import fills the grid from row 1: four
// fields a row, the rest of the line skipped, until the reading position reaches the last byte (an empty
// text gives one empty row). The fields' Windows-1252 bytes become UTF-8.
std::vector<TLigneCavite> LireLignes(TTamponImport& tampon);

// How the points reach the terrain: the country, the altitude mode (1 nearest grid point, 2 bilinear),
// the offsets, and the conversion into the model's system (empty in identical mode).
struct TContexteRecherche {
    TPays* Pays = nullptr;
    int32_t ModeAltitude = 2;
    int32_t DecalageX = 0, DecalageY = 0;
    std::function<void(double& X, double& Y)> Convertir;
};

// A point on its way to the terrain: in the model's system after the offsets, then in grid coordinates.
struct TPointModele {
    double X = 0, Y = 0;
    double GX = 0, GY = 0;
    int32_t Altitude = 0;
};

// The point query: raises "Aucun pays chargé" without a country and whatever the conversion or the
// lookup raise; false when the point lies outside the country (X and Y are then set, the rest is not).
bool AltitudeAuPoint(TContexteRecherche& contexte, double X, double Y, TPointModele& point);

// Why a row got its value, or none.
enum class StatutVerification {
    Valeur,                // an error value from a tile file
    DalleAbsente,          // an error value, from the altitude 0 of a tile without a file
    HorsPays,              // no value: the point lies outside the country
    ConversionImpossible,  // no value: the conversion into the model's system failed
    NombreIllisible,       // no value: X, Y or Z is not a number
    Echec,                 // no value: another failure (no country, an unreadable tile, an overflow)
};

// What the check gives one row. A map or a report reads the row from here as well as the grid does.
struct TResultatCavite {
    std::string Nom;
    StatutVerification Statut = StatutVerification::Echec;
    int32_t ValeurErreur = 0;  // the model's altitude minus Z, for a value
    int32_t Altitude = 0;  // the model's altitude, for a value
    // The point in the model's system after the offsets, once the conversion has succeeded.
    bool PointConnu = false;
    double XModele = 0, YModele = 0;
    // For a value: the tile file (its name) or, for an absent tile, the name its file would have
    // (empty beyond the names a tile can have); a value made of present and absent tiles counts as
    // a value, with PartielAbsente set.
    std::string Dalle;
    bool PartielAbsente = false;
    int32_t ModeAltitude = 0;
    // For no value: the failure's own text, and the field that isn't a number ('X', 'Y', 'Z').
    std::string Detail;
    char Champ = 0;
    // Swapping X and Y would bring a cave that is over 100 m off (or outside the country) within
    // 100 m; the error it would then have.
    bool InversionXY = false;
    int32_t ErreurInversee = 0;

    // Whether the row has an error value: from a tile file, or from the altitude 0 of a tile without one.
    bool AValeur() const { return Statut == StatutVerification::Valeur || Statut == StatutVerification::DalleAbsente; }
    // The error column's text: the value, empty without one.
    std::string TexteErreur() const { return AValeur() ? std::to_string(ValeurErreur) : std::string(); }
};

// Checks every row on its own: a row that can't be checked gets no value, and the reason in its status.
std::vector<TResultatCavite> VerifierListe(const std::vector<TLigneCavite>& lignes, TContexteRecherche& contexte);

// The list as a whole: counts of the rows that hold anything, and the median of the values from tiles.
struct TResumeListe {
    int Cavites = 0;          // rows with at least one field
    int Proches = 0;          // values from tiles within LimiteErreur
    int Eloignees = 0;        // values from tiles beyond it
    int SurDalleAbsente = 0;  // values from absent tiles
    int SansValeur = 0;
    bool MedianeConnue = false;
    double Mediane = 0;       // of the values from tiles
    double Dispersion = 0;    // median distance of those values to the median
    // The median is large and the values close to it: the whole list may be offset.
    bool DecalageProbable = false;
};

TResumeListe Resumer(const std::vector<TLigneCavite>& lignes, const std::vector<TResultatCavite>& resultats);

// The French texts shown for a row (the error cell's tooltip) and for the list (under the grid).
std::string Explication(const TResultatCavite& resultat);
std::string TexteResume(const TResumeListe& resume);
