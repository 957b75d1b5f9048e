// What the binding tests do differently on each system.
#pragma once

#include <QString>

#include <string>

// True while the library at that path is loaded in the process.
bool BibliothequeChargee(const std::string& chemin);
// A converter folder whose library passes the version test but can't be loaded; `dossier` is an empty
// temporary folder that the test may fill.
std::string FauxConvertisseur(const QString& dossier);
// Adds a value that is not a text to the converter's key: what the system's registry holds besides texts.
void EcrireValeurNonTexte(const std::string& nom);
