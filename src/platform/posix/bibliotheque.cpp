#include "platform/bibliotheque.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <regex>

Bibliotheque::Poignee Bibliotheque::Charger(const std::string& chemin) {
    // dlopen takes an empty name for the program itself, which is no library at that path.
    if (chemin.empty()) return nullptr;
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
    static const std::regex forme(R"(.*\.so\.(\d+)\.(\d+)(\.\d+)*)");
    std::smatch m;
    if (!std::regex_match(nom, m, forme)) return std::nullopt;
    // Each number must fit 16 bits; leading zeros add nothing.
    auto nombre = [](const std::string& chiffres) -> std::optional<uint32_t> {
        uint32_t v = 0;
        for (char c : chiffres)
            if ((v = v * 10 + static_cast<uint32_t>(c - '0')) > 0xFFFF) return std::nullopt;
        return v;
    };
    std::optional<uint32_t> majeur = nombre(m[1].str()), mineur = nombre(m[2].str());
    if (!majeur || !mineur) return std::nullopt;
    return *majeur << 16 | *mineur;
}

std::string DossierDuModule() {
    // The shared object that holds this very function.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&DossierDuModule), &info) == 0 || !info.dli_fname) return {};
    char reel[PATH_MAX];
    if (!::realpath(info.dli_fname, reel)) return {};
    std::string chemin(reel);
    return chemin.substr(0, chemin.find_last_of('/'));
}
