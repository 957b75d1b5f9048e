#include "systemes.h"

#include <cstdint>
#include <set>

#include "runtime/erreurs.h"

namespace convertisseur {

namespace {

std::string_view SansBlancs(std::string_view texte) {
    const char* blancs = " \t";
    std::size_t debut = texte.find_first_not_of(blancs);
    if (debut == std::string_view::npos) return {};
    std::size_t fin = texte.find_last_not_of(blancs);
    return texte.substr(debut, fin - debut + 1);
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF) without control characters.
bool EstUtf8Imprimable(std::string_view texte) {
    std::size_t i = 0;
    while (i < texte.size()) {
        auto octet = static_cast<unsigned char>(texte[i]);
        if (octet < 0x80) {
            if (octet < 0x20 || octet == 0x7F) return false;
            ++i;
            continue;
        }
        int suite;
        uint32_t point;
        if (octet >= 0xC2 && octet <= 0xDF) { suite = 1; point = octet & 0x1F; }
        else if (octet >= 0xE0 && octet <= 0xEF) { suite = 2; point = octet & 0x0F; }
        else if (octet >= 0xF0 && octet <= 0xF4) { suite = 3; point = octet & 0x07; }
        else return false;
        for (int k = 1; k <= suite; ++k) {
            if (i + static_cast<std::size_t>(k) >= texte.size()) return false;
            auto c = static_cast<unsigned char>(texte[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return false;
            point = (point << 6) | (c & 0x3F);
        }
        if ((suite == 2 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (suite == 3 && (point < 0x10000 || point > 0x10FFFF)))
            return false;
        i += static_cast<std::size_t>(suite) + 1;
    }
    return true;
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
    std::vector<std::string_view> champs;
    std::size_t debut = 0;
    while (true) {
        std::size_t fin = ligne.find(separateur, debut);
        champs.push_back(SansBlancs(ligne.substr(debut, fin == std::string_view::npos ? fin : fin - debut)));
        if (fin == std::string_view::npos) return champs;
        debut = fin + 1;
    }
}

}  // namespace

std::vector<SystemeListe> LireListe(std::string_view texte) {
    if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
    std::vector<SystemeListe> systemes;
    std::set<std::string, std::less<>> noms;
    int numero = 0;
    std::size_t debut = 0;
    while (debut < texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        std::string_view ligne = texte.substr(debut, fin == std::string_view::npos ? fin : fin - debut);
        debut = fin == std::string_view::npos ? texte.size() : fin + 1;
        ++numero;
        if (ligne.ends_with('\r')) ligne.remove_suffix(1);
        ligne = SansBlancs(ligne);
        if (ligne.empty() || ligne.front() == '#') continue;

        std::vector<std::string_view> champs = Champs(ligne, ';');
        if (champs.size() != 4) LeverLigne(numero, "quatre champs séparés par « ; » attendus");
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
        if (systemes.size() == NbSystemesMax) LeverLigne(numero, "plus de 49 systèmes");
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
    if (virgule1 == std::string::npos || virgule1 + 2 >= donnees.size() || donnees[virgule1 + 2] != ',')
        throw Erreur("Valeur de registre incorrecte pour '" + nom + "'");
    char type = donnees[virgule1 + 1];
    if (type < '0' || type > '9' || !EstNomValide(nom))
        throw Erreur("Valeur de registre incorrecte pour '" + nom + "'");
    return SystemeListe{nom, donnees.substr(0, virgule1), type, donnees.substr(virgule1 + 3)};
}

}  // namespace convertisseur
