// The library's list of coordinate systems: the lines of its text file and the registry listing.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace convertisseur {

struct SystemeListe {
    std::string Nom;      // catalogue name: the registry value's name
    std::string Libelle;  // display name, UTF-8, without comma
    char Type = '0';      // '0' geographic, any other digit projected
    std::string Crs;      // EPSG code or PROJ string
};

// Reads the list from the text of the file (UTF-8; one system a line, four fields separated by ";";
// blank lines and lines starting with "#" skipped). Raises Erreur naming the line on any fault.
// The CRS is not checked here.
std::vector<SystemeListe> LireListe(std::string_view texte);

// The registry value's data of a system: display name, comma, type digit, comma, CRS.
std::string DonneesRegistre(const SystemeListe& systeme);
// A system from its registry value; raises Erreur when the data is not of that form.
SystemeListe SystemeDepuisRegistre(const std::string& nom, const std::string& donnees);

// At most this many systems: the program's catalogue holds 49 beside the model's own.
inline constexpr std::size_t NbSystemesMax = 49;

}  // namespace convertisseur
