// Errors of the program: one exception type whose what() is the text shown to the user (UTF-8).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

class Erreur : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts of the errors raised by the language services.
namespace textes {
inline constexpr std::string_view DebordementEntier = "Débordement d'entier";
inline constexpr std::string_view EtendueIncorrecte = "Erreur de vérification d'étendue";
inline constexpr std::string_view DivisionParZero = "Division par zéro";
inline constexpr std::string_view OperationFlottante = "Opération en virgule flottante incorrecte";
inline constexpr std::string_view FichierIntrouvable = "Fichier introuvable";
}  // namespace textes

[[noreturn]] void LeverDebordement();
[[noreturn]] void LeverEtendue();
[[noreturn]] void LeverDivisionParZero();
[[noreturn]] void LeverOperationFlottante();

// A failed assertion: "message (module, ligne n)".
[[noreturn]] void EchecAssertion(std::string_view message, std::string_view module, int ligne);

// Checks an internal consistency rule; raises the assertion failure when it does not hold.
inline void Affirmer(bool condition, std::string_view message, std::string_view module, int ligne) {
    if (!condition) EchecAssertion(message, module, ligne);
}
