// The definition string of the terrain model's own system: "!DEM=" and twelve comma-separated fields.
#pragma once

#include <string>
#include <string_view>

namespace convertisseur {

inline constexpr std::string_view PrefixeDefinition = "!DEM=";

enum class Datum { NTF, RGF93, WGS84 };

// A Lambert conformal conic projection with two standard parallels; angles in decimal degrees east of
// Greenwich, lengths in metres.
struct DefinitionLambert {
    Datum DatumNomme = Datum::NTF;
    double DemiGrandAxe = 0, DemiPetitAxe = 0;
    double LatitudeOrigine = 0, Parallele1 = 0, Parallele2 = 0, MeridienCentral = 0;
    double FauxEst = 0, FauxNord = 0;
};

bool EstDefinition(std::string_view nom);

// Reads a definition string (untrusted 8-bit text): field 1 the projection (beginning with "Lambert", letter
// case aside), field 3 the datum, fields 5 and 6 the axes, 7 the latitude of origin, 8 and 9 the standard
// parallels, 10 the central meridian (each followed by "d"), 11 and 12 the false easting and northing.
// Raises Erreur on any fault, including values outside the ranges where the projection is defined.
DefinitionLambert LireDefinition(std::string_view definition);

}  // namespace convertisseur
