#include "platform/fichiers.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/erreurs_fichier.h"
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
    // Read straight into the result, at most taille bytes, with one byte of room beyond the size found (within
    // the limit), so that the read that finds the end is the second one; a file that grows meanwhile is read to
    // its end or to the limit all the same.
    const auto tailleFichier = static_cast<uint64_t>(std::max<off_t>(etat.st_size, 0));
    std::vector<uint8_t> octets(static_cast<size_t>(std::min<uint64_t>(tailleFichier + 1, taille)));
    size_t lus = 0;
    while (lus < taille) {
        if (lus == octets.size()) octets.resize(std::min(taille, std::max<size_t>(2 * octets.size(), 4096)));
        const ssize_t n = ::read(descripteur, octets.data() + lus, octets.size() - lus);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) LeverErreurFichier(errno);
        if (n == 0) break;
        lus += static_cast<size_t>(n);
    }
    octets.resize(lus);
    return octets;
}
