// The tile decoder for processors with AVX-512 (its byte and word instructions).
#include "terrain/decodeur_dalle_corps.h"

extern const DecodeurDalle DecodeurAVX512 = {DecoderDalleBloc, DecompresserLigneBloc, DecoderEcartsBloc};
