// Tile files: 2048 header bytes, then 258 row records, each run-length packets over a delta code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "terrain/dimensions.h"

inline constexpr int TailleTamponLigne = 65001;  // bytes of each of the two work buffers of one row

// The caller's grid of one tile file's values: file row j, value i at j * 258 + i.
using GrilleFichier = std::span<uint16_t, CoteGrilleFichier * CoteGrilleFichier>;
// The values that a tile keeps: value I of file row J at J * 256 + I, for I and J from 0 to 255.
using ValeursCarre = std::span<uint16_t, CoteCarre * CoteCarre>;

// Where a read puts the values: the whole grid of the file, or only the values that a tile keeps (file
// rows 256 and 257 and values 256 and 257 of every row are then decoded and checked all the same).
class DestinationDalle {
public:
    DestinationDalle(GrilleFichier Grille) : Debut(Grille.data()), Cote(CoteGrilleFichier) {}
    DestinationDalle(ValeursCarre Valeurs) : Debut(Valeurs.data()), Cote(CoteCarre) {}
    uint16_t* Debut;
    int Cote;  // values per row and rows kept
};

// Reads the named tile file into the caller's grid.
// Raises the platform's file error when the file can't be read, and the assertion failure
// "Ligne sans 258 colonnes (formatVista, ligne 111)" for a damaged row; never reads or writes out of bounds.
void LireDalle(const std::string& NomFichier, DestinationDalle Destination);

// Decodes the bytes of a whole tile file, header included, into the caller's grid; fails as LireDalle does
// for a damaged row.
void DecoderDalle(std::span<const uint8_t> Octets, DestinationDalle Destination);

// Expands the L packet bytes into Octets (room for 65001 bytes); gives the number of bytes written.
// Raises the assertion failure when a packet passes the L bytes (L = 0 included) or the output passes
// 65001 bytes.
int DecompresserLigne(const uint8_t* Paquets, uint8_t* Octets, int L);

// Decodes the D delta-coded bytes into Valeurs (room for 258 values); gives the number of values.
// Raises the assertion failure when D is below 2 or above 65001, when a 0x80 item lacks its two bytes
// within D, or at a 259th value.
int DecoderEcarts(const uint8_t* Octets, uint16_t* Valeurs, int D);

// The instruction sets the decoder is built for; AVX2 is used when the processor has it, SSE2 otherwise.
enum class JeuInstructions { SSE2, AVX2, AVX512 };
// "sse2", "avx2", "avx512": the names the environment variable CALCULATRICE_JEU_INSTRUCTIONS takes to make
// the decoder use that set from the start, when the processor has it.
const char* NomJeu(JeuInstructions Jeu);
// The sets this build and this processor can run, narrowest first; SSE2 is always there.
std::vector<JeuInstructions> JeuxDisponibles();
JeuInstructions JeuEnCours();
// Makes every later decode use the set (tests, benchmarks); false, and nothing changed, when it isn't
// available. Not to be called while tiles are being decoded.
bool ChoisirJeu(JeuInstructions Jeu);
