/*
 * Wraps the system's library loader and finds a library file's version, once for Windows and once
 * for POSIX. A handle from Charger serves Symbole until Liberer gives it back; both accept a null
 * handle, so the result of a failed load can be passed on. VersionFichier works from the path and
 * needs no handle.
 */
#include "bibliotheque.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

Bibliotheque::Poignee Bibliotheque::Charger(const std::string& chemin) {
    return reinterpret_cast<Poignee>(::LoadLibraryA(chemin.c_str()));
}
void* Bibliotheque::Symbole(Poignee b, const char* nom) {
    return b ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(b), nom)) : nullptr;
}
void Bibliotheque::Liberer(Poignee b) {
    if (b) ::FreeLibrary(static_cast<HMODULE>(b));
}

std::optional<uint32_t> VersionFichier(const std::string& chemin) {
    DWORD inutile = 0;
    DWORD taille = ::GetFileVersionInfoSizeA(chemin.c_str(), &inutile);
    if (taille == 0) return std::nullopt;
    std::vector<char> donnees(taille);
    if (!::GetFileVersionInfoA(chemin.c_str(), 0, taille, donnees.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT longueur = 0;
    // info points into donnees, which must outlive its use.
    if (!::VerQueryValueA(donnees.data(), "\\", reinterpret_cast<void**>(&info), &longueur) || !info) return std::nullopt;
    return static_cast<uint32_t>(info->dwFileVersionMS);
}
#else
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <regex>

Bibliotheque::Poignee Bibliotheque::Charger(const std::string& chemin) {
    // dlopen takes an empty name for the program itself, which is no library at that path.
    if (chemin.empty()) return nullptr;
    // RTLD_NOW resolves the library's undefined symbols here, so that a missing one fails the load
    // instead of a later call.
    return ::dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* Bibliotheque::Symbole(Poignee b, const char* nom) { return b ? ::dlsym(b, nom) : nullptr; }
void Bibliotheque::Liberer(Poignee b) {
    if (b) ::dlclose(b);
}

std::optional<uint32_t> VersionFichier(const std::string& chemin) {
    char reel[PATH_MAX];
    if (!::realpath(chemin.c_str(), reel)) return std::nullopt;
    std::string nom(reel);
    nom = nom.substr(nom.find_last_of('/') + 1);
    // At least two numbers must follow ".so": libX.so.2 gives no version, and numbers after the
    // second are ignored.
    static const std::regex forme(R"(.*\.so\.(\d+)\.(\d+)(\.\d+)*)");
    std::smatch m;
    if (!std::regex_match(nom, m, forme)) return std::nullopt;
    // Each number must fit 16 bits; leading zeros add nothing.
    auto nombre = [](const std::string& chiffres) -> std::optional<uint32_t> {
        uint32_t v = 0;
        // Tested at each digit, v never passes 65535 * 10 + 9, well within 32 bits however long
        // the number.
        for (char c : chiffres)
            if ((v = v * 10 + static_cast<uint32_t>(c - '0')) > 0xFFFF) return std::nullopt;
        return v;
    };
    std::optional<uint32_t> majeur = nombre(m[1].str()), mineur = nombre(m[2].str());
    if (!majeur || !mineur) return std::nullopt;
    // 2 and 4 give 0x00020004.
    return *majeur << 16 | *mineur;
}
#endif
