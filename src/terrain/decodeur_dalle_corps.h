// The body of a tile decoder, built once for each instruction set: the source file that includes it is
// compiled for that set and makes its DecodeurDalle from DecoderDalleBloc, DecompresserLigneBloc and
// DecoderEcartsBloc. Everything here has internal linkage and uses no library template, so no function
// compiled for a wide set can stand in for another file's.
//
// Real terrain is made of many short packets (about 29 a row), so the cost is per packet: the packets are
// written in whole 32-byte blocks rather than to their exact length (a literal of at most 32 bytes as the 32
// bytes after its control byte, a repetition as blocks of its byte), each as one store with AVX2 and two
// with SSE2, and the next packet overwrites the excess. Loads stay within the row's bytes: a row is read in
// place only while more than 32 of its bytes remain, and from a padded copy after that. One row at a time
// (DecompresserLigne), a packet branches on its kind; a whole tile expands three rows in turn, each packet
// without a branch (below). The delta code takes sixteen values at a time.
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
        __m256i x = _mm256_cvtepi8_epi16(b);
        x = _mm256_add_epi16(x, _mm256_bslli_epi128(x, 2));
        x = _mm256_add_epi16(x, _mm256_bslli_epi128(x, 4));
        x = _mm256_add_epi16(x, _mm256_bslli_epi128(x, 8));
        // The first half's total in every lane of the second half, zero in the first.
        const __m256i premiere = _mm256_permute2x128_si256(x, x, 0x08);
        x = _mm256_add_epi16(x, _mm256_shuffle_epi32(_mm256_shufflehi_epi16(premiere, 0xFF), 0xFF));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Valeurs + n), _mm256_add_epi16(x, courant));
        if (echappements == 0) {
            courant = _mm256_add_epi16(courant, _mm256_permute4x64_epi64(_mm256_shufflehi_epi16(x, 0xFF), 0xFF));
            p += 16;
            n += 16;
            continue;
        }
        // The values before the first 0x80 item are right, the later ones are written again; then the item.
        const int t = __builtin_ctz(static_cast<unsigned>(echappements));
        if (fin - (p + t + 1) < 2) LigneEndommagee();
        v = (unsigned{p[t + 1]} << 8) | p[t + 2];
        Valeurs[n + t] = static_cast<uint16_t>(v);
        p += t + 3;
        n += t + 1;
        courant = _mm256_set1_epi16(static_cast<short>(v));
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
        if (echappements == 0) {
            courant = _mm_add_epi16(courant, dernier(haut));
            p += 16;
            n += 16;
            continue;
        }
        // The values before the first 0x80 item are right, the later ones are written again; then the item.
        const int t = __builtin_ctz(static_cast<unsigned>(echappements));
        if (fin - (p + t + 1) < 2) LigneEndommagee();
        v = (unsigned{p[t + 1]} << 8) | p[t + 2];
        Valeurs[n + t] = static_cast<uint16_t>(v);
        p += t + 3;
        n += t + 1;
        courant = _mm_set1_epi16(static_cast<short>(v));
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

// ---- A whole tile: three rows expanded in turn ----
//
// Each packet waits for its control byte, and that byte for the packet before it: three lanes each take the
// next row in turn, and one packet of each lane's row is expanded after the other, so that the three chains
// overlap. A packet has no branch on its kind: its first 32 bytes are one copy from either the literal's
// bytes or a table block of the repeated byte, chosen by a conditional move, and its sizes come from two
// tables; only the packets longer than 32 bytes take more blocks. A row's decoded bytes are at most 773 (or
// the row is damaged), so they fit a small buffer, and the rows wait in a ring of them to be turned into
// values in order.

