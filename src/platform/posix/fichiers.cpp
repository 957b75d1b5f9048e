#include "platform/fichiers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/erreurs.h"
#include "runtime/texte.h"

namespace {
[[noreturn]] void LeverErreurFichier(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            throw Erreur(std::string(textes::FichierIntrouvable));
        case EACCES:
        case EPERM:
        case EISDIR:
            throw Erreur("Accès refusé");
        default:
            throw Erreur("Erreur d'entrée/sortie " + std::to_string(code));
    }
}

struct FermerFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

bool FichierExiste(const std::string& chemin) {
    struct stat etat {};
    return ::stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

std::vector<uint8_t> LireFichier(const std::string& chemin) {
    // Opened without blocking and tested on the open file: only a regular file is read, so that a pipe
    // (which would wait for a writer) or a device (which never ends) under a tile's name can't hang the read.
    const int descripteur = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descripteur < 0) LeverErreurFichier(errno);
    std::unique_ptr<std::FILE, FermerFichier> f(::fdopen(descripteur, "rb"));
    if (!f) {
        const int code = errno;
        ::close(descripteur);
        LeverErreurFichier(code);
    }
    struct stat etat {};
    if (::fstat(descripteur, &etat) != 0) LeverErreurFichier(errno);
    if (!S_ISREG(etat.st_mode)) LeverErreurFichier(EISDIR);
    std::vector<uint8_t> octets;
    octets.reserve(static_cast<size_t>(std::max<off_t>(etat.st_size, 0)));
    uint8_t tampon[1 << 16];
    size_t lus;
    while ((lus = std::fread(tampon, 1, sizeof tampon, f.get())) > 0) octets.insert(octets.end(), tampon, tampon + lus);
    if (std::ferror(f.get())) LeverErreurFichier(EIO);
    return octets;
}
