// Test helper: ASCII grids (.asc) written by code, as agencies ship their elevation tiles.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// An ASCII grid (.asc) as agencies ship their tiles: no coordinate system beside it, NODATA_value -99999,
// ncols x nrows values of relief(x, y) at the cell centres (NaN: no data), printed with decimals when
// decimales is set, as whole numbers otherwise.
inline void EcrireGrilleAscii(const std::filesystem::path& chemin, double xGauche, double yBas, double pas, int ncols,
                              int nrows, const std::function<double(double x, double y)>& relief, bool decimales = true) {
    std::string texte = "ncols " + std::to_string(ncols) + "\nnrows " + std::to_string(nrows) + "\nxllcorner " +
                        std::to_string(xGauche) + "\nyllcorner " + std::to_string(yBas) + "\ncellsize " +
                        std::to_string(pas) + "\nNODATA_value -99999\n";
    char nombre[32];
    for (int l = 0; l < nrows; ++l) {
        for (int p = 0; p < ncols; ++p) {
            const double z = relief(xGauche + (p + 0.5) * pas, yBas + (nrows - l - 0.5) * pas);
            if (std::isnan(z)) std::snprintf(nombre, sizeof nombre, " -99999");
            else std::snprintf(nombre, sizeof nombre, decimales ? " %.2f" : " %.0f", z);
            texte += nombre + (p == 0);
        }
        texte += '\n';
    }
#ifdef _WIN32
    std::FILE* f = _wfopen(chemin.wstring().c_str(), L"wb");  // any name, accents included
#else
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
#endif
    if (!f || std::fwrite(texte.data(), 1, texte.size(), f) != texte.size() || std::fclose(f) != 0)
        throw std::runtime_error("écriture de la grille ASCII");
}
