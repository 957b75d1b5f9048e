// Run-time loading of a shared library and the version of a library file.
#pragma once

#include <cstdint>
#include <optional>
#include <initializer_list>
#include <string>

class Bibliotheque {
public:
    using Poignee = void*;
    // Loads the library at the path; no handle (nullptr) when it can't be loaded.
    static Poignee Charger(const std::string& chemin);
    // The address of an entry point, or nullptr when the library has none of that name.
    static void* Symbole(Poignee bibliotheque, const char* nom);
    static void Liberer(Poignee bibliotheque);
};

// The most significant 32 bits of a library file's version: major number in the high 16 bits, minor in
// the low 16. On Windows it comes from the version resource; on POSIX from the real file name that the
// symbolic links lead to (libX.so.2.4.0 gives 2.4). None when the file has no version.
std::optional<uint32_t> VersionFichier(const std::string& chemin);

// The folder of the library or program file that holds the calling code (the platform library is linked
// statically into each), empty when the system can't tell.
std::string DossierDuModule();

// The entry point of a library of the program loaded at its first use, exported under its plain name.
#ifdef _WIN32
#define POINT_ENTREE_BIBLIOTHEQUE extern "C" __declspec(dllexport)
#else
#define POINT_ENTREE_BIBLIOTHEQUE extern "C" __attribute__((visibility("default")))
#endif

// A library of the program loaded at its first use: the table of functions its entry point (a function
// without arguments) gives, the library looked for by name in each folder in turn, empty folders skipped,
// and kept loaded to the end of the run. Null when no folder has it.
template <class Table>
const Table* TableBibliotheque(std::initializer_list<std::string> dossiers, const std::string& nom,
                               const char* pointEntree) {
    for (const std::string& dossier : dossiers) {
        if (dossier.empty()) continue;
        Bibliotheque::Poignee bibliotheque = Bibliotheque::Charger(dossier + "/" + nom);
        if (!bibliotheque) continue;
        if (auto entree = reinterpret_cast<const Table* (*)()>(Bibliotheque::Symbole(bibliotheque, pointEntree)))
            return entree();
        Bibliotheque::Liberer(bibliotheque);
    }
    return nullptr;
}
