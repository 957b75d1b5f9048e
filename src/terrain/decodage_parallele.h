// Tiles decoded on worker threads when the work knows in advance which tiles it needs: the country then holds
// them as its first lookup of each would have made them, and the lookups run on one thread as before.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class TPays;

// The worker threads a decode uses when not told: as many as the processors the program may run on, at most 8.
int FilsDecodage();

// Adds to Indices the tiles whose files the lookup of grid point (GX, GY) may read in that mode (the grid
// points at or below and above the point in each direction); nothing for a point beyond the tile tables.
void AjouterDallesDuPoint(const TPays& Pays, int32_t ModeAltitude, double GX, double GY, std::vector<int32_t>& Indices);

// Decodes, on up to Fils threads (FilsDecodage() for 0), the country's tiles among Indices that have a file
// and aren't decoded yet, and marks them decoded. A tile is decoded as Carre's first lookup would do it, so a
// damaged or vanished file gives the same failed tile. A tile whose decoding fails otherwise (memory) is left
// as it was, so that its lookup meets that failure then. Indices may hold repeats and indexes beyond the
// tables; the call returns once every thread is done with it (the worker threads are kept, asleep, for the
// next decode; a decode called meanwhile from another thread waits for this one). The decoded tiles' values
// share one block, which goes with the last of them.
void DecoderDalles(TPays& Pays, std::span<const int32_t> Indices, int Fils = 0);

// Gives back to the system the block of tile values that DecoderDalles keeps once its tiles are all gone, for the
// next decode of as many tiles; the next decode then takes fresh memory, as in a new process.
void RendreBlocGarde();
