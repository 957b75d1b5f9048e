// Hand-edited country files: construction and the definition string must fail with a message, never crash.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "runtime/erreurs.h"
#include "terrain/terrain_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static const std::string chemin = "/tmp/fuzz_pays_" + std::to_string(::getpid()) + ".ctp";
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(donnees, 1, taille, f);
    std::fclose(f);
    try {
        TPays pays(chemin);
        (void)pays.Definition();
        // A lookup at the extent's corners exercises the index arithmetic on the file's values.
        double gx, gy;
        pays.VersGrille(pays.XMax, pays.YMax, gx, gy);
        (void)pays.Altitude(2, gx, gy);
    } catch (const Erreur&) {
    }
    return 0;
}