// The most decoded bytes of a row that can give 258 values: two bytes, then 257 items of at most 3 bytes.
// A row that decodes to more is damaged, whatever its bytes.
constexpr int MaxOctetsLigne = 2 + 3 * (CoteGrilleFichier - 1);
constexpr int PlaceVoie = 1024;
// A row's decoded bytes: a packet starts at most at MaxOctetsLigne and its blocks end at most 160 bytes
// after it; the buffer's last two bytes keep the count.
static_assert(MaxOctetsLigne + MargeEcriture + 2 <= PlaceVoie);
constexpr int Voies = 3;
// Rows of at most this many packet bytes are copied whole, padded, before their packets are read; longer
// ones are read in place, then their last 32 bytes from the copy.
constexpr int CopieMax = 1024;
constexpr int PlaceCopie = CopieMax + Lecture + 1 + 31;

// The tables of the fast loop, in one block so that one register reaches them all: for each control byte, its
// packet's decoded bytes and its packet bytes (the control byte included), and for each byte b, a block of
// 32 times b, the source of a repetition's first 32 bytes.
struct TablesPaquets {
    alignas(64) uint8_t Repetitions[256][Lecture];
    uint8_t Decodes[256];
    uint8_t Paquet[256];
};
constexpr TablesPaquets FaireTablesPaquets() {
    TablesPaquets t{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < Lecture; ++k) t.Repetitions[b][k] = static_cast<uint8_t>(b);
    for (int c = 0; c < 256; ++c) {
        t.Decodes[c] = static_cast<uint8_t>(c < 0x80 ? c + 1 : 257 - c);
        t.Paquet[c] = static_cast<uint8_t>(c < 0x80 ? c + 2 : 2);
    }
    return t;
}
constexpr TablesPaquets Tables = FaireTablesPaquets();

// The state of one lane: the packets of its current row are read from the file's contents while at least
// 33 bytes of the row remain, then from a padded copy of its last bytes, so that the 32 bytes after any
// control byte below finRapide are always there to be read.
struct Voie {
    const uint8_t* p;          // next control byte
    const uint8_t* finRapide;  // p below it: the 32 bytes after p may be read
    const uint8_t* fin;        // end of the packets that p walks (the row's, or its copy's)
    uint8_t* w;                // next decoded byte
    uint8_t* limite;           // w beyond it: the row is damaged
    uint8_t* octets;           // the row's decoded bytes
    uint8_t* queue;            // the padded copy: a short row's packets, or the last 32 bytes of a longer one
    bool enQueue;
    int j;                     // current row
};

// What the fast loop keeps of a lane, in registers.
struct Etat {
    const uint8_t* p;
    const uint8_t* finRapide;
    const uint8_t* fin;
    uint8_t* w;
    uint8_t* limite;
};

// One packet of the fast loop: p is below finRapide, w not beyond the limit.
[[gnu::always_inline]] inline void PaquetRapide(Etat& e, const TablesPaquets* t) {
    const uint8_t* const p = e.p;
    uint8_t* const w = e.w;
    const unsigned c = p[0];
    const uint8_t* source = p + 1;
    const uint8_t* const bloc = t->Repetitions[p[1]];
#if defined(__i386__) || defined(__x86_64__)
    // A conditional move: the compiler would make it a branch, which the kind of packet mispredicts.
    asm("cmpl $0x80, %[c]\n\tcmovae %[bloc], %[source]" : [source] "+r"(source) : [c] "r"(c), [bloc] "r"(bloc) : "cc");
#else
    if (c >= 0x80) source = bloc;
#endif
    Copier(w, source);
    const size_t n = t->Decodes[c];
    if (n > static_cast<size_t>(Lecture)) [[unlikely]] {
        if (c < 0x80) {
            // A longer literal lies within the row only if its bytes do; copied in blocks, the last one ending
            // with the literal.
            if (static_cast<size_t>(e.fin - p) < n + 1) LigneEndommagee();
            for (size_t k = Lecture; k < n - Lecture; k += Lecture) Copier(w + k, p + 1 + k);
            Copier(w + n - Lecture, p + 1 + n - Lecture);
        } else {
            for (size_t k = Lecture; k < n; k += Lecture) Copier(w + k, source);
        }
    }
    e.w = w + n;
    e.p = p + t->Paquet[c];
}

