// Tile files: 2048 header bytes, then 258 row records, each run-length packets over a delta code.
#pragma once

#include <cstdint>
#include <span>
#include <string>

inline constexpr int CoteGrilleFichier = 258;      // values per row and rows per tile file
inline constexpr int TailleTamponLigne = 65001;    // bytes of each of the two work buffers of one row
inline constexpr int TailleEnteteDalle = 2048;

// Reads the named tile file into the caller's grid (file row j, value i at j * 258 + i).
// Raises the platform's file error when the file can't be read, and the assertion failure
// "Ligne sans 258 colonnes (formatVista, ligne 111)" for a damaged row; never reads or writes out of bounds.
void LireDalle(const std::string& NomFichier, std::span<uint16_t, 258 * 258> Grille);

// Expands the L packet bytes into Octets (room for 65001 bytes); gives the number of bytes written.
// Raises the assertion failure when a packet passes the L bytes (L = 0 included) or the output passes
// 65001 bytes.
int DecompresserLigne(const uint8_t* Paquets, uint8_t* Octets, int L);

// Decodes the D delta-coded bytes into Valeurs (room for 258 values); gives the number of values.
// Raises the assertion failure when D is below 2 or above 65001, when a 0x80 item lacks its two bytes
// within D, or at a 259th value.
int DecoderEcarts(const uint8_t* Octets, uint16_t* Valeurs, int D);
