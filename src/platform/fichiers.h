// Whole files and text lines, with the platform's file errors ("Fichier introuvable" for a missing file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file into memory; raises an Erreur with the platform's text when it can't.
std::vector<uint8_t> LireFichier(const std::string& chemin);

// True when a regular file (or a link to one) exists at the path.
bool FichierExiste(const std::string& chemin);

// Reads a text file line by line: a line ends at CR, an LF right after the CR belongs to the line end,
// an LF anywhere else is an ordinary character, and the byte 26 or the end of the file ends the text.
// Lines are decoded from Windows-1252 to UTF-8. Once the text has ended every further line reads as empty.
class LecteurLignes {
public:
    explicit LecteurLignes(const std::string& chemin);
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
