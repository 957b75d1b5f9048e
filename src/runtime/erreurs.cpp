/*
 * Turns each kind of failure into a thrown Erreur whose what() is the finished text for the user;
 * control never comes back from these functions, so callers need no fallback value.
 */
#include "erreurs.h"

void LeverDebordement() { throw Erreur(std::string(textes::DebordementEntier)); }
void LeverEtendue() { throw Erreur(std::string(textes::EtendueIncorrecte)); }
void LeverDivisionParZero() { throw Erreur(std::string(textes::DivisionParZero)); }
void LeverOperationFlottante() { throw Erreur(std::string(textes::OperationFlottante)); }

void EchecAssertion(std::string_view message, std::string_view module, int ligne) {
    std::string texte(message);
    texte += " (";
    texte += module;
    texte += ", ligne ";
    texte += std::to_string(ligne);
    texte += ")";
    throw Erreur(texte);
}
