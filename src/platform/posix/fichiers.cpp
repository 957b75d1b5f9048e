#include "platform/fichiers.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/erreurs_fichier.h"
#include "platform/lecture_bornee.h"
#include "runtime/erreurs.h"

namespace {
using namespace textes_fichier;
// The system's file errors in words.
constexpr ErreurNommee ErreursNommees[] = {
    {ENOENT, textes::FichierIntrouvable},
    {ENOTDIR, textes::FichierIntrouvable},
    {EACCES, AccesRefuse},
    {EPERM, AccesRefuse},
    {EISDIR, AccesRefuse},
    {ELOOP, TropDeLiens},
    {ENAMETOOLONG, NomTropLong},
    {EMFILE, TropDeFichiers},
    {ENFILE, TropDeFichiers},
    {ENOSPC, DisquePlein},
#ifdef EDQUOT
    {EDQUOT, QuotaDepasse},
#endif
    {EROFS, LectureSeule},
    {EFBIG, TropVolumineux},
    {EOVERFLOW, TropVolumineux},
    {ENOMEM, MemoireInsuffisante},
    {EIO, ErreurDisque},
    {ENXIO, PeripheriqueIntrouvable},
    {ENODEV, PeripheriqueIntrouvable},
    {EBUSY, Occupe},
    {ETXTBSY, Occupe},
    {EAGAIN, Indisponible},
    {EINTR, Interrompue},
#ifdef ESTALE
    {ESTALE, ReseauInaccessible},
#endif
};

[[noreturn]] void LeverErreurFichier(int code) { LeverErreurNommee(ErreursNommees, static_cast<uint32_t>(code)); }

struct FermerDescripteur {
    void operator()(const int* descripteur) const { ::close(*descripteur); }
};
}  // namespace

bool FichierExiste(const std::string& chemin) {
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

std::vector<uint8_t> LireDebutFichier(const std::string& chemin, size_t taille) {
    // Opened without blocking and tested on the open file: only a regular file is read, so that a pipe
    // (which would wait for a writer) or a device (which never ends) under a tile's name can't hang the read.
    const int descripteur = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0) LeverErreurFichier(errno);
    const std::unique_ptr<const int, FermerDescripteur> fermeture(&descripteur);
    struct stat etat {};
    if (::fstat(descripteur, &etat) != 0) LeverErreurFichier(errno);
    if (!S_ISREG(etat.st_mode)) LeverErreurFichier(EISDIR);
    return LireJusquA(static_cast<uint64_t>(std::max<off_t>(etat.st_size, 0)), taille,
                      [&](uint8_t* destination, size_t place) {
                          for (;;) {
                              const ssize_t n = ::read(descripteur, destination, place);
                              if (n >= 0) return static_cast<size_t>(n);
                              if (errno != EINTR) LeverErreurFichier(errno);
                          }
                      });
}

void EcrireFichier(const std::string& chemin, const std::vector<uint8_t>& octets) {
    auto echec = [&](int code) {
        LeverErreurEcriture(chemin, code == ENOENT || code == ENOTDIR
                                        ? std::string(DossierIntrouvable)
                                        : TexteErreurNommee(ErreursNommees, static_cast<uint32_t>(code)));
    };
    const int descripteur = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descripteur < 0) echec(errno);
    // A regular file cut short by the failure is removed, so that no truncated tile is read later; a device
    // written to (a terminal, /dev/full) is left alone.
    struct stat etat {};
    const bool ordinaire = ::fstat(descripteur, &etat) == 0 && S_ISREG(etat.st_mode);
    auto abandonner = [&](int code) {
        if (ordinaire) ::unlink(chemin.c_str());
        echec(code);
    };
    for (size_t ecrits = 0; ecrits < octets.size();) {
        const ssize_t n = ::write(descripteur, octets.data() + ecrits, octets.size() - ecrits);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            ::close(descripteur);
            abandonner(code);
        }
        ecrits += static_cast<size_t>(n);
    }
    // Where the data only reaches the disk at close (a network or a full disk's delayed write), close reports it.
    if (::close(descripteur) != 0 && errno != EINTR) abandonner(errno);
}
