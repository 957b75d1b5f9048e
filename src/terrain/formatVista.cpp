#include "formatVista.h"

#include <algorithm>
#include <cstring>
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
// The decoded bytes that a store may write past the last decoded byte: the fast path stores whole 16-byte
// blocks, up to 144 bytes for the longest repetition.
constexpr int MargeEcriture = 144;
// The bytes after a control byte that the fast path loads, whatever the packet needs of them.
constexpr int Lecture = 32;

// Copies the n bytes (at most 32) from p to q, reading none beyond them: two overlapping copies of a
// power of two each, where the library's copy would start slowly.
inline void CopierQueue(uint8_t* q, const uint8_t* p, size_t n) {
    auto deux = [&](auto bloc) {
        constexpr size_t t = sizeof bloc;
        std::memcpy(&bloc, p, t);
        std::memcpy(q, &bloc, t);
        std::memcpy(&bloc, p + n - t, t);
        std::memcpy(q + n - t, &bloc, t);
    };
    if (n >= 16) {
        struct B16 { uint64_t a, b; };
        deux(B16{});
    } else if (n >= 8) {
        deux(uint64_t{});
    } else if (n >= 4) {
        deux(uint32_t{});
    } else {
        for (size_t i = 0; i < n; ++i) q[i] = p[i];
    }
}

// Expands the packets [p, fin) into Octets, whose room is place bytes (at least 65001); the decoded bytes
// may not pass 65001. Real terrain is made of many short packets, so the packets are written in whole 16-byte
// blocks rather than to their exact length: a literal of at most 32 bytes as the 32 bytes after its control
// byte, a repetition as blocks of its byte. While more than 32 bytes of the row remain and the decoded bytes
// are far from their limit, those loads and stores are in bounds whatever the packet, so only a longer
// literal is checked; the last 32 bytes of the row are then decoded from a padded copy, every packet checked.
int Decompresser(const uint8_t* p, const uint8_t* fin, uint8_t* Octets, size_t place) {
    uint8_t* w = Octets;
    uint8_t* const limite = Octets + TailleTamponLigne;
    // Below it, the longest packet fits the decoded bytes' limit and its stores fit the room.
    const uint8_t* const bord = std::min(limite - 129, Octets + place - MargeEcriture);
    // One packet; verifie checks that its bytes lie within the row and its output within the limit.
    auto paquet = [&](bool verifie) {
        const unsigned c = p[0];
        if (c >= 0x80) {
            const size_t n = 257 - c;
            if (verifie && (fin - p < 2 || static_cast<size_t>(limite - w) < n)) LigneEndommagee();
            if (w <= bord) {
                uint8_t bloc[16];
                std::memset(bloc, p[1], sizeof bloc);
                std::memcpy(w, bloc, sizeof bloc);
                std::memcpy(w + 16, bloc, sizeof bloc);
                for (size_t k = 32; k < n; k += sizeof bloc) std::memcpy(w + k, bloc, sizeof bloc);
            } else {
                std::memset(w, p[1], n);
            }
            w += n;
            p += 2;
        } else {
            const size_t n = c + 1;
            if ((verifie || n > static_cast<size_t>(Lecture)) &&
                (static_cast<size_t>(fin - p) < n + 1 || static_cast<size_t>(limite - w) < n))
                LigneEndommagee();
            if (w <= bord && n <= static_cast<size_t>(Lecture)) {
                std::memcpy(w, p + 1, Lecture);
            } else {
                std::memcpy(w, p + 1, n);
            }
            w += n;
            p += n + 1;
        }
    };
    while (fin - p > Lecture && w <= bord) paquet(false);
    while (fin - p > Lecture) paquet(true);
    if (p < fin) {
        uint8_t queue[2 * Lecture + 1] = {};
        const size_t reste = static_cast<size_t>(fin - p);
        CopierQueue(queue, p, reste);
        p = queue;
        fin = queue + reste;
        while (p < fin) paquet(true);
    }
    return static_cast<int>(w - Octets);
}
}  // namespace

