// The command line of the country builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source.h"
#include "systemes.h"

struct OptionsPays {
    std::string Source, Destination;
    int32_t Pas = 0;
    std::string Prefixe;
    SystemeCible Systeme = SystemeNomme("LAMB2E");
    std::string Nom;  // the country's name in its file; the prefix when not given
    bool Ecraser = false;
    Reechantillonnage Echantillonnage = Reechantillonnage::Bilineaire;
    Precision Transformation = Precision::Exacte;
    bool Aide = false;
};

// The usage text.
std::string TexteUsage();

// Reads the arguments that follow the program's name; an option's value follows it as the next argument or
// after "=" ("--pas 50" or "--pas=50"). Raises an Erreur for an unknown option, a missing or malformed
// value, a value given to an option that takes none, a missing SOURCE or DESTINATION, a prefix unfit for
// file names.
OptionsPays AnalyserOptions(const std::vector<std::string>& arguments);
