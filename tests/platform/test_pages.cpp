// Blocks of pages for many tiles' values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>

#include "platform/pages.h"

// Blocks below, at and past a 2 MiB section, with an unaligned rest: zeroed, writable to their last byte, on a
// page boundary; providing their pages while another thread writes them keeps every byte written.
TEST(Pages, BlocsZerosEcrivablesEtPreparesSansChangement) {
    for (size_t taille : {size_t{1}, size_t{4096}, size_t{300000}, TailleSectionPages, 2 * TailleSectionPages + 131072 + 7}) {
        uint8_t* const bloc = static_cast<uint8_t*>(ReserverPages(taille));
        ASSERT_NE(bloc, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bloc) % 4096, 0u) << taille;
        EXPECT_TRUE(std::all_of(bloc, bloc + taille, [](uint8_t o) { return o == 0; })) << taille;
        // The first half written by one thread while the other provides the pages of the whole block, from an
        // address inside a page.
        std::thread ecrivain([&] {
            for (size_t o = 0; o < taille / 2; ++o) bloc[o] = static_cast<uint8_t>(o * 7 + 1);
        });
        PreparerPages(bloc + 1, taille - 1);
        ecrivain.join();
        for (size_t o = taille / 2; o < taille; ++o) bloc[o] = static_cast<uint8_t>(o * 7 + 1);
        size_t differents = 0;
        for (size_t o = 0; o < taille; ++o) differents += bloc[o] != static_cast<uint8_t>(o * 7 + 1);
        EXPECT_EQ(differents, 0u) << taille;
        LibererPages(bloc, taille);
    }
}
