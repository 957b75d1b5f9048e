// The parts of file reading common to every system: whole files and lines on top of its LireDebutFichier, and
// its error codes in words.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/erreurs_fichier.h"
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

std::string TexteErreurNommee(std::span<const ErreurNommee> table, uint32_t code) {
    for (const ErreurNommee& erreur : table)
        if (erreur.Code == code) return std::string(erreur.Texte);
    return "Erreur d'entrée/sortie " + std::to_string(code);
}

void LeverErreurNommee(std::span<const ErreurNommee> table, uint32_t code) { throw Erreur(TexteErreurNommee(table, code)); }

void LeverErreurEcriture(const std::string& chemin, std::string_view mots) {
    throw Erreur("Impossible d'écrire le fichier " + chemin + " : " + std::string(mots));
}

std::vector<uint8_t> LireFichier(const std::string& chemin, size_t tailleMax) {
    if (tailleMax == SIZE_MAX) return LireDebutFichier(chemin, tailleMax);
    // One byte more than allowed tells a file just at the limit from a larger one.
    std::vector<uint8_t> octets = LireDebutFichier(chemin, tailleMax + 1);
    if (octets.size() > tailleMax)
        throw Erreur(std::string(textes_fichier::TropVolumineux) + " (plus de " + Taille(tailleMax) + ")");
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
