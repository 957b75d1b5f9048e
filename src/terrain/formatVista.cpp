#include "formatVista.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/fichiers.h"
#include "runtime/erreurs.h"

namespace {
// Every way a row can be damaged ends the read with this assertion.
[[noreturn]] void LigneEndommagee() { EchecAssertion("Ligne sans 258 colonnes", "formatVista", 111); }
}  // namespace

int DecompresserLigne(const uint8_t* Paquets, uint8_t* Octets, int L) {
    if (L <= 0 || L > TailleTamponLigne) LigneEndommagee();
    const uint8_t* p = Paquets;
    const uint8_t* const fin = Paquets + L;
    uint8_t* w = Octets;
    uint8_t* const limite = Octets + TailleTamponLigne;
    // The loop runs while a control byte remains; each packet checks its own bytes before copying them.
    while (p < fin) {
        const unsigned c = *p;
        if (c >= 0x80) {
            const size_t n = 257 - c;
            if (fin - p < 2 || static_cast<size_t>(limite - w) < n) LigneEndommagee();
            std::memset(w, p[1], n);
            w += n;
            p += 2;
        } else {
            const size_t n = c + 1;
            if (static_cast<size_t>(fin - p) < n + 1 || static_cast<size_t>(limite - w) < n) LigneEndommagee();
            std::memcpy(w, p + 1, n);
            w += n;
            p += n + 1;
        }
    }
    return static_cast<int>(w - Octets);
}

int DecoderEcarts(const uint8_t* Octets, uint16_t* Valeurs, int D) {
    if (D < 2 || D > TailleTamponLigne) LigneEndommagee();
    unsigned v = (unsigned{Octets[0]} << 8) | Octets[1];
    Valeurs[0] = static_cast<uint16_t>(v);
    const uint8_t* p = Octets + 2;
    const uint8_t* const fin = Octets + D;
    int n = 1;
    // At most 257 further values fit the row; a byte left after them is a 259th value.
    while (p < fin && n < CoteGrilleFichier) {
        const uint8_t b = *p++;
        if (b == 0x80) {
            if (fin - p < 2) LigneEndommagee();
            v = (unsigned{p[0]} << 8) | p[1];
            p += 2;
        } else {
            v += static_cast<unsigned>(static_cast<int8_t>(b));
        }
        Valeurs[n++] = static_cast<uint16_t>(v);
    }
    if (p < fin) LigneEndommagee();
    return n;
}

void LireDalle(const std::string& NomFichier, std::span<uint16_t, 258 * 258> Grille) {
    const std::vector<uint8_t> fichier = LireFichier(NomFichier);
    // The packets are decoded where they lie in the file's contents; the decoded bytes go to one work
    // buffer that serves every row.
    const std::unique_ptr<uint8_t[]> octets(new uint8_t[TailleTamponLigne]);
    const uint8_t* const debut = fichier.data();
    const size_t taille = fichier.size();
    size_t position = TailleEnteteDalle;
    for (int j = 0; j < CoteGrilleFichier; ++j) {
        if (taille < position || taille - position < 2) LigneEndommagee();
        const size_t L = (size_t{debut[position]} << 8) | debut[position + 1];
        position += 2;
        if (L > static_cast<size_t>(TailleTamponLigne) || taille - position < L) LigneEndommagee();
        const int D = DecompresserLigne(debut + position, octets.get(), static_cast<int>(L));
        position += L;
        const int n = DecoderEcarts(octets.get(), Grille.data() + size_t(j) * CoteGrilleFichier, D);
        if (n != CoteGrilleFichier) LigneEndommagee();
    }
}
