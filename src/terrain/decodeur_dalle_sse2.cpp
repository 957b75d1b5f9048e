// The tile decoder for SSE2, which every processor the program runs on has.
#include "terrain/decodeur_dalle_corps.h"

extern const DecodeurDalle DecodeurSSE2 = {DecoderDalleBloc, DecompresserLigneBloc, DecoderEcartsBloc};
