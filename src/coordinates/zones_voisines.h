// The other NTF Lambert zones, as conversions into the terrain model's own Lambert projection, for the
// cave list's diagnosis of a list typed in another zone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TZoneVoisine {
    std::string Nom;  // "Lambert III carto", "Lambert I zone", ...
    // Replaces X and Y (metres of the zone) by the point in the model's projection; false when it can't.
    std::function<bool(double& X, double& Y)> VersModele;
};

// The zones I to IV, each with its false northing in thousands of kilometres ("carto", II "étendu") and
// without it ("zone"), on the NTF datum as the model is; the model's own projection left out, and Lambert II
// zone too when the model is Lambert II étendu (a plain offset of Y, which the list tries on its own).
// Empty when the definition can't be read or PROJ can't build the conversions. Both functions here throw
// std::runtime_error(TexteGeodesieAbsente) when the library that computes them is missing (geodesie.h).
std::vector<TZoneVoisine> ZonesNtfVoisines(std::string_view definition);

// WGS 84 decimal degrees (X longitude, Y latitude, as GPS files give them) to the model's projection and
// back, through PROJ; on the NTF datum the standard three-parameter shift applies. Both empty when the
// definition can't be read or PROJ can't build them. Each replaces X and Y, false when it can't.
struct TConversionWgs84 {
    std::function<bool(double& X, double& Y)> VersModele, VersWgs84;
};
TConversionWgs84 ConversionWgs84(std::string_view definition);
