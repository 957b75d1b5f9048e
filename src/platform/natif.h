// What differs between the systems at compile time: the path separator, the calling convention of the
// conversion library's entry points, how a library exports them and how a library file is named.
#pragma once

#include <string>

#if defined(_WIN32)
inline constexpr char SeparateurChemin = '\\';
// 32-bit Windows libraries take their arguments in 32-bit slots removed by the callee; the entry points
// are exported under their plain names by a module-definition file.
#if !defined(_WIN64)
#define APPEL_STANDARD __stdcall
#else
#define APPEL_STANDARD
#endif
#define EXPORTE_BIBLIOTHEQUE
inline std::string NomFichierBibliotheque(const std::string& nom) { return nom + ".dll"; }
#else
inline constexpr char SeparateurChemin = '/';
#define APPEL_STANDARD
#define EXPORTE_BIBLIOTHEQUE __attribute__((visibility("default")))
inline std::string NomFichierBibliotheque(const std::string& nom) { return "lib" + nom + ".so"; }
#endif
