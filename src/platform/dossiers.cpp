#include "dossiers.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "runtime/texte.h"

std::vector<EntreeDossier> ListerDossier(const std::string& dossier) {
    std::vector<EntreeDossier> entrees;
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return entrees;
    while (dirent* e = ::readdir(d)) {
        std::string nom = e->d_name;
        if (nom == "." || nom == "..") continue;
        EntreeDossier entree{nom, false, nom[0] == '.', false};
        if (e->d_type == DT_DIR) {
            entree.EstDossier = true;
        } else if (e->d_type == DT_UNKNOWN) {
            struct stat etat {};
            std::string chemin = dossier + SeparateurChemin + nom;
            entree.EstDossier = ::lstat(chemin.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
        }
        entrees.push_back(std::move(entree));
    }
    ::closedir(d);
    // Sorted by name, so that the scan meets the entries in the same order on every file system.
    std::sort(entrees.begin(), entrees.end(), [](const EntreeDossier& a, const EntreeDossier& b) { return a.Nom < b.Nom; });
    return entrees;
}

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
