/*
 * Turns the text of the systems list into records, and each record into the single string stored
 * in the registry and back. LireListe checks the fields line by line and raises at the first
 * fault, so its caller gets a whole list or none. DonneesRegistre and SystemeDepuisRegistre must
 * agree on one layout, which can be cut apart again because LireListe refuses a comma in the
 * label.
 */
#include "systemes.h"

#include <algorithm>
#include <set>

#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace convertisseur {

namespace {

// Well-formed UTF-8 without control characters.
bool EstUtf8Imprimable(std::string_view texte) {
    return EstUtf8Valide(texte) && std::none_of(texte.begin(), texte.end(), [](char c) {
               // Where char is signed, the bytes of accented letters are negative and would pass
               // for control characters without this cast.
               const auto octet = static_cast<unsigned char>(c);
               return octet < 0x20 || octet == 0x7F;
           });
}

// A registry value's name: letters, digits, "_", "-" and "." only, so that every registry layer stores it as is.
bool EstNomValide(std::string_view nom) {
    if (nom.empty() || nom.size() > 64) return false;
    for (char c : nom) {
        bool permis = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
        if (!permis) return false;
    }
    return true;
}

[[noreturn]] void LeverLigne(int numero, const std::string& raison) {
    throw Erreur("kartoza.txt, ligne " + std::to_string(numero) + " : " + raison);
}

std::vector<std::string_view> Champs(std::string_view ligne, char separateur) {
    std::vector<std::string_view> champs = Decouper(ligne, separateur);
    for (std::string_view& champ : champs) champ = SansBlancs(champ);
    return champs;
}

}  // namespace

std::vector<SystemeListe> LireListe(std::string_view texte) {
    // Left in place, the byte order mark would become part of the first line, hiding a leading "#"
    // or spoiling the system's name.
    if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
    std::vector<SystemeListe> systemes;
    std::set<std::string, std::less<>> noms;
    int numero = 0;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        // A last line without a newline gives npos, which substr takes as "to the end"; debut then
        // moves to the end and stops the loop.
        std::string_view ligne = texte.substr(debut, fin == std::string_view::npos ? fin : fin - debut);
        debut = fin == std::string_view::npos ? texte.size() : fin + 1;
        // Counted before blank lines and comments are skipped, so that the number in an error
        // matches the file.
        ++numero;
        if (ligne.ends_with('\r')) ligne.remove_suffix(1);
        ligne = SansBlancs(ligne);
        if (ligne.empty() || ligne.front() == '#') continue;

        std::vector<std::string_view> champs = Champs(ligne, ';');
        if (champs.size() != 4) LeverLigne(numero, "quatre champs séparés par « ; » attendus");
        // The '0' only holds the place until the third field has been checked.
        SystemeListe systeme{std::string(champs[0]), std::string(champs[1]), '0', std::string(champs[3])};
        if (!EstNomValide(systeme.Nom)) LeverLigne(numero, "nom de système incorrect");
        if (noms.contains(systeme.Nom)) LeverLigne(numero, "système « " + systeme.Nom + " » en double");
        if (systeme.Libelle.empty() || systeme.Libelle.find(',') != std::string::npos ||
            !EstUtf8Imprimable(systeme.Libelle))
            LeverLigne(numero, "libellé vide, avec une virgule ou qui n'est pas de l'UTF-8");
        if (champs[2].size() != 1 || champs[2][0] < '0' || champs[2][0] > '9')
            LeverLigne(numero, "le type doit être un seul chiffre");
        systeme.Type = champs[2][0];
        if (systeme.Crs.empty() || !EstUtf8Imprimable(systeme.Crs)) LeverLigne(numero, "système de coordonnées vide");
        // Tested before adding: the 49th system is accepted, the 50th raises.
        if (systemes.size() == NbSystemesMax) LeverLigne(numero, "plus de 49 systèmes");
        // The name must be copied before the move below empties the record.
        noms.insert(systeme.Nom);
        systemes.push_back(std::move(systeme));
    }
    if (systemes.empty()) throw Erreur("kartoza.txt : aucun système");
    return systemes;
}

std::string DonneesRegistre(const SystemeListe& systeme) {
    return systeme.Libelle + "," + systeme.Type + "," + systeme.Crs;
}

SystemeListe SystemeDepuisRegistre(const std::string& nom, const std::string& donnees) {
    // The CRS may itself hold commas (a PROJ string's +towgs84=...): only the first two cut.
    std::size_t virgule1 = donnees.find(',');
    // With "Lambert 93,4,EPSG:2154" the first comma is at 10, the digit at 11, the second comma at
    // 12 and the CRS starts at 13. The size test comes first, so that neither index runs past the
    // data.
    if (virgule1 == std::string::npos || virgule1 + 2 >= donnees.size() || donnees[virgule1 + 2] != ',')
        throw Erreur("Valeur de registre incorrecte pour '" + nom + "'");
    char type = donnees[virgule1 + 1];
    if (type < '0' || type > '9' || !EstNomValide(nom))
        throw Erreur("Valeur de registre incorrecte pour '" + nom + "'");
    return SystemeListe{nom, donnees.substr(0, virgule1), type, donnees.substr(virgule1 + 3)};
}

}  // namespace convertisseur
