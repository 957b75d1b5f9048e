// The geoid's height above the ellipsoid (EGM96, from PROJ's grid file "egm96_15.gtx"), at a point of the
// terrain model's own system, for the cave list's diagnosis of GPS heights.
#pragma once

#include <optional>
#include <string_view>

// definition: the model's definition string ("!DEM=" and a Lambert projection, from the country file);
// X, Y in its metres. None when the grid file is not found or the definition or point can't be used;
// std::runtime_error(TexteGeodesieAbsente) when the library that computes it is missing (geodesie.h).
// Within a few decimetres: the model's datum is taken as the ellipsoid's, which moves the point by less
// than a hundred metres, over which the geoid hardly changes.
std::optional<double> HauteurGeoide(std::string_view definition, double X, double Y);
