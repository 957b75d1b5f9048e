#include "formatVista.h"

#include <cstring>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/fichiers.h"
#include "runtime/erreurs.h"

namespace {
// Every way a row can be damaged ends the read with this assertion.
[[noreturn]] void LigneEndommagee() { EchecAssertion("Ligne sans 258 colonnes", "formatVista", 111); }
}  // namespace

namespace {
// Short copies and fills in 16-byte steps: the packets are at most 129 bytes, where the string
// instructions that the compiler would choose start too slowly.
inline void CopierCourt(uint8_t* w, const uint8_t* p, size_t n) {
    for (; n >= 16; n -= 16, w += 16, p += 16) std::memcpy(w, p, 16);
    for (; n > 0; --n) *w++ = *p++;
}
inline void RemplirCourt(uint8_t* w, uint8_t octet, size_t n) {
    uint8_t bloc[16];
    std::memset(bloc, octet, 16);
    for (; n >= 16; n -= 16, w += 16) std::memcpy(w, bloc, 16);
    for (; n > 0; --n) *w++ = octet;
}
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
            RemplirCourt(w, p[1], n);
            w += n;
            p += 2;
        } else {
            const size_t n = c + 1;
            if (static_cast<size_t>(fin - p) < n + 1 || static_cast<size_t>(limite - w) < n) LigneEndommagee();
            CopierCourt(w, p + 1, n);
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
    // One item, bounds checked: at most 257 further values fit the row.
    auto item = [&] {
        const uint8_t b = *p++;
        if (b == 0x80) {
            if (fin - p < 2) LigneEndommagee();
            v = (unsigned{p[0]} << 8) | p[1];
            p += 2;
        } else {
            v += static_cast<unsigned>(static_cast<int8_t>(b));
        }
        Valeurs[n++] = static_cast<uint16_t>(v);
    };
#ifdef __SSE2__
    // Sixteen one-byte differences at a time while both the bytes and the row have room for them:
    // sign-extended to 16 bits and summed as a prefix, which wraps modulo 65536 like the additions.
    const __m128i echappement = _mm_set1_epi8(static_cast<char>(0x80));
    while (fin - p >= 16 && n <= CoteGrilleFichier - 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int echappements = _mm_movemask_epi8(_mm_cmpeq_epi8(b, echappement));
        if (echappements != 0) {
            // Up to and including the first 0x80 item, one item at a time.
            for (int t = __builtin_ctz(static_cast<unsigned>(echappements)); t >= 0; --t) item();
            continue;
        }
        __m128i bas = _mm_srai_epi16(_mm_unpacklo_epi8(b, b), 8);
        __m128i haut = _mm_srai_epi16(_mm_unpackhi_epi8(b, b), 8);
        bas = _mm_add_epi16(bas, _mm_slli_si128(bas, 2));
        haut = _mm_add_epi16(haut, _mm_slli_si128(haut, 2));
        bas = _mm_add_epi16(bas, _mm_slli_si128(bas, 4));
        haut = _mm_add_epi16(haut, _mm_slli_si128(haut, 4));
        bas = _mm_add_epi16(bas, _mm_slli_si128(bas, 8));
        haut = _mm_add_epi16(haut, _mm_slli_si128(haut, 8));
        bas = _mm_add_epi16(bas, _mm_set1_epi16(static_cast<short>(v)));
        const int dernierBas = _mm_extract_epi16(bas, 7);
        haut = _mm_add_epi16(haut, _mm_set1_epi16(static_cast<short>(dernierBas)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Valeurs + n), bas);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Valeurs + n + 8), haut);
        v = static_cast<unsigned>(_mm_extract_epi16(haut, 7));
        p += 16;
        n += 16;
    }
#endif
    while (p < fin && n < CoteGrilleFichier) item();
    // A byte left once the row is full is a 259th value.
    if (p < fin) LigneEndommagee();
    return n;
}

void DecoderDalle(std::span<const uint8_t> Octets, GrilleFichier Grille) {
    // The packets are decoded where they lie in the file's contents; the decoded bytes go to one work
    // buffer that serves every row.
    const std::unique_ptr<uint8_t[]> octets(new uint8_t[TailleTamponLigne]);
    const uint8_t* const debut = Octets.data();
    const size_t taille = Octets.size();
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

void LireDalle(const std::string& NomFichier, GrilleFichier Grille) {
    // Never more than the header and 258 row records of the largest size: the bytes after them are ignored.
    const std::vector<uint8_t> fichier =
        LireDebutFichier(NomFichier, TailleEnteteDalle + size_t{CoteGrilleFichier} * (2 + TailleTamponLigne));
    DecoderDalle(fichier, Grille);
}
