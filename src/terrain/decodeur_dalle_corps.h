// The body of a tile decoder, built once for each instruction set: the source file that includes it defines
// LARGEUR_BLOC (the bytes of its widest load and store: 16, 32 or 64), is compiled for that set, and makes its
// DecodeurDalle from DecoderDalleBloc, DecompresserLigneBloc and DecoderEcartsBloc. Everything here has
// internal linkage and uses no library template, so no function compiled for a wide set can stand in for
// another file's.
//
// Real terrain is made of many short packets (about 29 a row), so the cost is per packet: every packet writes
// one whole block, taken either from the bytes after its control byte (a literal) or from a table of blocks of
// each byte value (a repetition), chosen without a branch, and the next packet overwrites the excess. A row's
// packets are first copied, in whole blocks, to a buffer padded with zeros, so that those loads never pass its
// bytes. Three rows are expanded in turn in one loop, so that the wait for one row's next control byte
// overlaps the others'.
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
constexpr int W = LARGEUR_BLOC;
// The decoded bytes that the whole-block stores may write past the last decoded byte: the last block of the
// longest repetition (129 bytes) ends at most W - 1 bytes after it.
constexpr int MargeEcriture = 128 + W;
constexpr size_t Place = size_t{TailleTamponLigne} + MargeEcriture;

// A block of W bytes at any address, which may alias anything.
typedef uint8_t Bloc __attribute__((vector_size(W), aligned(1), may_alias));

inline Bloc Charger(const uint8_t* p) { return *reinterpret_cast<const Bloc*>(p); }
inline void Poser(uint8_t* q, Bloc b) { *reinterpret_cast<Bloc*>(q) = b; }

// For each control byte: the bytes the packet decodes to, and the packet's own bytes; a block of each byte.
struct TablesPaquets {
    uint8_t Sortie[256];
    uint8_t Entree[256];
    alignas(64) uint8_t Repetition[256][W];
};
constexpr TablesPaquets FaireTables() {
    TablesPaquets t{};
    for (int c = 0; c < 256; ++c) {
        t.Sortie[c] = static_cast<uint8_t>(c < 0x80 ? c + 1 : 257 - c);
        t.Entree[c] = static_cast<uint8_t>(c < 0x80 ? c + 2 : 2);
        for (int k = 0; k < W; ++k) t.Repetition[c][k] = static_cast<uint8_t>(c);
    }
    return t;
}
constexpr TablesPaquets Tables = FaireTables();

// One row on its way: the packets [p, fin) still to expand, the decoded bytes written up to w.
struct Ligne {
    const uint8_t* p;
    const uint8_t* fin;
    uint8_t* w;
    uint8_t* debut;
    const uint8_t* bord;  // up to it, the longest packet fits the decoded bytes' limit and its stores the room
};

// The rest of a packet longer than a block.
[[gnu::noinline]] void PaquetLong(const uint8_t* p, const uint8_t* fin, uint8_t* w, size_t n) {
    if (p[0] >= 0x80) {
        const Bloc b = Charger(Tables.Repetition[p[1]]);
        for (size_t k = W; k < n; k += W) Poser(w + k, b);
    } else {
        // The literal's bytes must lie within the row; the last block ends with them.
        if (static_cast<size_t>(fin - p) < n + 1) LigneEndommagee();
        for (size_t k = W; k + W < n; k += W) Poser(w + k, Charger(p + 1 + k));
        Poser(w + n - W, Charger(p + 1 + n - W));
    }
}

