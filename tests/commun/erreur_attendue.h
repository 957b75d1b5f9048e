// Test helper: the text of the error that an operation raises.
#pragma once

#include <exception>
#include <string>

// Runs the operation and gives the what() of the std::exception it raised, or "(aucune erreur)" when it
// returned normally.
template <typename Operation>
std::string TexteErreur(Operation&& operation) {
    try {
        operation();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(aucune erreur)";
}
