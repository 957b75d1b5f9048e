#include "fichiers.h"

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
// The platform's file errors in words; the number only for an error that none of these names.
[[noreturn]] void LeverErreurFichier(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            throw Erreur(std::string(textes::FichierIntrouvable));
        case EACCES:
        case EPERM:
        case EISDIR:
            throw Erreur("Accès refusé");
        case ELOOP:
            throw Erreur("Trop de niveaux de liens symboliques");
        case ENAMETOOLONG:
            throw Erreur("Nom de fichier trop long");
        case EMFILE:
        case ENFILE:
            throw Erreur("Trop de fichiers ouverts");
        case ENOSPC:
            throw Erreur("Disque plein");
#ifdef EDQUOT
        case EDQUOT:
            throw Erreur("Quota disque dépassé");
#endif
        case EROFS:
            throw Erreur("Système de fichiers en lecture seule");
        case EFBIG:
        case EOVERFLOW:
            throw Erreur("Fichier trop volumineux");
        case ENOMEM:
            throw Erreur("Mémoire insuffisante");
        case EIO:
            throw Erreur("Erreur de lecture du disque");
        case ENXIO:
        case ENODEV:
            throw Erreur("Périphérique introuvable");
        case EBUSY:
        case ETXTBSY:
            throw Erreur("Fichier occupé");
        case EAGAIN:
            throw Erreur("Fichier momentanément indisponible");
        case EINTR:
            throw Erreur("Lecture interrompue");
#ifdef ESTALE
        case ESTALE:
            throw Erreur("Fichier réseau devenu inaccessible");
#endif
        default:
            throw Erreur("Erreur d'entrée/sortie " + std::to_string(code));
    }
}

// "1 Mo" for a whole number of mebibytes, otherwise the bytes.
std::string Taille(size_t octets) {
    constexpr size_t Mo = size_t{1} << 20;
    return octets % Mo == 0 && octets > 0 ? std::to_string(octets / Mo) + " Mo" : std::to_string(octets) + " octets";
}

struct FermerFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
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
    const auto tailleFichier = static_cast<uint64_t>(std::max<off_t>(etat.st_size, 0));
    octets.reserve(static_cast<size_t>(std::min<uint64_t>(tailleFichier, taille)));
    uint8_t tampon[1 << 16];
    errno = 0;
    while (octets.size() < taille) {
        const size_t lus = std::fread(tampon, 1, std::min(sizeof tampon, taille - octets.size()), f.get());
        if (lus == 0) break;
        octets.insert(octets.end(), tampon, tampon + lus);
    }
    if (std::ferror(f.get())) LeverErreurFichier(errno != 0 ? errno : EIO);
    return octets;
}

std::vector<uint8_t> LireFichier(const std::string& chemin, size_t tailleMax) {
    if (tailleMax == SIZE_MAX) return LireDebutFichier(chemin, tailleMax);
    // One byte more than allowed tells a file just at the limit from a larger one.
    std::vector<uint8_t> octets = LireDebutFichier(chemin, tailleMax + 1);
    if (octets.size() > tailleMax) throw Erreur("Fichier trop volumineux (plus de " + Taille(tailleMax) + ")");
    return octets;
}

LecteurLignes::LecteurLignes(const std::string& chemin, size_t tailleMax) : octets_(LireFichier(chemin, tailleMax)) {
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