// Expands one packet of each lane in turn until one of them needs its row changed or its tail copied.
template <class... E>
[[gnu::always_inline]] inline void Boucle(E&... e) {
    const TablesPaquets* t = &Tables;
    // The table's address, hidden from the compiler so that it stays in one register.
    asm("" : "+r"(t));
    for (;;) {
        if (((e.p >= e.finRapide) || ...)) break;
        if (((e.w > e.limite) || ...)) break;
        (PaquetRapide(e, t), ...);
    }
}

[[gnu::always_inline]] inline Etat Prendre(const Voie& v) { return {v.p, v.finRapide, v.fin, v.w, v.limite}; }
[[gnu::always_inline]] inline void Rendre(Voie& v, const Etat& e) {
    v.p = e.p;
    v.w = e.w;
}

void Entrelacer(Voie* v, int n) {
    if (n == 3) {
        Etat a = Prendre(v[0]), b = Prendre(v[1]), c = Prendre(v[2]);
        Boucle(a, b, c);
        Rendre(v[0], a);
        Rendre(v[1], b);
        Rendre(v[2], c);
    } else if (n == 2) {
        Etat a = Prendre(v[0]), b = Prendre(v[1]);
        Boucle(a, b);
        Rendre(v[0], a);
        Rendre(v[1], b);
    } else {
        Etat a = Prendre(v[0]);
        Boucle(a);
        Rendre(v[0], a);
    }
}

// The rows' decoded bytes wait in a ring of this many buffers until their turn for the delta code.
constexpr int Anneau = 8;
// A row's delta code waits until this many later rows have begun, so that its loads don't wait for the
// small stores that have just written its bytes.
constexpr int Retard = Voies;
static_assert(Anneau > Retard + 1);

// What the lanes share: the rows handed out in order, and the rows turned into values in order.
struct Tuile {
    Tuile(std::span<const uint8_t> f, DestinationDalle d, uint16_t* l) : fichier(f), destination(d), ligne(l) {}
    std::span<const uint8_t> fichier;
    size_t position = TailleEnteteDalle;  // the next row record
    int prochaine = 0;                    // the next row to hand out
    int aConvertir = 0;                   // the next row for the delta code
    bool finie[CoteGrilleFichier];        // rows expanded, for those from aConvertir to prochaine
    uint8_t* anneau = nullptr;            // Anneau buffers of PlaceVoie bytes
    DestinationDalle destination;
    uint16_t* ligne;  // a row that the destination doesn't keep whole
};

// Gives the lane the next row, read where it lies in the file's contents while more than 32 of its bytes
// remain; false when every row is handed out or the ring is full.
bool CommencerLigne(Voie& v, Tuile& t) {
    if (t.prochaine == CoteGrilleFichier || t.prochaine - t.aConvertir >= Anneau) return false;
    const uint8_t* const base = t.fichier.data();
    const size_t taille = t.fichier.size();
    if (taille < t.position || taille - t.position < 2) LigneEndommagee();
    const size_t L = (size_t{base[t.position]} << 8) | base[t.position + 1];
    t.position += 2;
    if (L == 0 || L > static_cast<size_t>(TailleTamponLigne) || taille - t.position < L) LigneEndommagee();
    const uint8_t* const debut = base + t.position;
    t.position += L;
    v.j = t.prochaine++;
    t.finie[v.j] = false;
    v.octets = t.anneau + size_t(v.j % Anneau) * PlaceVoie;
    v.limite = v.octets + MaxOctetsLigne;
    v.w = v.octets;
    v.fin = debut + L;
    if (L <= static_cast<size_t>(CopieMax)) {
        // The whole row to the padded copy, so that the lane changes rows only once: in blocks while they fit
        // the row, the last one ending with it.
        uint8_t* const q = v.queue;
        if (L >= static_cast<size_t>(Lecture)) {
            for (size_t k = 0; k + Lecture < L; k += Lecture) Copier(q + k, debut + k);
            Copier(q + L - Lecture, debut + L - Lecture);
        } else {
            for (size_t k = 0; k < L; ++k) q[k] = debut[k];
        }
        v.p = q;
        v.fin = v.finRapide = q + L;
        v.enQueue = true;
    } else {
        v.p = debut;
        v.finRapide = v.fin - Lecture;
        v.enQueue = false;
    }
    return true;
}

