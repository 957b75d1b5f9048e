// Whether the library geodesie_proj, which computes the geoid's height, the other NTF zones and WGS 84
// degrees through PROJ (geoide.h, zones_voisines.h), can be loaded.
#pragma once

#ifdef _WIN32
#define NOM_GEODESIE_PROJ "geodesie_proj.dll"
#else
#define NOM_GEODESIE_PROJ "geodesie_proj.so"
#endif

// The message of its absence, in the exception of every function that needs it.
inline constexpr const char* TexteGeodesieAbsente =
    "les calculs géodésiques de PROJ ne sont pas installés (" NOM_GEODESIE_PROJ " introuvable)";

// Loads the library if it is not yet; throws std::runtime_error(TexteGeodesieAbsente) when it can't be.
void VerifierGeodesie();
