// Memory for many tiles' values at once, taken from the system as one block instead of one allocation a tile:
// one call to the system a country, and on Linux huge pages for the block's whole 2 MiB sections.
#pragma once

#include <cstddef>

// A block of Taille bytes (rounded up to whole pages) of zeroed memory, beginning on a page boundary, whose
// pages the system provides at their first write. Where the system has huge pages that a program may ask for,
// the block's whole 2 MiB sections are asked to be huge pages, so that writing them costs one page fault a
// section instead of 512; the rest stays in ordinary pages, so that no more memory is held than written.
// Raises std::bad_alloc when the system refuses.
void* ReserverPages(size_t Taille);

// Has the system provide now, on the calling thread, the pages of the Taille bytes at Debut inside a block
// from ReserverPages, without changing what they hold; other threads may write them meanwhile. Does nothing
// where the system has no such call (the pages then come at their first write).
void PreparerPages(void* Debut, size_t Taille) noexcept;

// Lets the system take back the block's pages whenever it is short of memory, their contents then lost; until
// it does, they stay the process's and writing them again costs no page fault. The block stays the caller's.
void OublierPages(void* Bloc, size_t Taille) noexcept;

// Gives back a block from ReserverPages, with the same Taille.
void LibererPages(void* Bloc, size_t Taille) noexcept;

// The size of the sections that ReserverPages asks to be huge pages, where it does.
inline constexpr size_t TailleSectionPages = size_t{2} << 20;
