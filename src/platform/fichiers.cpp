#include "fichiers.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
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

struct FermerDescripteur {
    void operator()(const int* descripteur) const { ::close(*descripteur); }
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
    const std::unique_ptr<const int, FermerDescripteur> fermeture(&descripteur);
    struct stat etat {};
    if (::fstat(descripteur, &etat) != 0) LeverErreurFichier(errno);
    if (!S_ISREG(etat.st_mode)) LeverErreurFichier(EISDIR);
    // Read straight into the result, with one byte of room beyond the size found, so that the read that
    // finds the end is the second one; a file that grows meanwhile is read to its end all the same.
    std::vector<uint8_t> octets(static_cast<size_t>(std::max<off_t>(etat.st_size, 0)) + 1);
    size_t lus = 0;
    for (;;) {
        if (lus == octets.size()) octets.resize(2 * octets.size());
        const ssize_t n = ::read(descripteur, octets.data() + lus, octets.size() - lus);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) LeverErreurFichier(EIO);
        if (n == 0) break;
        lus += static_cast<size_t>(n);
    }
    octets.resize(lus);
    return octets;
}

LecteurLignes::LecteurLignes(const std::string& chemin) : LecteurLignes(LireFichier(chemin)) {}

LecteurLignes::LecteurLignes(std::vector<uint8_t> octets) : octets_(std::move(octets)) {
    fin_ = static_cast<size_t>(std::find(octets_.begin(), octets_.end(), uint8_t{26}) - octets_.begin());
}

std::string LecteurLignes::Lire() {
    if (Fin()) return {};
    size_t debut = position_;
    while (position_ < fin_ && octets_[position_] != '\r') ++position_;
    std::string ligne(reinterpret_cast<const char*>(octets_.data()) + debut, position_ - debut);
    if (position_ < fin_) {
        ++position_;  // the CR
        if (position_ < fin_ && octets_[position_] == '\n') ++position_;
    }
    return Cp1252VersUtf8(ligne);
}
