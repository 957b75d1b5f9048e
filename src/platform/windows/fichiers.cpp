#include "platform/fichiers.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/windows/large.h"
#include "runtime/erreurs.h"

namespace {
// The system's error codes under the texts that the POSIX side gives for the same faults.
[[noreturn]] void LeverErreurFichier(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_DIRECTORY:
            throw Erreur(std::string(textes::FichierIntrouvable));
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:  // a file that another program keeps locked
        case ERROR_LOCK_VIOLATION:
            throw Erreur("Accès refusé");
        case ERROR_FILENAME_EXCED_RANGE:
            throw Erreur("Nom de fichier trop long");
        case ERROR_TOO_MANY_OPEN_FILES:
            throw Erreur("Trop de fichiers ouverts");
        default:
            throw Erreur("Erreur d'entrée/sortie " + std::to_string(code));
    }
}

class Poignee {
public:
    explicit Poignee(HANDLE h) : h_(h) {}
    ~Poignee() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    HANDLE get() const { return h_; }
    bool valide() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// A file on disk (not a directory, a device or a pipe), links followed.
bool EstFichierDisque(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

bool FichierExiste(const std::string& chemin) {
    if (chemin.empty()) return false;
    // Opened for its attributes only; directories need the backup flag to open at all.
    Poignee f(::CreateFileW(VersLarge(chemin).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return f.valide() && EstFichierDisque(f.get());
}

std::vector<uint8_t> LireFichier(const std::string& chemin) {
    if (chemin.empty()) LeverErreurFichier(ERROR_FILE_NOT_FOUND);
    Poignee f(::CreateFileW(VersLarge(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f.valide()) LeverErreurFichier(::GetLastError());
    // Only files on disk are read, so that a device or a pipe under a tile's name can't hang the read.
    if (!EstFichierDisque(f.get())) LeverErreurFichier(ERROR_ACCESS_DENIED);
    LARGE_INTEGER taille{};
    if (!::GetFileSizeEx(f.get(), &taille)) LeverErreurFichier(::GetLastError());
    std::vector<uint8_t> octets;
    octets.reserve(static_cast<size_t>(std::min<LONGLONG>(taille.QuadPart, LONGLONG{1} << 26)));
    uint8_t tampon[1 << 16];
    for (;;) {
        DWORD lus = 0;
        if (!::ReadFile(f.get(), tampon, sizeof tampon, &lus, nullptr)) LeverErreurFichier(::GetLastError());
        if (lus == 0) break;
        octets.insert(octets.end(), tampon, tampon + lus);
    }
    return octets;
}
