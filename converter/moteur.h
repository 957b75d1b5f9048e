// Point conversions between the library's systems and the model's own, on PROJ, with the transformation
// of each pair of systems made once and kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "systemes.h"

namespace convertisseur {

class Moteur {
public:
    Moteur();
    ~Moteur();
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    // Checks that PROJ knows the system's CRS and that its kind matches the type digit (0 geographic with
    // latitude and longitude axes, any other digit projected with easting and northing); raises Erreur.
    void VerifierSysteme(const SystemeListe& systeme);

    // Replaces the table of named systems and forgets every transformation made so far.
    void ChargerTable(std::vector<SystemeListe> systemes);

    // Converts the point (first coordinate latitude or X, second longitude or Y) between two systems, each
    // named by its catalogue name or by a whole definition string; raises Erreur when anything fails.
    std::pair<double, double> Convertir(double premiere, double seconde, const std::string& source,
                                        int32_t uniteSource, int32_t origineSource, const std::string& destination,
                                        int32_t uniteDestination, int32_t origineDestination);

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};

// The single engine of the loaded library.
Moteur& MoteurBibliotheque();

}  // namespace convertisseur
