// The half of the coordinates that stands on PROJ (the geoid's height, the other NTF zones, WGS 84 degrees),
// in a library of its own that the program loads the first time a list needs it: linking PROJ would make
// every start-up load PROJ and the libraries behind it (network, image and database libraries).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "coordinates/zones_voisines.h"

struct TFonctionsGeodesie {
    // As HauteurGeoide, ZonesNtfVoisines and ConversionWgs84; none of them throws.
    std::optional<double> (*HauteurGeoide)(std::string_view definition, double X, double Y);
    std::vector<TZoneVoisine> (*ZonesNtfVoisines)(std::string_view definition);
    TConversionWgs84 (*ConversionWgs84)(std::string_view definition);
};

// The library's one entry point, by this name.
inline constexpr const char* PointEntreeGeodesie = "FonctionsGeodesieProj";

// The PROJ side, in the library only.
namespace geodesie_proj {
std::optional<double> HauteurGeoide(std::string_view definition, double X, double Y);
std::vector<TZoneVoisine> ZonesNtfVoisines(std::string_view definition);
TConversionWgs84 ConversionWgs84(std::string_view definition);
}  // namespace geodesie_proj
