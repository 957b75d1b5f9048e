#include "platform/pages.h"

#include <windows.h>

#include <new>

// Committed memory that the system zero-fills page by page at the first access; large pages need a
// privilege that users don't have, so the block is made of ordinary pages.
void* ReserverPages(size_t Taille) {
    void* bloc = VirtualAlloc(nullptr, Taille == 0 ? 1 : Taille, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!bloc) throw std::bad_alloc();
    return bloc;
}

// No call provides committed pages ahead of their first access without writing them.
void PreparerPages(void*, size_t) noexcept {}

void OublierPages(void* Bloc, size_t Taille) noexcept {
    if (Bloc && Taille) VirtualAlloc(Bloc, Taille, MEM_RESET, PAGE_READWRITE);
}

void LibererPages(void* Bloc, size_t) noexcept {
    if (Bloc) VirtualFree(Bloc, 0, MEM_RELEASE);
}
