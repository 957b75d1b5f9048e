// The conversion library's parsing of untrusted text: definition strings, lines of its list of systems
// and registry data. Each must give a result or an Erreur, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "definition.h"
#include "runtime/erreurs.h"
#include "systemes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    try {
        (void)convertisseur::LireDefinition(texte);
    } catch (const std::exception&) {
    }
    try {
        (void)convertisseur::LireListe(texte);
    } catch (const std::exception&) {
    }
    // Registry data: the value's name before the first TAB, its data after.
    size_t tab = texte.find('\t');
    std::string nom(texte.substr(0, tab));
    std::string valeur(tab == std::string_view::npos ? std::string_view() : texte.substr(tab + 1));
    try {
        (void)convertisseur::SystemeDepuisRegistre(nom, valeur);
    } catch (const std::exception&) {
    }
    return 0;
}
