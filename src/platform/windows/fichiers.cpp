#include "platform/fichiers.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/windows/large.h"
#include "platform/erreurs_fichier.h"
#include "platform/lecture_bornee.h"
#include "runtime/erreurs.h"

namespace {
using namespace textes_fichier;
// The system's error codes under the words that the POSIX side gives for the same faults.
constexpr ErreurNommee ErreursNommees[] = {
    {ERROR_FILE_NOT_FOUND, textes::FichierIntrouvable},
    {ERROR_PATH_NOT_FOUND, textes::FichierIntrouvable},
    {ERROR_INVALID_NAME, textes::FichierIntrouvable},
    {ERROR_BAD_PATHNAME, textes::FichierIntrouvable},
    {ERROR_INVALID_DRIVE, textes::FichierIntrouvable},
    {ERROR_BAD_NETPATH, textes::FichierIntrouvable},
    {ERROR_BAD_NET_NAME, textes::FichierIntrouvable},
    {ERROR_DIRECTORY, textes::FichierIntrouvable},
    {ERROR_ACCESS_DENIED, AccesRefuse},
    {ERROR_SHARING_VIOLATION, AccesRefuse},  // a file that another program keeps locked
    {ERROR_LOCK_VIOLATION, AccesRefuse},
    {ERROR_CANT_RESOLVE_FILENAME, TropDeLiens},
    {ERROR_FILENAME_EXCED_RANGE, NomTropLong},
    {ERROR_TOO_MANY_OPEN_FILES, TropDeFichiers},
    {ERROR_DISK_FULL, DisquePlein},
    {ERROR_HANDLE_DISK_FULL, DisquePlein},
    {ERROR_WRITE_PROTECT, LectureSeule},
    {ERROR_FILE_TOO_LARGE, TropVolumineux},
    {ERROR_NOT_ENOUGH_MEMORY, MemoireInsuffisante},
    {ERROR_OUTOFMEMORY, MemoireInsuffisante},
    {ERROR_CRC, ErreurDisque},
    {ERROR_READ_FAULT, ErreurDisque},
    {ERROR_SECTOR_NOT_FOUND, ErreurDisque},
    {ERROR_NOT_READY, PeripheriqueIntrouvable},
    {ERROR_DEV_NOT_EXIST, PeripheriqueIntrouvable},
    {ERROR_BUSY, Occupe},
    {ERROR_OPERATION_ABORTED, Interrompue},
    {ERROR_NETNAME_DELETED, ReseauInaccessible},
    {ERROR_UNEXP_NET_ERR, ReseauInaccessible},
};

[[noreturn]] void LeverErreurFichier(DWORD code) { LeverErreurNommee(ErreursNommees, code); }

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

std::vector<uint8_t> LireDebutFichier(const std::string& chemin, size_t taille) {
    if (chemin.empty()) LeverErreurFichier(ERROR_FILE_NOT_FOUND);
    Poignee f(::CreateFileW(VersLarge(chemin).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f.valide()) LeverErreurFichier(::GetLastError());
    // Only files on disk are read, so that a device or a pipe under a tile's name can't hang the read.
    if (!EstFichierDisque(f.get())) LeverErreurFichier(ERROR_ACCESS_DENIED);
    LARGE_INTEGER tailleFichier{};
    if (!::GetFileSizeEx(f.get(), &tailleFichier)) LeverErreurFichier(::GetLastError());
    return LireJusquA(static_cast<uint64_t>(std::max<LONGLONG>(tailleFichier.QuadPart, 0)), taille,
                      [&](uint8_t* destination, size_t place) {
                          // ReadFile takes at most a DWORD's worth of bytes at a time.
                          const DWORD demande = static_cast<DWORD>(std::min<size_t>(place, DWORD{1} << 30));
                          DWORD n = 0;
                          if (!::ReadFile(f.get(), destination, demande, &n, nullptr))
                              LeverErreurFichier(::GetLastError());
                          return static_cast<size_t>(n);
                      });
}

void EcrireFichier(const std::string& chemin, const std::vector<uint8_t>& octets) {
    auto echec = [&](DWORD code) {
        LeverErreurEcriture(chemin, code == ERROR_PATH_NOT_FOUND || code == ERROR_FILE_NOT_FOUND ||
                                            code == ERROR_DIRECTORY
                                        ? std::string(DossierIntrouvable)
                                        : TexteErreurNommee(ErreursNommees, code));
    };
    if (chemin.empty()) echec(ERROR_PATH_NOT_FOUND);
    const std::wstring large = VersLarge(chemin);
    DWORD code = ERROR_SUCCESS;
    bool disque = false;
    {
        Poignee f(::CreateFileW(large.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
        if (!f.valide()) echec(::GetLastError());
        disque = EstFichierDisque(f.get());
        for (size_t ecrits = 0; ecrits < octets.size();) {
            // WriteFile takes at most a DWORD's worth of bytes at a time.
            const DWORD demande = static_cast<DWORD>(std::min<size_t>(octets.size() - ecrits, DWORD{1} << 30));
            DWORD n = 0;
            if (!::WriteFile(f.get(), octets.data() + ecrits, demande, &n, nullptr)) {
                code = ::GetLastError();
                break;
            }
            if (n == 0) {
                code = ERROR_DISK_FULL;
                break;
            }
            ecrits += n;
        }
    }
    if (code == ERROR_SUCCESS) return;
    // A file on disk cut short by the failure is removed, so that no truncated tile is read later; a device
    // written to is left alone.
    if (disque) ::DeleteFileW(large.c_str());
    echec(code);
}
