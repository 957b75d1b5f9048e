// The cave list without its window: the rows read from the import buffer, and the check of each row
// against the terrain, with the reason for its result.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <optional>

#include "liste/lecture_liste.h"
#include "liste/requete_point.h"
#include "liste/statut_erreur.h"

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
    // Z had decimals and was rounded to the metre; the value read.
    bool ZArrondi = false;
    int32_t Z = 0;
    bool GuillemetNonFerme = false;
    // Swapping X and Y would bring a cave that is over 100 m off (or outside the country) within
    // 100 m; the error it would then have.
    bool InversionXY = false;
    int32_t ErreurInversee = 0;
    // The same for the other mistakes a whole list can make, each with the error it would give.
    struct TCorrection {
        enum Sorte { Kilometres, LambertIIZone, AutreSysteme } Sorte;
        int32_t Erreur;
        std::string Systeme;  // for AutreSysteme, its name
    };
    std::vector<TCorrection> Corrections;

    // Whether the row has an error value: from a tile file, or from the altitude 0 of a tile without one.
    bool AValeur() const { return Statut == StatutVerification::Valeur || Statut == StatutVerification::DalleAbsente; }
    // The error column's text: the value, empty without one.
    std::string TexteErreur() const { return AValeur() ? std::to_string(ValeurErreur) : std::string(); }
};

// Checks every row on its own: a row that can't be checked gets no value, and the reason in its status.
std::vector<TResultatCavite> VerifierListe(const std::vector<TLigneCavite>& lignes, TContexteRecherche& contexte);

// What explains most of a list's caves better than the list as typed.
enum class DiagnosticListe { Aucun, XYInverses, Kilometres, LambertIIZone, AutreSysteme, HauteursGps };

// The list as a whole: counts of the rows that hold anything, and the median of the values from tiles.
struct TResumeListe {
    int Cavites = 0;          // rows with at least one field
    int Proches = 0;          // values from tiles within LimiteErreur
    int Eloignees = 0;        // values from tiles beyond it
    int SurDalleAbsente = 0;  // values from absent tiles
    int SansValeur = 0;
    // The rows without a value, by reason.
    int HorsPays = 0, NombreIllisible = 0, ConversionImpossible = 0, AutreEchec = 0;
    bool LigneTitres = false;  // the import left a title line out
    // The explanation that fits most of the list, with the number of caves it brings within the limit.
    DiagnosticListe Diagnostic = DiagnosticListe::Aucun;
    int Expliquees = 0;
    std::string Systeme;  // for AutreSysteme, the system's name
    // The geoid's height above the ellipsoid at the list's place, when it could be had.
    std::optional<double> HauteurGeoide;
    bool MedianeConnue = false;
    double Mediane = 0;       // of the values from tiles
    double Dispersion = 0;    // median distance of those values to the median
    // The median is large and the values close to it: the whole list may be offset.
    bool DecalageProbable = false;
};

// The geoid's height in metres above the ellipsoid at a point of the model's system, or none where it
// can't be had (no grid file). Given by a layer that knows the geoid model.
using FonctionGeoide = std::function<std::optional<double>(double XModele, double YModele)>;

// Counts and diagnoses. geoide, when given, is asked once, at the median point of the rows with a value.
TResumeListe Resumer(const std::vector<TLigneCavite>& lignes, const std::vector<TResultatCavite>& resultats,
                     const FonctionGeoide& geoide = {});

// The French texts shown for a row (the error cell's tooltip) and for the list (under the grid). Given the
// list's summary, a row's text also gives its error under the list's diagnosis.
std::string Explication(const TResultatCavite& resultat, const TResumeListe* resume = nullptr);
std::string TexteResume(const TResumeListe& resume);
