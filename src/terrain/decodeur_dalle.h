// The tile decoder of one instruction set: each is built from decodeur_dalle_corps.h in a source file of its
// own, compiled for that set, and formatVista chooses among them at run time.
#pragma once

#include <cstdint>
#include <span>

#include "terrain/formatVista.h"

// Every way a row can be damaged ends the read with this assertion.
[[noreturn]] void LigneEndommagee();

struct DecodeurDalle {
    void (*Dalle)(std::span<const uint8_t> Octets, DestinationDalle Destination);
    int (*Decompresser)(const uint8_t* Paquets, uint8_t* Octets, int L);
    int (*Ecarts)(const uint8_t* Octets, uint16_t* Valeurs, int D);
};

extern const DecodeurDalle DecodeurSSE2;
#ifdef DECODEUR_AVX2
extern const DecodeurDalle DecodeurAVX2;
#endif
#ifdef DECODEUR_AVX512
extern const DecodeurDalle DecodeurAVX512;
#endif
