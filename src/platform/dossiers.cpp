#include "platform/dossiers.h"

#include "runtime/texte.h"

bool CorrespondMotif(std::string_view nom, std::string_view motif) {
    // Iterative match with one back-tracking point for the last "*".
    size_t n = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
    // "?" and "*" take whole characters, so that "?" stands for one accented letter as well.
    while (n < nom.size()) {
        if (m < motif.size() && motif[m] == '*') {
            etoile = m++;
            reprise = n;
        } else if (m < motif.size() && motif[m] == '?') {
            n = ApresCaractereUtf8(nom, n), ++m;
        } else if (m < motif.size() && MinusculeAscii(motif[m]) == MinusculeAscii(nom[n])) {
            ++n, ++m;
        } else if (etoile != std::string_view::npos) {
            m = etoile + 1;
            n = reprise = ApresCaractereUtf8(nom, reprise);
        } else {
            return false;
        }
    }
    while (m < motif.size() && motif[m] == '*') ++m;
    return m == motif.size();
}
