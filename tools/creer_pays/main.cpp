// creer_pays: makes a country (country file and elevation tiles) from an elevation model that GDAL reads.
// Exit status: 0 on success, 2 for a command line it can't use, 1 when making the country fails.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "creation.h"
#include "progression.h"
#include "runtime/texte.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "platform/windows/large.h"

// The arguments as UTF-8, whatever the system's code page: Windows hands main() its narrow code page,
// which loses the characters of a path that the code page lacks.
std::vector<std::string> Arguments(int, char**) {
    int n = 0;
    LPWSTR* larges = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> arguments;
    for (int k = 1; larges && k < n; ++k) arguments.push_back(DepuisLarge(larges[k]));
    LocalFree(larges);
    return arguments;
}
#else
std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = Arguments(argc, argv);
    if (arguments.empty()) {
        std::fputs(TexteUsage().c_str(), stderr);
        return 2;
    }
    OptionsPays options;
    try {
        options = AnalyserOptions(arguments);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "creer_pays : %s\n", e.what());
        return 2;
    }
    if (options.Aide) {
        std::fputs(TexteUsage().c_str(), stdout);
        return 0;
    }
    if (options.Decrire) {
        try {
            std::fputs(DecrireSources(options).c_str(), stdout);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "creer_pays : %s\n", e.what());
            return 1;
        }
    }
    try {
        if (const std::string avertissement = AvertissementEllipsoide(options.Systeme); !avertissement.empty())
            std::fprintf(stderr, "creer_pays : %s\n", avertissement.c_str());
        const auto debut = std::chrono::steady_clock::now();
        BarreProgression barre(stderr);
        const BilanPays bilan = CreerPays(options, [&](int faites, int total, int ecrites) {
            if (options.Suivi) {
                std::printf("progression\t%d\t%d\t%d\n", faites, total, ecrites);
                std::fflush(stdout);
            } else {
                barre(faites, total, ecrites);
            }
        });
        const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        const GrillePays& g = bilan.Grille;
        std::printf("Pays créé : %s\n", bilan.FichierPays.c_str());
        std::printf("Emprise : X de %d à %d, Y de %d à %d, pas de %d m (%d × %d points)\n", g.XMin, g.XMax, g.YMin,
                    g.YMax, g.Pas, g.NbPointsX, g.NbPointsY);
        std::printf("Dalles : %s sur une grille de %d × %d (%.1f s)\n",
                    Compte(bilan.DallesEcrites, "écrite", "écrites").c_str(), g.NbColonnes, g.NbLignes, secondes);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "creer_pays : %s\n", e.what());
        return 1;
    }
}
