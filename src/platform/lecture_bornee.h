// The read loop of LireDebutFichier, the same on every system around its own read call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Reads straight into the result, at most taille bytes, with one byte of room beyond the size found
// (tailleConnue, within the limit): a read that stops short at the size found is the end of the file, so a
// file of unchanged size takes one read; a file that grows meanwhile is read to its end or to the limit all
// the same. lire(destination, place) reads at most place bytes and gives how many, 0 at the end of the
// file; it raises the system's error itself.
template <class Lire>
std::vector<uint8_t> LireJusquA(uint64_t tailleConnue, size_t taille, Lire&& lire) {
    std::vector<uint8_t> octets(static_cast<size_t>(std::min<uint64_t>(tailleConnue + 1, taille)));
    size_t lus = 0;
    while (lus < taille) {
        if (lus == octets.size()) octets.resize(std::min(taille, std::max<size_t>(2 * octets.size(), 4096)));
        const size_t place = octets.size() - lus;
        const size_t n = lire(octets.data() + lus, place);
        if (n == 0) break;
        lus += n;
        // The size found, and less than asked for: the file ends there, and the read that would find its end
        // (a system call of its own) is saved.
        if (lus == tailleConnue && n < place) break;
    }
    octets.resize(lus);
    return octets;
}
