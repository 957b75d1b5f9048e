// What both halves of the register files share: UTF-8 paths, the file's name in messages, its extension.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/texte.h"

namespace chemins_liste {
// The bytes go through a u8string because the path constructor reads a plain std::string in the
// system code page on Windows, which would garble accented names.
inline std::filesystem::path Chemin(const std::string& chemin) {
    return std::filesystem::path(std::u8string(chemin.begin(), chemin.end()));
}

inline std::string NomFichier(const std::string& chemin) {
    const std::u8string nom = Chemin(chemin).filename().u8string();
    return std::string(nom.begin(), nom.end());
}

// Marked noreturn so that callers can go on after a failed test without a return of their own.
[[noreturn]] inline void Echouer(const std::string& chemin, const std::string& texte) {
    throw std::runtime_error("« " + NomFichier(chemin) + " » : " + texte);
}

inline std::string Extension(const std::string& chemin) {
    const std::u8string e = Chemin(chemin).extension().u8string();
    std::string ext(e.begin(), e.end());
    // "Grottes.CSV" gives ".csv", so callers compare with lower-case literals; a name without a
    // dot gives an empty string.
    for (char& c : ext) c = MinusculeAscii(c);
    return ext;
}

inline bool EstTexte(const std::string& ext) { return ext == ".csv" || ext == ".txt" || ext == ".tsv" || ext == ".tab"; }
}  // namespace chemins_liste
