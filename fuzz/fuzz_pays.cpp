// Hand-edited country files: construction and the definition string must fail with a message, never crash;
// whatever they give, the tile scan and the lookups run on a small fixed tile tree at points chosen by the
// input. The input is the country file, then (when it has 33 bytes or more) three 11-byte point records.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "commun_fuzz.h"
#include "runtime/erreurs.h"
#include "terrain/terrain_model.h"
#include "dalle/ecriture_dalle.h"

namespace fs = std::filesystem;

namespace {
constexpr size_t TaillePoint = 11, NbPoints = 3;

// Prefix "T", tiles for a country of 3 x 2 tiles from (0, 0) at a 10 m step (see graines_fuzz.cpp): files at
// the top, in sub-folders and in a hidden folder, a damaged file, a folder named like a tile, and names that
// stand outside the grid or hold a character outside ASCII.
struct Arbre {
    DossierTemporaire dossier{"fuzz_pays"};
    Arbre() {
        const fs::path racine = dossier.Chemin();
        fs::create_directories(racine / "sous" / "profond");
        fs::create_directories(racine / ".cache");
        fs::create_directories(racine / "TAC02.dem");
        static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> valeurs;
        auto dalle = [&](const fs::path& chemin, int base) {
            // Blocks of 16 x 16 equal values keep the files small and the decoding fast.
            for (int j = 0; j < CoteGrilleFichier; ++j)
                for (int i = 0; i < CoteGrilleFichier; ++i)
                    valeurs[j * CoteGrilleFichier + i] = static_cast<uint16_t>(base + (i / 16) * 7 + (j / 16) * 3);
            EcrireFichier(chemin.string(), EncoderDalle(valeurs));
        };
        dalle(racine / "TAA01.dem", 100);
        dalle(racine / "sous" / "TAC01.dem", 300);
        dalle(racine / "sous" / "profond" / "taa02.dem", 500);
        dalle(racine / ".cache" / "TAB02.dem", 700);
        dalle(racine / "TAZ01.dem", 900);
        dalle(racine / "TBA99.dem", 1100);
        dalle(racine / "T\xc3\x89" "A01.dem", 1300);
        std::vector<uint8_t> abimee = EncoderDalle(valeurs);
        abimee.resize(abimee.size() / 2);
        EcrireFichier((racine / "TAB01.dem").string(), abimee);
    }
};

struct Point {
    double X, Y;
};

// A record: two 32-bit integers A and B, the fractions FX and FY (256ths) and a kind. Kind 0
// takes A and B as coordinates, kind 1 as the bits of two floats (infinities, NaN, huge values), the others
// as grid coordinates from the extent's south-west corner, 300 points before it to 1700 after.
Point LirePoint(const uint8_t* octets, const TPays& pays) {
    int32_t a, b;
    std::memcpy(&a, octets, 4);
    std::memcpy(&b, octets + 4, 4);
    const double fx = octets[8] / 256.0, fy = octets[9] / 256.0;
    switch (octets[10] % 8) {
        case 0:
            return {a + fx, b + fy};
        case 1: {
            float x, y;
            std::memcpy(&x, &a, 4);
            std::memcpy(&y, &b, 4);
            return {x, y};
        }
        default:
            return {pays.XMin + (a % 2000 - 300 + fx) * pays.Pas, pays.YMin + (b % 2000 - 300 + fy) * pays.Pas};
    }
}

bool Altitude(TPays& pays, int32_t mode, double gx, double gy, int32_t& altitude) {
    try {
        altitude = pays.Altitude(mode, gx, gy);
        return true;
    } catch (const Erreur&) {
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static Arbre arbre;
    const size_t points = taille >= TaillePoint * NbPoints ? TaillePoint * NbPoints : 0;
    try {
        TPays pays(std::span<const uint8_t>(donnees, taille - points));
        try {
            (void)pays.Definition();
        } catch (const Erreur&) {
        }
        pays.DossierDalles = arbre.dossier.Chemin().string();
        pays.ChercherDalles();
        for (size_t p = taille - points; p < taille; p += TaillePoint) {
            const Point point = LirePoint(donnees + p, pays);
            (void)pays.HorsPays(point.X, point.Y);
            double gx, gy;
            pays.VersGrille(point.X, point.Y, gx, gy);
            int32_t proche = 0, bilineaire = 0;
            const bool procheConnu = Altitude(pays, 1, gx, gy, proche);
            const bool bilineaireConnu = Altitude(pays, 2, gx, gy, bilineaire);
            if (procheConnu && (proche < 0 || proche > 65535)) __builtin_trap();
            if (bilineaireConnu && (bilineaire < 0 || bilineaire > 65535)) __builtin_trap();
            // On a whole grid point the interpolation is the point's own value.
            if (procheConnu && bilineaireConnu && gx == std::floor(gx) && gy == std::floor(gy) && proche != bilineaire)
                __builtin_trap();
        }
    } catch (const Erreur&) {
    }
    return 0;
}