// Turns the expanded rows into values in order, those that have waited long enough (all when tout).
void Convertir(Tuile& t, bool tout) {
    const DestinationDalle& d = t.destination;
    while (t.aConvertir < t.prochaine && t.finie[t.aConvertir] && (tout || t.prochaine - t.aConvertir > Retard)) {
        const int j = t.aConvertir++;
        const uint8_t* const octets = t.anneau + size_t(j % Anneau) * PlaceVoie;
        const int D = static_cast<int>(reinterpret_cast<const uint16_t*>(octets + PlaceVoie)[-1]);
        // A row kept in a destination narrower than the file's rows spills its two last values into the
        // next row's first two, which that row overwrites next; the last kept row goes through the row
        // buffer, as do the rows not kept.
        const bool directe = d.Cote == CoteGrilleFichier || j < d.Cote - 1;
        uint16_t* const valeurs = directe ? d.Debut + size_t(j) * d.Cote : t.ligne;
        if (Ecarts(octets, valeurs, D) != CoteGrilleFichier) LigneEndommagee();
        if (!directe && j < d.Cote) std::memcpy(d.Debut + size_t(j) * d.Cote, t.ligne, sizeof(uint16_t) * d.Cote);
    }
}

// A lane whose p reached finRapide: its row's tail is copied, or its row is finished and the next begun.
// False once the lane has no row to go on with.
bool Avancer(Voie& v, Tuile& t) {
    if (v.w > v.limite) LigneEndommagee();
    if (!v.enQueue) {
        // At most 32 bytes of the row remain, and the row has more than 32: its last 32 go to the copy.
        Copier(v.queue, v.fin - Lecture);
        v.p = v.queue + Lecture - (v.fin - v.p);
        v.fin = v.finRapide = v.queue + Lecture;
        v.enQueue = true;
        if (v.p < v.fin) return true;
    }
    // A packet that passed the row's end read only padding and left p beyond it.
    if (v.p != v.fin) LigneEndommagee();
    // The number of decoded bytes is kept in the buffer's last two bytes, beyond every store.
    reinterpret_cast<uint16_t*>(v.octets + PlaceVoie)[-1] = static_cast<uint16_t>(v.w - v.octets);
    t.finie[v.j] = true;
    Convertir(t, false);
    return CommencerLigne(v, t);
}

ENTREE_DECODEUR void DecoderDalleBloc(std::span<const uint8_t> Fichier, DestinationDalle Destination) {
    uint16_t ligne[CoteGrilleFichier];
    Tuile t(Fichier, Destination, ligne);
    alignas(64) uint8_t anneau[Anneau][PlaceVoie];
    t.anneau = &anneau[0][0];
    // Each lane's padded copy, with room for the 32 bytes read after its last control byte.
    alignas(64) uint8_t queues[Voies][PlaceCopie] = {};
    Voie v[Voies];
    int actives = 0;
    for (int k = 0; k < Voies; ++k) {
        v[actives].queue = queues[k];
        if (CommencerLigne(v[actives], t)) ++actives;
    }
    // Lanes left without a row: their copies are kept for when the ring has room again.
    uint8_t* libres[Voies];
    int nLibres = 0;
    for (int k = actives; k < Voies; ++k) libres[nLibres++] = queues[k];
    while (actives > 0) {
        Entrelacer(v, actives);
        for (int k = 0; k < actives;) {
            if (v[k].p < v[k].finRapide && v[k].w <= v[k].limite) {
                ++k;
            } else if (!Avancer(v[k], t)) {
                libres[nLibres++] = v[k].queue;
                v[k] = v[--actives];
            }
        }
        while (nLibres > 0) {
            v[actives].queue = libres[nLibres - 1];
            if (!CommencerLigne(v[actives], t)) break;
            --nLibres;
            ++actives;
        }
    }
    Convertir(t, true);
    if (t.aConvertir != CoteGrilleFichier) LigneEndommagee();
}
}  // namespace
