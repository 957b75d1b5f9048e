// The tile decoder in 32-byte blocks, for processors with AVX2.
#define LARGEUR_BLOC 32
#include "terrain/decodeur_dalle_corps.h"

extern const DecodeurDalle DecodeurAVX2 = {DecoderDalleBloc, DecompresserLigneBloc, DecoderEcartsBloc};
