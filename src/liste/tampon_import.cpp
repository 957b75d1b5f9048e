/*
 * Copies text one UTF-8 character at a time, counting characters rather than bytes, so that the
 * limit never cuts one in half.
 */
#include "liste/tampon_import.h"

#include <algorithm>
#include <optional>

#include "runtime/texte.h"

uint16_t TTamponImport::Charger(std::string_view texte) {
    texte_.clear();
    texte_.reserve(std::min<size_t>(texte.size(), 4 * TailleMax));
    size_t i = 0;
    int n = 0;
    for (; i < texte.size() && n < TailleMax; ++n) {
        const size_t debut = i;
        if (LireCaractereUtf8(texte, i))
            texte_.append(texte.substr(debut, i - debut));
        else
            texte_ += "\xEF\xBF\xBD", ++i;
    }
    // At most 31999, so the count fits 16 bits.
    Taille = static_cast<uint16_t>(n);
    return Taille;
}
