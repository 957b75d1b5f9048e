// Writes the seed corpora of the fuzz targets into DOSSIER/<target>/: valid tiles and country files made
// by the writers, a sample cave list, registry data and conversion strings.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dalle/ecriture_dalle.h"

namespace fs = std::filesystem;

namespace {
void Ecrire(const fs::path& dossier, const std::string& nom, const std::vector<uint8_t>& octets) {
    fs::create_directories(dossier);
    EcrireFichier((dossier / nom).string(), octets);
}
void Ecrire(const fs::path& dossier, const std::string& nom, const std::string& texte) {
    Ecrire(dossier, nom, std::vector<uint8_t>(texte.begin(), texte.end()));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    fs::path racine = argv[1];

    static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> grille;
    for (int j = 0; j < CoteGrilleFichier; ++j)
        for (int i = 0; i < CoteGrilleFichier; ++i)
            grille[j * CoteGrilleFichier + i] = static_cast<uint16_t>(400 + 80 * std::sin(i / 17.0) + 60 * std::cos(j / 23.0) + (i * j) % 7);
    Ecrire(racine / "dalle", "relief.dem", EncoderDalle(grille));
    grille.fill(1000);
    Ecrire(racine / "dalle", "plat.dem", EncoderDalle(grille));
    grille[5] = 60000;
    grille[6] = 3;
    Ecrire(racine / "dalle", "sauts.dem", EncoderDalle(grille));

    DescriptionPays pays;
    pays.XMin = 850000;
    pays.YMin = 2450000;
    pays.XMax = 910000;
    pays.YMax = 2600000;
    Ecrire(racine / "pays", "lux.ctp", EncoderFichierPays(pays));
    pays.Excentricite = "abc";
    pays.Pas = 1;
    Ecrire(racine / "pays", "pas1.ctp", EncoderFichierPays(pays));

    Ecrire(racine / "liste", "grottes.txt",
           std::string("Gouffre A\t612,5\t345\t850\r\nTrou, le\t700\t400\t12\t5e\r\nAven\t1\t2\r\n3\t4\r\n\r\n"));
    Ecrire(racine / "catalogue", "valeurs.txt",
           std::string("!DEM=Lambert II,4,NTF,-1,6378249.2,6356515.00,46.8d,45.9d,47.7d,2.3d,600000,2200000\n"
                       "WGS84\tWGS 84 (GPS),0,EPSG:4326\nLAMB93\tLambert 93,4,EPSG:2154\nX\tsans virgule\nY\t,\n"
                       "Z\tmot,7,reste"));
    Ecrire(racine / "convertisseur", "definition.txt",
           std::string("!DEM=Lambert II étendu,4,NTF,-1,6378249.2,6356515.00,46.8d,45.898918889d,47.696014444d,"
                       "2.337229167d,600000,2200000"));
    Ecrire(racine / "convertisseur", "nom.txt", std::string("LAMB93"));
    return 0;
}
