// The command line of the country builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "source.h"
#include "systemes.h"

// The error allowed by "--precision rapide", metres: on the demo country it changes the rounding of about
// one point in a thousand, in a quarter of the exact transformation's time.
inline constexpr double EcartRapide = 0.1;

struct OptionsPays {
    std::vector<std::string> Sources;  // files or folders, mosaicked
    std::string Destination;
    std::string SystemeSource;  // of the sources that carry no system: an EPSG code or a --systeme name
    int32_t Pas = 0;
    std::string Prefixe;
    SystemeCible Systeme = SystemeNomme("LAMB2E");
    std::string Nom;  // the country's name in its file; the prefix when not given
    bool Ecraser = false;
    Reechantillonnage Echantillonnage = Reechantillonnage::Bilineaire;
    double EcartPosition = 0;  // largest error on where the source is read, metres; 0: exact at every point
    bool Aide = false;
    // Describes the sources (and the grid, when --pas is given) in lines for a program to read, and makes
    // nothing; every argument is then a source.
    bool Decrire = false;
    // Progress as a line "progression", blocks done, blocks in all, tiles written (TAB-separated) on the
    // standard output after every window of tiles, for a program that shows it.
    bool Suivi = false;
};

// The usage text.
std::string TexteUsage();

// Reads the arguments that follow the program's name; an option's value follows it as the next argument or
// after "=" ("--pas 50" or "--pas=50"). Raises an Erreur for an unknown option, a missing or malformed
// value, a value given to an option that takes none, a missing SOURCE or DESTINATION, a prefix unfit for
// file names, a UTM target (the country file can only describe a Lambert conformal conic).
OptionsPays AnalyserOptions(const std::vector<std::string>& arguments);
