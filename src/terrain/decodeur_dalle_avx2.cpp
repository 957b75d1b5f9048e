// The tile decoder for processors with AVX2.
#include "terrain/decodeur_dalle_corps.h"

extern const DecodeurDalle DecodeurAVX2 = {DecoderDalleBloc, DecompresserLigneBloc, DecoderEcartsBloc};
