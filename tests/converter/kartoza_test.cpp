/*
 * Writes list files into a test's own folder and gets reference conversions by piping one point
 * through cs2cs, once Cs2csPresent has found that program on PATH.
 */
#include "kartoza_test.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kartoza_test {

std::string RegistrePropre::EcrireListe(const std::string& contenu, const std::string& nom) const {
    std::string chemin = Chemin(nom);
    // The name is UTF-8 on every system.
    std::ofstream(std::filesystem::path(std::u8string(chemin.begin(), chemin.end())), std::ios::binary) << contenu;
    return chemin;
}

bool Cs2csPresent() {
    const char* chemins = std::getenv("PATH");
    if (chemins == nullptr) return false;
    std::stringstream liste(chemins);
    std::string dossier;
    // Empty PATH entries are skipped; otherwise the test would look for cs2cs in the current
    // folder.
    while (std::getline(liste, dossier, ':'))
        if (!dossier.empty() && std::filesystem::exists(std::filesystem::path(dossier) / "cs2cs")) return true;
    return false;
}

std::optional<std::pair<double, double>> Cs2cs(const std::string& source, const std::string& destination, double x,
                                               double y) {
    if (!Cs2csPresent()) return std::nullopt;
    char commande[512];
    // The doubled percent sign survives snprintf as a single one, so cs2cs receives %.12f as its
    // own output format.
    std::snprintf(commande, sizeof commande, "echo '%.10f %.10f' | cs2cs -f %%.12f %s %s", x, y, source.c_str(),
                  destination.c_str());
    FILE* sortie = popen(commande, "r");
    if (sortie == nullptr) return std::nullopt;
    double a = 0, b = 0;
    int lus = std::fscanf(sortie, "%lf %lf", &a, &b);
    pclose(sortie);
    // Output that doesn't start with two numbers, such as an error mark, counts as no answer.
    if (lus != 2) return std::nullopt;
    return std::make_pair(a, b);
}

}  // namespace kartoza_test
