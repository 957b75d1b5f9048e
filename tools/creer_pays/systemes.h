// The target coordinate systems of a new country: the CRS that GDAL projects into and the projection
// values that the country file records for it.
#pragma once

#include <string>
#include <string_view>

struct SystemeCible {
    std::string Crs;            // "EPSG:27572", or a PROJ string for explicit Lambert parameters
    std::string NomProjection;  // the country file's projection name
    std::string Angle1, Angle2, Angle3, Angle4;  // northern parallel, latitude of origin, southern parallel,
                                                 // central meridian east of Greenwich (degrees)
    std::string Parametre1, Parametre2;          // false easting and false northing (metres)
    std::string DemiGrandAxe, Excentricite;
};

// The systems known by name: LAMB2E, LAMB93, LAMB1, LAMB3, LAMB4, CC42 to CC50 (letter case ignored).
// Raises an Erreur naming the known systems for any other name.
SystemeCible SystemeNomme(std::string_view nom);

// A Lambert conformal conic from "LAT0,LAT1,LAT2,LON0,X0,Y0,A,E" (degrees, central meridian east of
// Greenwich, metres, semi-major axis, first eccentricity). The values stand in the country file as written.
// Raises an Erreur when there aren't eight valid numbers or when they can't make a projection.
SystemeCible SystemeLambert(std::string_view parametres);

// The names accepted by SystemeNomme, for the usage text.
std::string NomsSystemes();

// A warning when the system's ellipsoid is none that the calculator's conversion library knows (Clarke
// 1880 (IGN), GRS 80, WGS 84: both axes within 0.5 m, as the library compares them); empty otherwise.
std::string AvertissementEllipsoide(const SystemeCible& systeme);
