#include "progression.h"

#include <string>

#include <unistd.h>

BarreProgression::BarreProgression(std::FILE* flux) : flux_(flux), terminal_(isatty(fileno(flux)) == 1) {}

void BarreProgression::operator()(int faites, int total, int ecrites) {
    if (total <= 0) return;
    const int pourcent = static_cast<int>(int64_t{faites} * 100 / total);
    if (terminal_) {
        constexpr int largeur = 24;  // the whole line within 80 columns, up to 32000 blocks
        const int plein = static_cast<int>(int64_t{faites} * largeur / total);
        std::fprintf(flux_, "\r[%s%s] %3d %% (%d/%d blocs, %d dalles écrites)", std::string(plein, '#').c_str(),
                     std::string(largeur - plein, '.').c_str(), pourcent, faites, total, ecrites);
        if (faites >= total) std::fputc('\n', flux_);
    } else if (pourcent / 10 != dernierPourcent_ / 10 || (faites >= total && pourcent != dernierPourcent_)) {
        std::fprintf(flux_, "Progression : %d %% (%d/%d blocs, %d dalles écrites)\n", pourcent, faites, total, ecrites);
    }
    dernierPourcent_ = pourcent;
    std::fflush(flux_);
}