// One packet with whole-block stores, for a row whose next W + 1 bytes lie within it and whose decoded
// bytes are below its bord. The sizes come from the control byte by arithmetic: a table would add a load to
// the wait for the next packet.
[[gnu::always_inline]] inline void PaquetRapide(const uint8_t*& p, uint8_t*& w, const uint8_t* fin) {
    const unsigned c = p[0];
    const unsigned repetition = 0u - (c >> 7);  // all ones for a repetition
    const size_t n = ((c ^ repetition) & 0xFF) + 1 + (repetition & 1);
    const size_t avance = 2 + (c & ~repetition);
    // The literal's bytes or the repeated byte's block, chosen by a mask rather than a branch.
    const uintptr_t masque = uintptr_t{0} - (c >> 7);
    const uintptr_t source = (reinterpret_cast<uintptr_t>(p + 1) & ~masque) |
                             (reinterpret_cast<uintptr_t>(Tables.Repetition[p[1]]) & masque);
    Poser(w, Charger(reinterpret_cast<const uint8_t*>(source)));
    if (n > W) [[unlikely]] PaquetLong(p, fin, w, n);
    w += n;
    p += avance;
}
inline void PaquetRapide(Ligne& l) { PaquetRapide(l.p, l.w, l.fin); }

// One packet written to its exact length, every bound checked: near the decoded bytes' limit.
inline void PaquetVerifie(Ligne& l) {
    const uint8_t* const p = l.p;
    const unsigned c = p[0];
    const size_t n = Tables.Sortie[c], avance = Tables.Entree[c];
    if (static_cast<size_t>(l.fin - p) < avance || static_cast<size_t>(l.debut + TailleTamponLigne - l.w) < n)
        LigneEndommagee();
    if (c >= 0x80)
        std::memset(l.w, p[1], n);
    else
        std::memcpy(l.w, p + 1, n);
    l.w += n;
    l.p = p + avance;
}

// The bytes after a row's packets in its copy: a packet's loads stay within the copy whatever its control
// byte says, and a packet that passes the row's end reads only zeros.
constexpr size_t PlacePaquets = size_t{TailleTamponLigne} + W;

inline bool Rapide(const Ligne& l) { return l.p < l.fin && l.w <= l.bord; }

// Expands what remains of the row; gives its number of decoded bytes.
int Finir(Ligne& l) {
    while (l.p < l.fin) {
        if (l.w <= l.bord)
            PaquetRapide(l);
        else
            PaquetVerifie(l);
    }
    if (l.p != l.fin) LigneEndommagee();
    return static_cast<int>(l.w - l.debut);
}

