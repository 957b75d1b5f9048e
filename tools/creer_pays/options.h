// The command line of the country builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "systemes.h"

struct OptionsPays {
    std::string Source, Destination;
    int32_t Pas = 0;
    std::string Prefixe;
    SystemeCible Systeme = SystemeNomme("LAMB2E");
    std::string Nom;  // the country's name in its file; the prefix when not given
    bool Ecraser = false;
    bool Aide = false;
};

// The usage text.
std::string TexteUsage();

// Reads the arguments that follow the program's name. Raises an Erreur for an unknown option, a missing
// or malformed value, a missing SOURCE or DESTINATION, a prefix unfit for file names.
OptionsPays AnalyserOptions(const std::vector<std::string>& arguments);