int DecompresserLigne(const uint8_t* Paquets, uint8_t* Octets, int L) {
    if (L <= 0 || L > TailleTamponLigne) LigneEndommagee();
    return Decompresser(Paquets, Paquets + L, Octets, TailleTamponLigne);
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
    // sign-extended to 16 bits and summed as a prefix, which wraps modulo 65536 like the additions. The
    // running value stays in every lane of a register, so a block waits only for one addition of the last.
    const __m128i echappement = _mm_set1_epi8(static_cast<char>(0x80));
    // Every lane set to the last lane of x.
    auto dernier = [](__m128i x) { return _mm_shuffle_epi32(_mm_shufflehi_epi16(x, 0xFF), 0xFF); };
    __m128i courant = _mm_set1_epi16(static_cast<short>(v));
    while (fin - p >= 16 && n <= CoteGrilleFichier - 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int echappements = _mm_movemask_epi8(_mm_cmpeq_epi8(b, echappement));
        if (echappements != 0) {
            // Up to and including the first 0x80 item, one item at a time.
            v = static_cast<uint16_t>(_mm_cvtsi128_si32(courant));
            for (int t = __builtin_ctz(static_cast<unsigned>(echappements)); t >= 0; --t) item();
            courant = _mm_set1_epi16(static_cast<short>(v));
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
        haut = _mm_add_epi16(haut, dernier(bas));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Valeurs + n), _mm_add_epi16(bas, courant));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Valeurs + n + 8), _mm_add_epi16(haut, courant));
        courant = _mm_add_epi16(courant, dernier(haut));
        p += 16;
        n += 16;
    }
    v = static_cast<uint16_t>(_mm_cvtsi128_si32(courant));
#endif
    while (p < fin && n < CoteGrilleFichier) item();
    // A byte left once the row is full is a 259th value.
    if (p < fin) LigneEndommagee();
    return n;
}

void DecoderDalle(std::span<const uint8_t> Octets, DestinationDalle Destination) {
    // The packets are decoded where they lie in the file's contents; the decoded bytes go to one work
    // buffer that serves every row, with room for the fast path's whole-block stores. It lives on the
    // stack: taken from the heap at every tile, its pages would go back to the system and fault in again.
    uint8_t octets[TailleTamponLigne + MargeEcriture];
    // A row that the destination doesn't keep whole is decoded here: rows beyond the kept ones, and the last
    // kept one, whose values 256 and 257 would pass the destination.
    uint16_t ligne[CoteGrilleFichier];
    const uint8_t* const debut = Octets.data();
    const size_t taille = Octets.size();
    size_t position = TailleEnteteDalle;
    for (int j = 0; j < CoteGrilleFichier; ++j) {
        if (taille < position || taille - position < 2) LigneEndommagee();
        const size_t L = (size_t{debut[position]} << 8) | debut[position + 1];
        position += 2;
        if (L == 0 || L > static_cast<size_t>(TailleTamponLigne) || taille - position < L) LigneEndommagee();
        const int D = Decompresser(debut + position, debut + position + L, octets, TailleTamponLigne + MargeEcriture);
        position += L;
        // A row kept in a destination narrower than the file's rows spills its two last values into the next
        // row's first two, which that row then overwrites.
        const bool directe = Destination.Cote == CoteGrilleFichier || j < Destination.Cote - 1;
        uint16_t* const valeurs = directe ? Destination.Debut + size_t(j) * Destination.Cote : ligne;
        const int n = DecoderEcarts(octets, valeurs, D);
        if (n != CoteGrilleFichier) LigneEndommagee();
        if (!directe && j < Destination.Cote)
            std::memcpy(Destination.Debut + size_t(j) * Destination.Cote, ligne, sizeof(uint16_t) * Destination.Cote);
    }
}

void LireDalle(const std::string& NomFichier, DestinationDalle Destination) {
    // Never more than the header and 258 row records of the largest size: the bytes after them are ignored.
    const std::vector<uint8_t> fichier =
        LireDebutFichier(NomFichier, TailleEnteteDalle + size_t{CoteGrilleFichier} * (2 + TailleTamponLigne));
    DecoderDalle(fichier, Destination);
}
