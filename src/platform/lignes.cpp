// The parts of whole-file and line reading common to every system, on top of its LireDebutFichier.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/fichiers.h"
#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace {
// "1 Mo" for a whole number of mebibytes, otherwise the bytes.
std::string Taille(size_t octets) {
    constexpr size_t Mo = size_t{1} << 20;
    return octets % Mo == 0 && octets > 0 ? std::to_string(octets / Mo) + " Mo" : std::to_string(octets) + " octets";
}
}  // namespace

std::vector<uint8_t> LireFichier(const std::string& chemin, size_t tailleMax) {
    if (tailleMax == SIZE_MAX) return LireDebutFichier(chemin, tailleMax);
    // One byte more than allowed tells a file just at the limit from a larger one.
    std::vector<uint8_t> octets = LireDebutFichier(chemin, tailleMax + 1);
    if (octets.size() > tailleMax) throw Erreur("Fichier trop volumineux (plus de " + Taille(tailleMax) + ")");
    return octets;
}

LecteurLignes::LecteurLignes(const std::string& chemin, size_t tailleMax)
    : LecteurLignes(LireFichier(chemin, tailleMax)) {}

LecteurLignes::LecteurLignes(std::vector<uint8_t> octets) : octets_(std::move(octets)) {
    fin_ = static_cast<size_t>(std::find(octets_.begin(), octets_.end(), uint8_t{26}) - octets_.begin());
}

std::string LecteurLignes::Lire() {
    if (Fin()) return {};
    size_t debut = position_;
    while (position_ < fin_ && octets_[position_] != '\r') ++position_;
    std::string ligne(reinterpret_cast<const char*>(octets_.data()) + debut, position_ - debut);
    if (position_ < fin_) {
        ++position_;  // the CR
        if (position_ < fin_ && octets_[position_] == '\n') ++position_;
    }
    return Cp1252VersUtf8(ligne);
}
