// The NTF (Paris) Lambert zones as a country file records them, shared by the country builder and the
// conversion library's tests. Each zone's tangent cone (EPSG's latitude of origin and scale factor) is written
// as its two equivalent secant parallels, on the Clarke 1880 (IGN) ellipsoid, central meridian that of Paris;
// each projects the points of its EPSG system within a tenth of a millimetre.
#pragma once

#include <string_view>

struct ZoneNtf {
    std::string_view Code;           // the builder's system name
    std::string_view Epsg;           // the same projection in PROJ's database
    std::string_view NomProjection;  // the country file's projection name
    std::string_view Angle1, Angle2, Angle3;  // northern parallel, latitude of origin, southern parallel
    std::string_view Parametre1, Parametre2;  // false easting and false northing (metres)
};

inline constexpr std::string_view MeridienParisNtf = "2.337229167";  // degrees east of Greenwich
inline constexpr std::string_view DemiGrandAxeClarke = "6378249.2";
inline constexpr std::string_view ExcentriciteClarke = "0.08248325676";

inline constexpr ZoneNtf ZonesNtf[] = {
    {"LAMB1", "EPSG:27571", "Lambert I", "50.395907991", "49.5", "48.598526533", "600000", "1200000"},
    {"LAMB2E", "EPSG:27572", "Lambert II étendu", "47.696014444", "46.8", "45.898918889", "600000", "2200000"},
    {"LAMB3", "EPSG:27573", "Lambert III", "44.996097462", "44.1", "43.199287590", "600000", "3200000"},
    {"LAMB4", "EPSG:27574", "Lambert IV", "42.767663333", "42.165", "41.560387778", "234.358", "4185861.369"},
};

// Lambert II étendu, the usual system of French country files and the writers' default.
inline constexpr const ZoneNtf& ZoneLambert2Etendu = ZonesNtf[1];
