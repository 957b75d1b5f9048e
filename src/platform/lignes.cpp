#include <algorithm>

#include "platform/fichiers.h"
#include "runtime/texte.h"

LecteurLignes::LecteurLignes(const std::string& chemin) : octets_(LireFichier(chemin)) {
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