// Copies the row's L packet bytes (1 to 65001) into Copie (room for PlacePaquets), reading none beyond them,
// and sets the row to be expanded from there into Octets (room for place bytes).
Ligne Commencer(const uint8_t* Paquets, size_t L, uint8_t* Copie, uint8_t* Octets, size_t place) {
    size_t k = 0;
    for (; k + W <= L; k += W) Poser(Copie + k, Charger(Paquets + k));
    if (L >= W) {
        Poser(Copie + L - W, Charger(Paquets + L - W));
    } else {
        for (; k + 8 <= L; k += 8) std::memcpy(Copie + k, Paquets + k, 8);
        for (; k < L; ++k) Copie[k] = Paquets[k];
    }
    Poser(Copie + L, Bloc{});
    const uint8_t* const limite = Octets + (TailleTamponLigne - 129);
    const uint8_t* const room = Octets + (place - MargeEcriture);
    return {Copie, Copie + L, Octets, Octets, limite < room ? limite : room};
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

// One packet of each of the three rows in turn while all three are on the fast way; the rows' state is kept
// in registers meanwhile.
void TroisLignes(Ligne& a, Ligne& b, Ligne& c) {
    const uint8_t *pa = a.p, *pb = b.p, *pc = c.p;
    uint8_t *wa = a.w, *wb = b.w, *wc = c.w;
    const uint8_t *const ba = a.bord, *const bb = b.bord, *const bc = c.bord;
    while (pa < a.fin && pb < b.fin && pc < c.fin && wa <= ba && wb <= bb && wc <= bc) {
        PaquetRapide(pa, wa, a.fin);
        PaquetRapide(pb, wb, b.fin);
        PaquetRapide(pc, wc, c.fin);
    }
    a.p = pa, b.p = pb, c.p = pc;
    a.w = wa, b.w = wb, c.w = wc;
}

ENTREE_DECODEUR int DecompresserLigneBloc(const uint8_t* Paquets, uint8_t* Octets, int L) {
    if (L <= 0 || L > TailleTamponLigne) LigneEndommagee();
    uint8_t copie[PlacePaquets];
    Ligne l = Commencer(Paquets, static_cast<size_t>(L), copie, Octets, TailleTamponLigne);
    return Finir(l);
}

ENTREE_DECODEUR int DecoderEcartsBloc(const uint8_t* Octets, uint16_t* Valeurs, int D) {
    return Ecarts(Octets, Valeurs, D);
}

ENTREE_DECODEUR void DecoderDalleBloc(std::span<const uint8_t> Fichier, DestinationDalle Destination) {
    // Three rows are expanded at once, one packet of each in turn: each of the three lanes takes the next row
    // record as soon as its row leaves the fast way, finishes it and turns it into values. The buffers live
    // on the stack: taken from the heap at every tile, their pages would go back to the system and fault in
    // again.
    constexpr int Voies = 3;
    uint8_t octets[Voies][Place];
    uint8_t paquets[Voies][PlacePaquets];
    // A row that the destination doesn't keep whole is decoded here: rows beyond the kept ones, and the last
    // kept one, whose values 256 and 257 would pass the destination.
    uint16_t ligne[CoteGrilleFichier];
    const uint8_t* const debut = Fichier.data();
    const size_t taille = Fichier.size();
    size_t position = TailleEnteteDalle;
    int suivante = 0;  // the next row record to start
    // Rows end out of order: a row kept in a destination narrower than the file's rows spills its two last
    // values into the next row's first two, which are put back when that row is already there.
    bool faite[CoteGrilleFichier + 1] = {};
    Ligne l[Voies];
    int rang[Voies] = {};
    // Starts the next row record in lane t, its packets read where they lie in the file's contents; false
    // when every row has been started.
    auto commencer = [&](int t) {
        if (suivante == CoteGrilleFichier) return false;
        if (taille < position || taille - position < 2) LigneEndommagee();
        const size_t L = (size_t{debut[position]} << 8) | debut[position + 1];
        position += 2;
        if (L == 0 || L > static_cast<size_t>(TailleTamponLigne) || taille - position < L) LigneEndommagee();
        l[t] = Commencer(debut + position, L, paquets[t], octets[t], Place);
        rang[t] = suivante++;
        position += L;
        return true;
    };
    // Finishes the row of lane t and turns it into values.
    auto terminer = [&](int t) {
        const int D = Finir(l[t]);
        const int j = rang[t];
        const bool directe = Destination.Cote == CoteGrilleFichier || j < Destination.Cote - 1;
        uint16_t* const v = directe ? Destination.Debut + size_t(j) * Destination.Cote : ligne;
        uint16_t apres[2] = {};
        const bool debord = directe && Destination.Cote != CoteGrilleFichier && faite[j + 1];
        if (debord) std::memcpy(apres, v + Destination.Cote, sizeof apres);
        if (Ecarts(octets[t], v, D) != CoteGrilleFichier) LigneEndommagee();
        if (debord) std::memcpy(v + Destination.Cote, apres, sizeof apres);
        if (!directe && j < Destination.Cote)
            std::memcpy(Destination.Debut + size_t(j) * Destination.Cote, ligne, sizeof(uint16_t) * Destination.Cote);
        faite[j] = true;
    };
    static_assert(CoteGrilleFichier >= Voies);
    bool enCours[Voies];
    for (int t = 0; t < Voies; ++t) enCours[t] = commencer(t);
    while (enCours[0] && enCours[1] && enCours[2]) {
        TroisLignes(l[0], l[1], l[2]);
        for (int t = 0; t < Voies; ++t)
            if (enCours[t] && !Rapide(l[t])) {
                terminer(t);
                enCours[t] = commencer(t);
            }
    }
    // The last rows, one after the other.
    for (int t = 0; t < Voies; ++t)
        if (enCours[t]) terminer(t);
}
}  // namespace
