#include "liste/tampon_import.h"

#include <algorithm>
#include <cstring>

uint16_t TTamponImport::Charger(std::string_view octets) {
    const size_t fin = std::min(octets.find('\0'), octets.size());
    const size_t n = std::min<size_t>(fin, TailleMax);
    std::memcpy(octets_.data(), octets.data(), n);
    octets_[n] = '\0';
    Taille = static_cast<uint16_t>(n);
    Position = 0;
    return Taille;
}

std::string TTamponImport::LireChamp() {
    std::string champ;
    for (;;) {
        bool separateur = false;
        if (Position < Taille) {
            char c = octets_[Position];
            if (c == ',') c = '.';
            separateur = c == '\t' || c == '\r';
            if (!separateur && c != '\n') champ += c;
        }
        ++Position;
        if (separateur || Position >= Taille) return champ;
    }
}

void TTamponImport::SauterLigne() {
    while (Position < Taille && octets_[Position] != '\n') ++Position;
}
