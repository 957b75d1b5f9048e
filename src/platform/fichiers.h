// Whole files and text lines, with the platform's file errors ("Fichier introuvable" for a missing file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file into memory; raises an Erreur with the platform's text when it can't, and
// "Fichier trop volumineux (plus de ...)" when it holds more than tailleMax bytes (those beyond are not read).
// Only a regular file (or a link to one) is read: anything else is "Accès refusé".
std::vector<uint8_t> LireFichier(const std::string& chemin, size_t tailleMax = SIZE_MAX);

// Reads the first bytes of the file, taille of them at the most; the rest of the file is never read.
// Raises the same errors as LireFichier.
std::vector<uint8_t> LireDebutFichier(const std::string& chemin, size_t taille);

// Writes the bytes to a file, creating or replacing it. Raises "Impossible d'écrire le fichier <chemin> : "
// and the platform's words ("Dossier introuvable" when its folder doesn't exist, "Accès refusé", "Disque
// plein", ...); a regular file left half-written by the failure is removed.
void EcrireFichier(const std::string& chemin, const std::vector<uint8_t>& octets);

// True when a regular file (or a link to one) exists at the path.
bool FichierExiste(const std::string& chemin);

// Reads a text file line by line: a line ends at CR, an LF right after the CR belongs to the line end,
// an LF anywhere else is an ordinary character, and the byte 26 or the end of the file ends the text.
// Lines are decoded from Windows-1252 to UTF-8. Once the text has ended every further line reads as empty.
// A file larger than tailleMax bytes is refused as LireFichier refuses it.
class LecteurLignes {
public:
    explicit LecteurLignes(const std::string& chemin, size_t tailleMax = SIZE_MAX);
    // Reads the lines of a text already in memory.
    explicit LecteurLignes(std::vector<uint8_t> octets);
    // The next line, or an empty line once the text has ended.
    std::string Lire();
    // True once every line of the text has been read.
    bool Fin() const { return position_ >= fin_; }

private:
    std::vector<uint8_t> octets_;
    size_t position_ = 0;
    size_t fin_ = 0;
};
