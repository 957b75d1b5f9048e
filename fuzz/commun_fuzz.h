// What several fuzz targets share without Qt: the tests' temporary folder, removed at exit, and the conversion
// library's entry points, compiled into the target from the library's own source and set up on its list
// of systems with a registry of their own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "coordinates/kartoza_api.h"
#include "dossier_temporaire.h"

#ifdef KARTOZA_LISTE
#include "systemes.h"
#include "platform/fichiers.h"

// Points the registry at the folder, writes the library's list of systems there and loads it, as the
// program does at start; gives the systems' names in the list's order.
inline std::vector<std::string> PreparerConvertisseur(const std::filesystem::path& registre) {
    if (setenv("XDG_CONFIG_HOME", registre.c_str(), 1) != 0) std::abort();
    if (InitRegistre("fuzz", KARTOZA_LISTE) != 0 || ChargeRegistre("fuzz") != 0) std::abort();
    const std::vector<uint8_t> octets = LireFichier(KARTOZA_LISTE, 1 << 20);
    std::vector<std::string> noms;
    for (const convertisseur::SystemeListe& systeme :
         convertisseur::LireListe(std::string(octets.begin(), octets.end())))
        noms.push_back(systeme.Nom);
    return noms;
}
#endif
