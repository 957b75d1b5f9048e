#include "platform/dossiers.h"

namespace {
char Minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The position after the character that starts at i: its first byte and the UTF-8 continuation bytes.
size_t ApresCaractere(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
}  // namespace

bool CorrespondMotif(std::string_view nom, std::string_view motif) {
    // Iterative match with one back-tracking point for the last "*".
    size_t n = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
    // "?" and "*" take whole characters, so that "?" stands for one accented letter as well.
    while (n < nom.size()) {
        if (m < motif.size() && motif[m] == '*') {
            etoile = m++;
            reprise = n;
        } else if (m < motif.size() && motif[m] == '?') {
            n = ApresCaractere(nom, n), ++m;
        } else if (m < motif.size() && Minuscule(motif[m]) == Minuscule(nom[n])) {
            ++n, ++m;
        } else if (etoile != std::string_view::npos) {
            m = etoile + 1;
            n = reprise = ApresCaractere(nom, reprise);
        } else {
            return false;
        }
    }
    while (m < motif.size() && motif[m] == '*') ++m;
    return m == motif.size();
}
