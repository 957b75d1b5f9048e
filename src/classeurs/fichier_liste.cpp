/*
 * Reads and writes a register according to its extension: text goes through the program's own
 * reader and CSV writer, other formats through the function table that Ogr loads on first use.
 * Reading checks the size first, then hands text and spreadsheet tables to VerifierContenu.
 * Writing fills a temporary neighbour and renames it over the destination as the last step. Errors
 * found here leave through Echouer, which puts the file's name in front.
 */
#include "classeurs/fichier_liste.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "classeurs/chemins_liste.h"
#include "classeurs/ogr_liste.h"
#include "platform/bibliotheque.h"
#include "platform/fichiers.h"

using namespace chemins_liste;

namespace {
void VerifierTaille(const std::string& chemin) {
    std::error_code erreur;
    // The error_code forms keep the standard library from throwing its own exceptions, so the user
    // gets these French messages instead.
    const auto statut = std::filesystem::status(Chemin(chemin), erreur);
    if (erreur || !std::filesystem::exists(statut)) Echouer(chemin, "fichier introuvable");
    if (!std::filesystem::is_regular_file(statut)) Echouer(chemin, "ce n'est pas un fichier");
    const uint64_t taille = std::filesystem::file_size(Chemin(chemin), erreur);
    if (erreur) Echouer(chemin, "fichier illisible");
    if (taille > TailleMaxListe) {
        char texte[200];
        std::snprintf(texte, sizeof texte, "fichier trop gros (%.0f Mo, au plus %.0f Mo pour une liste)",
                      static_cast<double>(taille) / (1024.0 * 1024.0),
                      static_cast<double>(TailleMaxListe) / (1024.0 * 1024.0));
        Echouer(chemin, texte);
    }
}

// The bytes go to cible but messages name chemin, so the user reads the name they chose and not
// the temporary one.
void EcrireOctets(const std::string& chemin, const std::filesystem::path& cible, const std::string& octets) {
    std::ofstream flux(cible, std::ios::binary | std::ios::trunc);
    if (flux) flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    // Closing flushes the last buffer, so a full disk may show up only here; the final test must
    // stay after it.
    if (flux) flux.close();
    if (!flux) Echouer(chemin, "impossible d'écrire le fichier (dossier en lecture seule, fichier ouvert ailleurs ou disque plein)");
}


// The OGR half, loaded once: beside the program first, then in its build or install folder.
const TFonctionsOgr& Ogr(const std::string& chemin) {
    // The static runs the search once, and a null result is kept too: later calls raise the
    // message below without searching again.
    static const TFonctionsOgr* fonctions = TableBibliotheque<TFonctionsOgr>(
        {DossierDuModule(), std::string(DOSSIER_CLASSEURS_OGR)}, NOM_CLASSEURS_OGR, PointEntreeOgr);
    if (!fonctions)
        Echouer(chemin, "la lecture et l'écriture des tableurs et des fichiers GPS ne sont pas installées (" +
                            std::string(NOM_CLASSEURS_OGR) + " introuvable) : utilisez un fichier CSV");
    return *fonctions;
}
}  // namespace

std::vector<std::string> FeuillesFichierListe(const std::string& chemin) {
    // Answered from the extension alone: a text file is neither opened nor checked for existence
    // here.
    if (EstTexte(Extension(chemin))) return {std::string()};
    VerifierTaille(chemin);
    return Ogr(chemin).Feuilles(chemin);
}

TTableauListe LireFichierListe(const std::string& chemin, int feuille) {
    VerifierTaille(chemin);
    TTableauListe tableau;
    if (EstTexte(Extension(chemin))) {
        try {
            const std::vector<uint8_t> octets = LireFichier(chemin, TailleMaxListe);
            tableau = LireTexteTableau(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
        } catch (const std::exception& erreur) {
            Echouer(chemin, erreur.what());
        }
    } else {
        tableau = Ogr(chemin).Lire(chemin, feuille);
        // Points in degrees return before VerifierContenu, which applies to text and spreadsheet
        // tables.
        if (tableau.DegresWgs84) return tableau;
    }
    try {
        VerifierContenu(tableau);
    } catch (const std::exception& erreur) {
        Echouer(chemin, erreur.what());
    }
    return tableau;
}

void EcrireFichierListe(const std::string& chemin, const std::vector<std::vector<std::string>>& lignes,
                        int colonneNom, int colonneZ, const PositionExport& position) {
    const std::string ext = Extension(chemin);
    if (!EstTexte(ext) && ext != ".ods" && ext != ".xlsx" && ext != ".gpx")
        Echouer(chemin, "extension inconnue : choisissez .csv, .ods, .xlsx ou .gpx");
    const std::filesystem::path cible = Chemin(chemin);
    std::filesystem::path temporaire = cible;
    // "bilan.ods" is first written as "bilan.enregistrement.ods". The same folder keeps the rename
    // on one volume, and the extension stays last.
    temporaire.replace_filename(cible.stem().u8string() + u8".enregistrement" + cible.extension().u8string());
    std::error_code erreur;
    // Clears what an interrupted save may have left; a missing file is no error, and the result is
    // not looked at.
    std::filesystem::remove(temporaire, erreur);
    try {
        if (EstTexte(ext)) {
            EcrireOctets(chemin, temporaire, TexteCsvFrancais(lignes));
        } else {
            const std::u8string t = temporaire.u8string();
            Ogr(chemin).Ecrire(chemin, std::string(t.begin(), t.end()), ext, lignes, colonneNom, colonneZ, position);
        }
        std::filesystem::rename(temporaire, cible, erreur);
        if (erreur) Echouer(chemin, "impossible de remplacer le fichier (ouvert dans un autre programme ?)");
    } catch (...) {
        // Covers a failed write as well as a failed rename; the original exception then goes on to
        // the caller.
        std::filesystem::remove(temporaire, erreur);
        throw;
    }
}
