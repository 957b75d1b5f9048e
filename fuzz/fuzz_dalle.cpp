// Tile files of unknown origin: the reader must fail cleanly, never read or write out of bounds.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "runtime/erreurs.h"
#include "terrain/formatVista.h"

namespace {
std::string CheminTemporaire() {
    return "/tmp/fuzz_dalle_" + std::to_string(::getpid()) + ".dem";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static const std::string chemin = CheminTemporaire();
    static std::array<uint16_t, 258 * 258> grille;
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(donnees, 1, taille, f);
    std::fclose(f);
    try {
        LireDalle(chemin, grille);
    } catch (const Erreur&) {
    }
    return 0;
}
