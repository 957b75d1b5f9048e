// The sizes of the tile format and of a country's tile tables, shared by the reader, the writers and the window.
#pragma once

#include <cstdint>

inline constexpr int CoteCarre = 256;          // grid points of a tile along each axis
inline constexpr int CoteGrilleFichier = 258;  // values per row and rows per tile file
inline constexpr int TailleEnteteDalle = 2048; // bytes of a tile file's header, never interpreted
inline constexpr int32_t MaxDalles = 32000;    // tile indexes run from 0 to MaxDalles - 1
