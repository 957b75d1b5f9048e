// The tile decoder in 64-byte blocks, for processors with AVX-512 (its byte and word instructions).
#define LARGEUR_BLOC 64
#include "terrain/decodeur_dalle_corps.h"

extern const DecodeurDalle DecodeurAVX512 = {DecoderDalleBloc, DecompresserLigneBloc, DecoderEcartsBloc};
