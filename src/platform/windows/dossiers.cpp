#include <windows.h>

#include <algorithm>

#include "platform/dossiers.h"
#include "platform/windows/large.h"

std::vector<EntreeDossier> ListerDossier(const std::string& dossier) {
    std::vector<EntreeDossier> entrees;
    // No folder has an empty name (the pattern would list the root of the current drive).
    if (dossier.empty()) return entrees;
    WIN32_FIND_DATAW trouve;
    HANDLE recherche = ::FindFirstFileExW(VersLarge(dossier + SeparateurChemin + "*").c_str(), FindExInfoBasic,
                                          &trouve, FindExSearchNameMatch, nullptr, 0);
    if (recherche == INVALID_HANDLE_VALUE) return entrees;
    do {
        std::string nom = DepuisLarge(trouve.cFileName);
        if (nom == "." || nom == "..") continue;
        const DWORD attributs = trouve.dwFileAttributes;
        // A junction or a link to a directory is not walked into, as on POSIX.
        entrees.push_back({std::move(nom),
                           (attributs & FILE_ATTRIBUTE_DIRECTORY) && !(attributs & FILE_ATTRIBUTE_REPARSE_POINT),
                           (attributs & FILE_ATTRIBUTE_HIDDEN) != 0, (attributs & FILE_ATTRIBUTE_SYSTEM) != 0});
    } while (::FindNextFileW(recherche, &trouve));
    ::FindClose(recherche);
    // Sorted by name, so that the scan meets the entries in the same order on every file system.
    std::sort(entrees.begin(), entrees.end(), [](const EntreeDossier& a, const EntreeDossier& b) { return a.Nom < b.Nom; });
    return entrees;
}
