// The body of a tile decoder, built once for each instruction set: the source file that includes it is
// compiled for that set and makes its DecodeurDalle from DecoderDalleBloc, DecompresserLigneBloc and
// DecoderEcartsBloc. Everything here has internal linkage and uses no library template, so no function
// compiled for a wide set can stand in for another file's.
//
// Real terrain is made of many short packets (about 29 a row), so the cost is per packet: the packets are
// written in whole 32-byte blocks rather than to their exact length (a literal of at most 32 bytes as the 32
// bytes after its control byte, a repetition as blocks of its byte), each as one store with AVX2 and two
// with SSE2, and the next packet overwrites the excess. While more than 32 bytes of the row remain and the
// decoded bytes are far from their limit, those loads and stores are in bounds whatever the packet, so only a
// longer literal is checked; the last 32 bytes of the row are then decoded from a padded copy, every packet
// checked. The delta code takes sixteen values at a time.
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "terrain/decodeur_dalle.h"

// The 32-bit x86 systems may call with a stack aligned to 4 bytes only: the entry points realign it for the
// 16-byte spills of the SSE2 code.
#if defined(__i386__)
#define ENTREE_DECODEUR [[gnu::force_align_arg_pointer]]
#else
#define ENTREE_DECODEUR
#endif

namespace {
// The bytes after a control byte that the fast path loads, whatever the packet needs of them, and the size of
// a block.
constexpr int Lecture = 32;
// The decoded bytes that a store may write past the last decoded byte: the last block of the longest
// repetition (129 bytes) ends at most 31 bytes after it.
constexpr int MargeEcriture = 160;
constexpr size_t Place = size_t{TailleTamponLigne} + MargeEcriture;

// A block of 32 bytes with AVX2, 16 without (two make one of the fast path's copies), at any address, which
// may alias anything.
#ifdef __AVX2__
constexpr int TailleBloc = 32;
#else
constexpr int TailleBloc = 16;
#endif
typedef uint8_t Bloc __attribute__((vector_size(TailleBloc), aligned(1), may_alias));

// Copies the 32 bytes at p to q; no vector crosses a function boundary, whose passing would differ between
// the instruction sets.
[[gnu::always_inline]] inline void Copier(uint8_t* q, const uint8_t* p) {
    for (int k = 0; k < Lecture; k += TailleBloc)
        *reinterpret_cast<Bloc*>(q + k) = *reinterpret_cast<const Bloc*>(p + k);
}

// Expands the packets [p, fin) into Octets, whose room is place bytes (at least 65001); the decoded bytes
// may not pass 65001.
int Decompresser(const uint8_t* p, const uint8_t* fin, uint8_t* Octets, size_t place) {
    uint8_t* w = Octets;
    uint8_t* const limite = Octets + TailleTamponLigne;
    // Below it, the longest packet fits the decoded bytes' limit and its stores fit the room.
    const uint8_t* const bordLimite = limite - 129;
    const uint8_t* const bordPlace = Octets + (place - MargeEcriture);
    const uint8_t* const bord = bordLimite < bordPlace ? bordLimite : bordPlace;
    // One packet; verifie checks that its bytes lie within the row and its output within the limit.
    auto paquet = [&](bool verifie) {
        const unsigned c = p[0];
        if (c >= 0x80) {
            const size_t n = 257 - c;
            if (verifie && (fin - p < 2 || static_cast<size_t>(limite - w) < n)) LigneEndommagee();
            if (w <= bord) {
                const Bloc b = Bloc{} + p[1];
                for (size_t k = 0; k < Lecture; k += TailleBloc) *reinterpret_cast<Bloc*>(w + k) = b;
                for (size_t k = Lecture; k < n; k += TailleBloc) *reinterpret_cast<Bloc*>(w + k) = b;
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
                Copier(w, p + 1);
            } else if (w <= bord) {
                // A longer literal in blocks, the last one ending with the literal.
                for (size_t k = 0; k < n - Lecture; k += Lecture) Copier(w + k, p + 1 + k);
                Copier(w + n - Lecture, p + 1 + n - Lecture);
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
        // The padded copy holds the 32 bytes after any control byte within the row, so its packets take the
        // fast way too; a packet that passes the row's end only reads padding, and leaves p past fin.
        uint8_t queue[2 * Lecture + 1] = {};
        const size_t reste = static_cast<size_t>(fin - p);
        for (size_t k = 0; k < reste; ++k) queue[k] = p[k];
        p = queue;
        fin = queue + reste;
        while (p < fin && w <= bord) paquet(false);
        while (p < fin) paquet(true);
        if (p != fin) LigneEndommagee();
    }
    return static_cast<int>(w - Octets);
}

// The delta code of one row; see DecoderEcarts.
int Ecarts(const uint8_t* Octets, uint16_t* Valeurs, int D) {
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
#if defined(__AVX2__)
    // Sixteen one-byte differences at a time while both the bytes and the row have room for them:
    // sign-extended to 16 bits in one register and summed as a prefix (within each half, then the first
    // half's total added to the second), which wraps modulo 65536 like the additions. The running value stays
    // in every lane, so a block waits only for one addition of the last.
    const __m128i echappement = _mm_set1_epi8(static_cast<char>(0x80));
    __m256i courant = _mm256_set1_epi16(static_cast<short>(v));
    while (fin - p >= 16 && n <= CoteGrilleFichier - 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int echappements = _mm_movemask_epi8(_mm_cmpeq_epi8(b, echappement));
        if (echappements != 0) {
            // Up to and including the first 0x80 item, one item at a time.
            v = static_cast<uint16_t>(_mm256_extract_epi16(courant, 0));
            for (int t = __builtin_ctz(static_cast<unsigned>(echappements)); t >= 0; --t) item();
            courant = _mm256_set1_epi16(static_cast<short>(v));
            continue;
        }
        __m256i x = _mm256_cvtepi8_epi16(b);
        x = _mm256_add_epi16(x, _mm256_bslli_epi128(x, 2));
        x = _mm256_add_epi16(x, _mm256_bslli_epi128(x, 4));
        x = _mm256_add_epi16(x, _mm256_bslli_epi128(x, 8));
        // The first half's total in every lane of the second half, zero in the first.
        const __m256i premiere = _mm256_permute2x128_si256(x, x, 0x08);
        x = _mm256_add_epi16(x, _mm256_shuffle_epi32(_mm256_shufflehi_epi16(premiere, 0xFF), 0xFF));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Valeurs + n), _mm256_add_epi16(x, courant));
        courant = _mm256_add_epi16(courant, _mm256_permute4x64_epi64(_mm256_shufflehi_epi16(x, 0xFF), 0xFF));
        p += 16;
        n += 16;
    }
    v = static_cast<uint16_t>(_mm256_extract_epi16(courant, 0));
#elif defined(__SSE2__)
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

ENTREE_DECODEUR int DecompresserLigneBloc(const uint8_t* Paquets, uint8_t* Octets, int L) {
    if (L <= 0 || L > TailleTamponLigne) LigneEndommagee();
    return Decompresser(Paquets, Paquets + L, Octets, TailleTamponLigne);
}

ENTREE_DECODEUR int DecoderEcartsBloc(const uint8_t* Octets, uint16_t* Valeurs, int D) {
    return Ecarts(Octets, Valeurs, D);
}

ENTREE_DECODEUR void DecoderDalleBloc(std::span<const uint8_t> Fichier, DestinationDalle Destination) {
    // The decoded bytes go to two work buffers, with room for the whole-block stores: the packets of a row are
    // expanded into one while the other's row is turned into values, so that the loads of the delta code
    // don't wait for the many small stores that just wrote their bytes. The buffers live on the stack: taken
    // from the heap at every tile, their pages would go back to the system and fault in again.
    uint8_t octets[2][Place];
    // A row that the destination doesn't keep whole is decoded here: rows beyond the kept ones, and the last
    // kept one, whose values 256 and 257 would pass the destination.
    uint16_t ligne[CoteGrilleFichier];
    const uint8_t* const debut = Fichier.data();
    const size_t taille = Fichier.size();
    size_t position = TailleEnteteDalle;
    // Expands the packets of row j (read where they lie in the file's contents); gives its decoded bytes.
    auto developper = [&](int j) {
        if (taille < position || taille - position < 2) LigneEndommagee();
        const size_t L = (size_t{debut[position]} << 8) | debut[position + 1];
        position += 2;
        if (L == 0 || L > static_cast<size_t>(TailleTamponLigne) || taille - position < L) LigneEndommagee();
        const int D = Decompresser(debut + position, debut + position + L, octets[j % 2], Place);
        position += L;
        return D;
    };
    int D = developper(0);
    for (int j = 0; j < CoteGrilleFichier; ++j) {
        const int suivant = j + 1 < CoteGrilleFichier ? developper(j + 1) : 0;
        // A row kept in a destination narrower than the file's rows spills its two last values into the next
        // row's first two, which that row then overwrites.
        const bool directe = Destination.Cote == CoteGrilleFichier || j < Destination.Cote - 1;
        uint16_t* const valeurs = directe ? Destination.Debut + size_t(j) * Destination.Cote : ligne;
        if (Ecarts(octets[j % 2], valeurs, D) != CoteGrilleFichier) LigneEndommagee();
        if (!directe && j < Destination.Cote)
            std::memcpy(Destination.Debut + size_t(j) * Destination.Cote, ligne, sizeof(uint16_t) * Destination.Cote);
        D = suivant;
    }
}
}  // namespace
