#include "formatVista.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fichiers.h"
#include "runtime/erreurs.h"
#include "terrain/decodeur_dalle.h"

void LigneEndommagee() { EchecAssertion("Ligne sans 258 colonnes", "formatVista", 111); }

namespace {
const DecodeurDalle* DecodeurDe(JeuInstructions Jeu) {
    switch (Jeu) {
        case JeuInstructions::SSE2: return &DecodeurSSE2;
#ifdef DECODEUR_AVX2
        case JeuInstructions::AVX2: return __builtin_cpu_supports("avx2") ? &DecodeurAVX2 : nullptr;
#endif
#ifdef DECODEUR_AVX512
        case JeuInstructions::AVX512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? &DecodeurAVX512 : nullptr;
#endif
        default: return nullptr;
    }
}

// The set the environment names when the processor can run it; otherwise AVX2 when it has it, SSE2 if not.
// The AVX-512 decoder is the AVX2 one in the wider encoding, measured no faster: it is there to be forced.
const DecodeurDalle* DecodeurInitial() {
    if (const char* nom = std::getenv("CALCULATRICE_JEU_INSTRUCTIONS"))
        for (JeuInstructions jeu : JeuxDisponibles())
            if (std::strcmp(nom, NomJeu(jeu)) == 0) return DecodeurDe(jeu);
    const DecodeurDalle* avx2 = DecodeurDe(JeuInstructions::AVX2);
    return avx2 ? avx2 : DecodeurDe(JeuInstructions::SSE2);
}

std::atomic<const DecodeurDalle*> choisi{nullptr};

const DecodeurDalle& Decodeur() {
    const DecodeurDalle* d = choisi.load(std::memory_order_acquire);
    if (!d) {
        // Threads that race here all find the same decoder.
        d = DecodeurInitial();
        choisi.store(d, std::memory_order_release);
    }
    return *d;
}
}  // namespace

const char* NomJeu(JeuInstructions Jeu) {
    switch (Jeu) {
        case JeuInstructions::SSE2: return "sse2";
        case JeuInstructions::AVX2: return "avx2";
        case JeuInstructions::AVX512: return "avx512";
    }
    return "";
}

std::vector<JeuInstructions> JeuxDisponibles() {
    std::vector<JeuInstructions> jeux;
    for (JeuInstructions jeu : {JeuInstructions::SSE2, JeuInstructions::AVX2, JeuInstructions::AVX512})
        if (DecodeurDe(jeu)) jeux.push_back(jeu);
    return jeux;
}

JeuInstructions JeuEnCours() {
    const DecodeurDalle* d = &Decodeur();
    for (JeuInstructions jeu : JeuxDisponibles())
        if (DecodeurDe(jeu) == d) return jeu;
    return JeuInstructions::SSE2;
}

bool ChoisirJeu(JeuInstructions Jeu) {
    const DecodeurDalle* d = DecodeurDe(Jeu);
    if (d) choisi.store(d, std::memory_order_release);
    return d != nullptr;
}

int DecompresserLigne(const uint8_t* Paquets, uint8_t* Octets, int L) { return Decodeur().Decompresser(Paquets, Octets, L); }

int DecoderEcarts(const uint8_t* Octets, uint16_t* Valeurs, int D) { return Decodeur().Ecarts(Octets, Valeurs, D); }

void DecoderDalle(std::span<const uint8_t> Octets, DestinationDalle Destination) { Decodeur().Dalle(Octets, Destination); }

void LireDalle(const std::string& NomFichier, DestinationDalle Destination) {
    // Never more than the header and 258 row records of the largest size: the bytes after them are ignored.
    const std::vector<uint8_t> fichier =
        LireDebutFichier(NomFichier, TailleEnteteDalle + size_t{CoteGrilleFichier} * (2 + TailleTamponLigne));
    DecoderDalle(fichier, Destination);
}
