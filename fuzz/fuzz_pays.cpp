// Hand-edited country files: construction and the definition string must fail with a message, never crash.
#include <cstdint>
#include <span>

#include "runtime/erreurs.h"
#include "terrain/terrain_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    try {
        TPays pays(std::span<const uint8_t>(donnees, taille));
        (void)pays.Definition();
        // A lookup at the extent's corners exercises the index arithmetic on the file's values.
        double gx, gy;
        pays.VersGrille(pays.XMax, pays.YMax, gx, gy);
        (void)pays.Altitude(2, gx, gy);
    } catch (const Erreur&) {
    }
    return 0;
}
