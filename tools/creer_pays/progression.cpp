/*
 * Shows each call's counts on the stream, keeping only the last percentage between calls, which
 * decides whether a line is due when there is no terminal.
 */
#include "progression.h"

#include <string>

#include "runtime/texte.h"

#include <unistd.h>

BarreProgression::BarreProgression(std::FILE* flux) : flux_(flux), terminal_(isatty(fileno(flux)) == 1) {}

void BarreProgression::operator()(int faites, int total, int ecrites) {
    if (total <= 0) return;
    const int pourcent = static_cast<int>(int64_t{faites} * 100 / total);
    if (terminal_) {
        constexpr int largeur = 24;  // the whole line within 80 columns, up to 32000 blocks
        // With 16000 blocks of 32000, 12 of the 24 places are filled. faites mustn't exceed total,
        // or the number of dots would be negative.
        const int plein = static_cast<int>(int64_t{faites} * largeur / total);
        std::fprintf(flux_, "\r[%s%s] %3d %% (%d/%s, %s)", std::string(plein, '#').c_str(),
                     std::string(largeur - plein, '.').c_str(), pourcent, faites, Compte(total, "bloc", "blocs").c_str(),
                     Compte(ecrites, "dalle écrite", "dalles écrites").c_str());
        if (faites >= total) std::fputc('\n', flux_);
    } else if (pourcent / 10 != dernierPourcent_ / 10 || (faites >= total && pourcent != dernierPourcent_)) {
        // Going from 19 to 20 % prints, from 20 to 29 % doesn't; nothing appears below 10 %, since
        // -1 / 10 is 0.
        std::fprintf(flux_, "Progression : %d %% (%d/%s, %s)\n", pourcent, faites, Compte(total, "bloc", "blocs").c_str(),
                     Compte(ecrites, "dalle écrite", "dalles écrites").c_str());
    }
    dernierPourcent_ = pourcent;
    std::fflush(flux_);
}
