// Tile files of unknown origin: the decoder of every instruction set must fail cleanly, never read or write
// out of bounds, and give what the format's rules give when followed one byte at a time; the tile built from
// the same bytes must hold those values or be a failed tile whose cells name the file.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "runtime/erreurs.h"
#include "terrain/formatVista.h"
#include "terrain/terrain_model.h"

namespace {
// The format's rules one byte at a time, without any of the decoder's shortcuts: false for a damaged tile.
bool DecoderPasAPas(const uint8_t* d, size_t taille, std::vector<uint16_t>& grille) {
    size_t position = TailleEnteteDalle;
    std::vector<uint8_t> octets;
    for (int j = 0; j < CoteGrilleFichier; ++j) {
        if (taille < position || taille - position < 2) return false;
        const size_t L = size_t{d[position]} << 8 | d[position + 1];
        position += 2;
        if (L == 0 || L > TailleTamponLigne || taille - position < L) return false;
        octets.clear();
        for (size_t p = 0; p < L;) {
            const unsigned c = d[position + p];
            if (c >= 0x80) {
                if (p + 2 > L) return false;
                octets.insert(octets.end(), 257 - c, d[position + p + 1]);
                p += 2;
            } else {
                if (p + c + 2 > L) return false;
                octets.insert(octets.end(), d + position + p + 1, d + position + p + c + 2);
                p += c + 2;
            }
            if (octets.size() > TailleTamponLigne) return false;
        }
        position += L;
        if (octets.size() < 2) return false;
        unsigned v = unsigned{octets[0]} << 8 | octets[1];
        int n = 0;
        grille[size_t(j) * CoteGrilleFichier + n++] = static_cast<uint16_t>(v);
        for (size_t q = 2; q < octets.size();) {
            if (n == CoteGrilleFichier) return false;
            const uint8_t b = octets[q++];
            if (b == 0x80) {
                if (q + 2 > octets.size()) return false;
                v = unsigned{octets[q]} << 8 | octets[q + 1];
                q += 2;
            } else {
                v = (v + static_cast<unsigned>(static_cast<int8_t>(b))) & 0xFFFF;
            }
            grille[size_t(j) * CoteGrilleFichier + n++] = static_cast<uint16_t>(v);
        }
        if (n != CoteGrilleFichier) return false;
    }
    return true;
}

template <typename Grille>
bool Decoder(std::span<const uint8_t> octets, Grille grille) {
    try {
        DecoderDalle(octets, grille);
        return true;
    } catch (const Erreur&) {
        return false;
    }
}

// The checks of one input with the decoder of the instruction set in use.
void Verifier(const uint8_t* donnees, size_t taille, const std::vector<uint16_t>& reference, bool valide) {
    static std::array<uint16_t, CoteGrilleFichier * CoteGrilleFichier> grille;
    static std::array<uint16_t, CoteCarre * CoteCarre> carre;
    const std::span<const uint8_t> octets(donnees, taille);
    // Into both destinations: the whole grid, and the values that a tile keeps.
    if (Decoder(octets, GrilleFichier(grille)) != valide || Decoder(octets, ValeursCarre(carre)) != valide) std::abort();

    static const std::string nom = "TAA01.dem";
    const TCarre tuile(octets, nom);
    if (static_cast<bool>(tuile.Valeurs) != valide) std::abort();
    // Cells at the corners, and one chosen by the input's first bytes, indexes outside the tile included.
    const int32_t I = taille > 1 ? int32_t{donnees[0]} - 2 : 0, J = taille > 1 ? int32_t{donnees[1]} - 2 : 0;
    const std::array<std::array<int32_t, 2>, 5> cellules{{{0, 0}, {255, 0}, {0, 255}, {255, 255}, {I, J}}};
    for (const auto& [i, j] : cellules) {
        const int64_t k = int64_t{j} * CoteCarre + i;
        const bool dedans = k >= 0 && k < CoteCarre * CoteCarre;
        try {
            const int32_t valeur = tuile.Cellule(i, j);
            if (!valide || !dedans || valeur != reference[size_t(k / CoteCarre) * CoteGrilleFichier + k % CoteCarre])
                std::abort();
        } catch (const Erreur& erreur) {
            if (dedans && (valide || erreur.what() != "Fichier d'altitude illisible : " + nom)) std::abort();
        }
    }

    if (!valide) return;
    for (int j = 0; j < CoteGrilleFichier; ++j)
        for (int i = 0; i < CoteGrilleFichier; ++i) {
            const uint16_t attendu = reference[size_t(j) * CoteGrilleFichier + i];
            if (grille[size_t(j) * CoteGrilleFichier + i] != attendu) std::abort();
            if (i < CoteCarre && j < CoteCarre && carre[size_t(j) * CoteCarre + i] != attendu) std::abort();
        }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static std::vector<uint16_t> reference(CoteGrilleFichier * CoteGrilleFichier);
    static const std::vector<JeuInstructions> jeux = JeuxDisponibles();
    const bool valide = DecoderPasAPas(donnees, taille, reference);
    // Every instruction set the processor has, in turn.
    for (JeuInstructions jeu : jeux) {
        ChoisirJeu(jeu);
        Verifier(donnees, taille, reference, valide);
    }
    return 0;
}
