#include "platform/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace {
size_t TaillePage() {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

size_t Arrondie(size_t taille) {
    const size_t page = TaillePage();
    return taille == 0 ? page : (taille + page - 1) / page * page;
}
}  // namespace

void* ReserverPages(size_t Taille) {
    if (Taille > SIZE_MAX / 2) throw std::bad_alloc();
    const size_t taille = Arrondie(Taille);
    if (taille < TailleSectionPages) {
        void* bloc = ::mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (bloc == MAP_FAILED) throw std::bad_alloc();
        return bloc;
    }
    // One section more is reserved, so that the block can begin on a section boundary; the slack on either
    // side is given back at once.
    const size_t reserve = taille + TailleSectionPages;
    void* zone = ::mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (zone == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t debutZone = reinterpret_cast<uintptr_t>(zone), finZone = debutZone + reserve;
    const uintptr_t debut = (debutZone + TailleSectionPages - 1) & ~uintptr_t{TailleSectionPages - 1};
    const uintptr_t fin = debut + taille;
    if (debut > debutZone) ::munmap(zone, debut - debutZone);
    if (finZone > fin) ::munmap(reinterpret_cast<void*>(fin), finZone - fin);
    void* bloc = reinterpret_cast<void*>(debut);
#ifdef MADV_HUGEPAGE
    // Advice only: where huge pages are off, or none is free, the sections get ordinary pages.
    ::madvise(bloc, taille / TailleSectionPages * TailleSectionPages, MADV_HUGEPAGE);
#endif
    return bloc;
}

void PreparerPages(void* Debut, size_t Taille) noexcept {
#ifdef MADV_POPULATE_WRITE
    // The range begins on a page boundary for the call; the page it began in is part of it.
    const uintptr_t debut = reinterpret_cast<uintptr_t>(Debut) & ~uintptr_t{TaillePage() - 1};
    const size_t taille = Taille + (reinterpret_cast<uintptr_t>(Debut) - debut);
    ::madvise(reinterpret_cast<void*>(debut), taille, MADV_POPULATE_WRITE);  // refused by older kernels: no harm
#else
    (void)Debut;
    (void)Taille;
#endif
}

void OublierPages(void* Bloc, size_t Taille) noexcept {
#ifdef MADV_FREE
    if (::madvise(Bloc, Arrondie(Taille), MADV_FREE) == 0) return;
#endif
    // Without lazy freeing, the pages are given back at once; the next writes fault them in again.
    ::madvise(Bloc, Arrondie(Taille), MADV_DONTNEED);
}

void LibererPages(void* Bloc, size_t Taille) noexcept {
    if (Bloc) ::munmap(Bloc, Arrondie(Taille));
}
