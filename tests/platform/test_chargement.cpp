// Run-time loading on every system: a library built next to this test, with and without a version.
#include <gtest/gtest.h>

#include <string>

#include "platform/bibliotheque.h"

namespace {

TEST(Bibliotheque, ChargerSymboleLiberer) {
    for (const std::string chemin : {BIBLIOTHEQUE_VERSIONNEE_REELLE, BIBLIOTHEQUE_SANS_VERSION}) {
        SCOPED_TRACE(chemin);
        Bibliotheque::Poignee poignee = Bibliotheque::Charger(chemin);
        ASSERT_NE(poignee, nullptr);
        auto addition = reinterpret_cast<int (*)(int, int)>(Bibliotheque::Symbole(poignee, "EssaiAddition"));
        ASSERT_NE(addition, nullptr);
        EXPECT_EQ(addition(40, 2), 42);
        auto compteur = static_cast<int*>(Bibliotheque::Symbole(poignee, "EssaiCompteur"));
        ASSERT_NE(compteur, nullptr);
        EXPECT_EQ(*compteur, 41);
        EXPECT_EQ(Bibliotheque::Symbole(poignee, "Conversion"), nullptr);
        Bibliotheque::Liberer(poignee);
    }
}

}  // namespace
