/*
 * Lists one folder, without going down into it, as entries sorted by name. A folder that can't be
 * opened gives an empty list, not an error.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/dossiers.h"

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
            // Some file systems leave the type unknown, so lstat decides. It doesn't follow links:
            // a link to a directory stays a non-directory, as it does when the type is known.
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
