// Writes the sources of the country builder's benchmark: N x N ASCII grids (.asc) of 1000 x 1000 points at
// 25 m in Lambert 93, as agencies ship them (no coordinate system beside them, -99999 for no data), from a
// synthetic relief with a lake and a stretch of sea without data.
//   grilles_ascii DOSSIER [N]   (N = 10 by default: 100 files, 250 km square)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "grille_ascii.h"

namespace {

constexpr double X0 = 600000, Y0 = 6500000, Pas = 25;
constexpr int Points = 1000;

double Relief(double x, double y) {
    const double u = (x - X0) / 1000, v = (y - Y0) / 1000;  // km
    if (u + v < 25) return std::nan("");                     // the sea, in one corner
    if (std::hypot(u - 130, v - 170) < 4) return std::nan("");  // a lake
    return 200 + 900 * std::exp(-((u - 160) * (u - 160) + (v - 90) * (v - 90)) / 5000) +
           120 * std::sin(u / 3.7) * std::cos(v / 5.3) + 25 * std::sin(u * 1.9 + v * 1.3) + 2 * v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : grilles_ascii DOSSIER [N]\n");
        return 2;
    }
    const std::filesystem::path dossier(argv[1]);
    const int n = argc > 2 ? std::atoi(argv[2]) : 10;
    std::filesystem::create_directories(dossier);
    for (int colonne = 0; colonne < n; ++colonne)
        for (int ligne = 0; ligne < n; ++ligne) {
            char nom[64];
            std::snprintf(nom, sizeof nom, "mnt_25m_%04d_%04d.asc", int(X0 / 1000) + colonne * 25,
                          int(Y0 / 1000) + (ligne + 1) * 25);
            EcrireGrilleAscii(dossier / nom, X0 + colonne * Points * Pas, Y0 + ligne * Points * Pas, Pas, Points,
                              Points, Relief);
        }
    return 0;
}
