// The tile decoder in 16-byte blocks: SSE2, which every processor the program runs on has.
#define LARGEUR_BLOC 16
#include "terrain/decodeur_dalle_corps.h"

extern const DecodeurDalle DecodeurSSE2 = {DecoderDalleBloc, DecompresserLigneBloc, DecoderEcartsBloc};
