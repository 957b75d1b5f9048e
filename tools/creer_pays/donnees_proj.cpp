/*
 * On Windows, points GDAL's PROJ at the first candidate folder that holds proj.db; on other
 * platforms the function is empty.
 */
#include "donnees_proj.h"

#ifdef _WIN32
#include <cstdlib>
#include <string>

#include <ogr_srs_api.h>

#include "platform/bibliotheque.h"
#include "platform/fichiers.h"
#include "runtime/erreurs.h"
#endif

void ChoisirDonneesProj() {
#ifdef _WIN32
    // The mere presence of either variable ends the search: the folder it names isn't checked for
    // proj.db.
    if (std::getenv("PROJ_DATA") != nullptr || std::getenv("PROJ_LIB") != nullptr) return;
    const std::string programme = DossierDuModule() + "\\proj";
    for (const std::string& dossier : {programme, std::string(DOSSIER_KARTOZA)}) {
        if (!FichierExiste(dossier + "\\proj.db")) continue;
        const char* chemins[] = {dossier.c_str(), nullptr};
        OSRSetPROJSearchPaths(chemins);
        return;
    }
    throw Erreur("Les données de PROJ (proj.db) sont introuvables, ni dans " + programme + " ni dans " +
                 DOSSIER_KARTOZA);
#endif
}
