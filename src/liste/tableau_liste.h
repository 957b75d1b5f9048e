// A register as a table of text cells, whatever it came from (a text file, a spreadsheet, GPS waypoints,
// the clipboard): the choice of its Nom, X, Y and Z columns, its rows as the check reads them, and the
// rows of its export with the check's results.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "liste/lecture_liste.h"
#include "liste/liste_cavites.h"

// Cells are UTF-8 text, as the source holds them. Titres is empty when the source has no title line.
struct TTableauListe {
    std::vector<std::string> Titres;
    std::vector<std::vector<std::string>> Lignes;
    // The points are WGS 84 decimal degrees (X longitude, Y latitude), as GPS files give them.
    bool DegresWgs84 = false;
    // The number of columns: the longest of the title line and the rows.
    size_t Colonnes() const;
    // The title of a column, or "Colonne n" (from 1) without one.
    std::string Titre(size_t colonne) const;
};

// The columns that make a cave, -1 for none.
struct TChoixColonnes {
    int Nom = -1, X = -1, Y = -1, Z = -1;
    bool operator==(const TChoixColonnes&) const = default;
    // X and Y are chosen.
    bool Complet() const { return X >= 0 && Y >= 0; }
};

// The columns proposed from the titles (Nom/Name/Cavité, X/Est/Easting/Longitude/Lon,
// Y/Nord/Northing/Latitude/Lat, Z/Alt/Altitude/Ele, in any letter case, with or without accents and units
// such as "X (m)"); without titles, or for a cave field no title names, the first columns in the order
// Nom, X, Y, Z.
TChoixColonnes ProposerColonnes(const TTableauListe& tableau);
// The titles name the columns in an order other than Nom, X, Y, Z, or there are more than four columns.
bool ChoixNecessaire(const TTableauListe& tableau);

// The rows as the check reads them: the chosen cells, empty for a column not chosen or a short row.
std::vector<TLigneCavite> LignesCavites(const TTableauListe& tableau, const TChoixColonnes& choix);

// The pasted list as a table of its four columns, with its title line when the reader left one out.
TTableauListe TableauCollage(std::string_view texte);

// Reads a text register (CSV or TXT): UTF-8 with or without BOM, or Windows-1252 when it isn't UTF-8; the
// separator TAB, ";" or "," that splits the lines into the same number of fields; cells in double quotes
// kept whole, with their line breaks and doubled quotes; blank lines skipped; a first line of titles kept
// apart when none of its cells is a number and the next line has numbers. Raises a French message for a
// text whose lines mix separators.
TTableauListe LireTexteTableau(std::string_view octets);

// Moves a first line of titles into Titres: none of its cells is a number and the next line has at least two.
void SeparerLigneTitres(TTableauListe& tableau);
// Raises a French message for a table with no row, or with no number in any cell.
void VerifierContenu(const TTableauListe& tableau);

// The decimal separator the list's X and Y are written with: ',' when a number among them has a decimal
// comma, else '.'.
char SeparateurDecimal(const std::vector<TLigneCavite>& lignes);

// The export's rows: the title line (the source's titles, then "Alt. modèle", "Erreur /m", "Remarque"),
// then each row's own cells, the model's altitude and the error (empty without a value, and on a missing
// tile), and the remark (why the row has no value, "dalle absente : altitude 0", or the list's diagnosis
// for the row). ordre gives the rows to write, all in the source's order when empty.
std::vector<std::vector<std::string>> LignesExport(const TTableauListe& tableau,
                                                   const std::vector<TResultatCavite>& resultats,
                                                   const TResumeListe* resume,
                                                   const std::vector<size_t>& ordre = {});

// The rows as a CSV for French spreadsheets: UTF-8 with a BOM, ";" between cells, CR LF line ends, a cell
// holding ";", a quote or a line break quoted.
std::string TexteCsvFrancais(const std::vector<std::vector<std::string>>& lignes);
